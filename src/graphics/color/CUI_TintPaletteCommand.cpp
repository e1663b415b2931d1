/*
 * Keeps a streamed copy of a palette and later writes the copy's colours over the live palette
 * found by id. Executing first takes a fresh copy of the live palette as the reverse, then changes
 * it.
 */
#include "graphics/color/CUI_TintPaletteCommand.h"

#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"

#include <memory>

CUI_TintPaletteCommand::CUI_TintPaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                               CM_Palette* palette, AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId), UT_StreamCommand(nullptr)
{
    if (palette) {
        StreamIn(palette);
        // Separates a command with a copy in its stream from one built with null, which Execute
        // refuses before trying to load.
        m_saved = true;
    }
}

CUI_TintPaletteCommand::~CUI_TintPaletteCommand() = default;

UT_Command* CUI_TintPaletteCommand::GetReverseCommand() const
{
    CM_Palette* const palette = FindPalette();
    if (!palette)
        return nullptr;
    return new CUI_TintPaletteCommand(GetPaletteList(), GetPaletteId(), palette, GetSceneId());
}

UT_Command* CUI_TintPaletteCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    if (!m_saved || !palette)
        return Refused();
    std::unique_ptr<CM_Palette> const saved = LoadPaletteSnapshot(*this);
    // Checked before anything changes, so a refusal leaves the palette as it was: saved style 2
    // with two styles left is refused.
    if (saved->GetCurrentType() >= palette->GetStyleCount())
        return Refused();

    // Copies the palette before the first change below; afterwards the old colours would be lost.
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    palette->SetCurrentType(saved->GetCurrentType());
    // Paired by id: the palette may have gained, lost or reordered colours since the copy was taken.
    for (std::size_t i = 0; i < saved->GetColorCount(); ++i) {
        auto const* const savedColor = dynamic_cast<CM_Color const*>(saved->GetColor(i));
        // An index at or past the colour count means the id is not in the palette.
        std::size_t const index = palette->Find(saved->GetColor(i)->GetColorID());
        if (!savedColor || index >= palette->GetColorCount())
            continue;
        if (auto* const color = dynamic_cast<CM_Color*>(palette->GetColor(index)))
            color->ModifyColor(*savedColor);
    }
    Announce(CM_PaletteListData::kPaletteTinted);
    return reverse.release();
}
