#include "graphics/color/CM_EditColorCommand.h"

#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"

#include <memory>

CM_EditColorCommand::CM_EditColorCommand(CM_PaletteList* palettes, CM_BaseColorObj* color,
                                         AS_DopeSheetId const& sceneId)
    : CM_BaseCommand(palettes, sceneId), UT_StreamCommand(nullptr)
{
    StreamIn(color);
}

CM_EditColorCommand::~CM_EditColorCommand() = default;

UT_Command* CM_EditColorCommand::Execute()
{
    CM_PaletteList& palettes = PaletteList();
    std::unique_ptr<CPersistentObjBase> object(StreamOut());
    auto* const saved = dynamic_cast<CM_BaseColorObj*>(object.get());
    if (!saved)
        throw DB_Exception("The saved state of a colour is damaged");

    // Only a colour of the document may take the state: applying it to another one, such as the built-in colour
    // every missing id falls back to, would change what every drawing shows for that colour.
    CM_BaseColorObj* const target = palettes.FindColor(saved->GetColorID());
    if (!target)
        return new CM_EditColorCommand(&palettes, saved, GetSceneId());

    auto inverse = std::make_unique<CM_EditColorCommand>(&palettes, target, GetSceneId());
    if (target->GetKindOfColor() != CM_BaseColorObj::kColor) {
        auto* const texture = dynamic_cast<CM_Texture*>(target);
        auto const* const savedTexture = dynamic_cast<CM_Texture const*>(saved);
        if (texture && savedTexture) {
            texture->CopyAllVersion(*savedTexture);
            // The saved state may hold fewer values than the texture's current index reaches.
            if (texture->GetVersionIndex() >= texture->Size())
                texture->SetCurrent(static_cast<std::uint32_t>(texture->Size() - 1));
        }
    } else {
        auto* const color = dynamic_cast<CM_Color*>(target);
        auto const* const savedColor = dynamic_cast<CM_Color const*>(saved);
        if (color && savedColor)
            color->ModifyColor(*savedColor);
    }
    target->SetName(saved->GetName());

    CM_Palette* palette = nullptr;
    int index = -1;
    if (palettes.WhereIsColor(saved->GetColorID(), palette, index)) {
        CM_PaletteListData data(CM_PaletteListData::kColorModified, palette->GetPaletteID());
        data.m_colorId = saved->GetColorID();
        palettes.Notify(data);
    }
    return inverse.release();
}
