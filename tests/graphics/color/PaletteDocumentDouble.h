/*
 * Lets palette tests run without a project. PaletteDocumentDouble answers a fixed scene and keeps
 * undo commands in a real UT_UndoRedoManager, so a test can execute what the model registered.
 * PaletteListRecorder collects notices in the order they arrive, and the Make functions build
 * colours with known ids for comparison.
 */
#pragma once

// Stand-ins for what the project gives a palette list (the current scene and the undo history), and an observer that
// writes down every notice of a palette list.

#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_PaletteDocumentContext.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"

#include <memory>
#include <optional>
#include <vector>

class PaletteDocumentDouble : public CM_PaletteDocumentContext
{
public:
    AS_DopeSheetId GetCurrentSceneId() const override { return m_scene; }
    // Takes over the command and passes it on to m_history; the label is noted separately so that
    // a test can read the labels in order.
    void AddUndo(std::unique_ptr<UT_Command> inverse, UT_String const& label) override
    {
        m_labels.push_back(label);
        m_history.AddUndo(std::move(inverse), label);
    }

    AS_DopeSheetId m_scene = 4;
    UT_UndoRedoManager m_history;
    std::vector<UT_String> m_labels;
};

struct PaletteNotice
{
    CM_PaletteListData::PaletteListNotif_t kind;
    CM_ColorId_t paletteId;
    CM_ColorId_t colorId;
};

// Attached from construction to destruction, so the list has to outlive the recorder. Notices sent
// before it is made are not seen.
class PaletteListRecorder : public CM_PaletteListObserverInterface
{
public:
    explicit PaletteListRecorder(CM_PaletteList& list) : m_list(list) { m_list.AttachObserver(this); }
    ~PaletteListRecorder() override { m_list.DetachObserver(this); }

    void OnUpdatePaletteList(CM_PaletteListData const& data) override
    {
        // Copies the three values, so a notice can still be read after the call has ended.
        m_notices.push_back({data.m_kind, data.m_paletteId, data.m_colorId});
    }

    std::vector<CM_PaletteListData::PaletteListNotif_t> Kinds() const
    {
        std::vector<CM_PaletteListData::PaletteListNotif_t> kinds;
        for (PaletteNotice const& notice : m_notices)
            kinds.push_back(notice.kind);
        return kinds;
    }

    CM_PaletteList& m_list;
    std::vector<PaletteNotice> m_notices;
};

// Without an id the colour gets a new one.
inline std::unique_ptr<CM_Color> MakeSolid(char const* name, CM_Rgba rgba, std::optional<long long> id = std::nullopt)
{
    auto color = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id.value_or(-1), id.has_value());
    // One marker at position 0.0 carries the whole colour.
    color->AddColorMarker(CM_GradientData(0.0, rgba));
    return color;
}

inline std::unique_ptr<CM_Texture> MakeTexture(char const* name, BM_PixelRgba32 pixel, long long id, bool tile = true)
{
    auto* picture = new BM_PixelMap<BM_PixelRgba32>(2, 2);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
            *picture->GetPixelAt(x, y) = pixel;
    return std::make_unique<CM_Texture>(UT_String(name), picture, tile, id);
}

inline CM_Rgba SolidOf(CM_BaseColorObj const* object)
{
    // Throws std::bad_cast when the object is a texture, and also when it is null.
    return dynamic_cast<CM_Color const&>(*object).GetColor();
}
