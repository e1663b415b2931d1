#pragma once

#include "app/drawtools/DT_ToolContext.h"
#include "app/selection/DT_SelectionContext.h"
#include "foundation/ids/UT_Id.h"
#include "graphics/vector/GR_Vector2d.h"

#include <map>
#include <memory>
#include <utility>

class DT_Selection;
class DT_TextAccess;
class GR_DrawingAccess;
class UT_String;
class VS_VectorizationCanvas;

// The context of vector drawings. Beside the base it holds the one editing interface of the current drawing, the
// raster canvas the brushes trace their footprints on, the selection holder every vector tool shares, and the paste
// bookkeeping that makes repeated pastes of one clipboard content land apart.
//
// The drawing it edits is never stored: GetCurrentDrawingAccess looks it up from the manager each time, so the
// access always follows the current cell. It is also what the selection holder works in, so tools hand their
// context to the selection unchanged.
class DT_VectorToolContext : public DT_ToolContext, public DT_SelectionContext
{
public:
    // Keys ordered by scene, common level and drawing id, each as a signed 32-bit value.
    struct DrawingKeyLess
    {
        bool operator()(AS_DrawingKey const& a, AS_DrawingKey const& b) const;
    };
    using PasteOffsets = std::pair<GR_Vector2d, GR_Vector2d>;

    // The side of the raster canvas the brushes vectorise on.
    static constexpr long s_vectorizationCanvasSize = 2048;

    DT_VectorToolContext(DT_DrawingToolManager& manager, DT_ToolsSettings& settings, DT_Selection& selection);
    ~DT_VectorToolContext() override;

    // The drawing access compares colours as this context shows them.
    void SetGrOps(CGraphicOps* ops) override;

    // The access bound to the manager's current drawing first; it holds no drawing when the cell has no vector
    // drawing, and tools check for one before they edit.
    GR_DrawingAccess& GetCurrentDrawingAccess() override;
    AS_DrawingKey GetCurrentDrawingId() const override { return DT_ToolContext::GetCurrentDrawingId(); }

    // The manager's undo bracket on this context's drawing access: every change between the two is one undo entry.
    void BeginUndo(UT_String const& label);
    void EndUndo();

    // The text access, bound to the current drawing first (none when the cell holds no vector drawing).
    DT_TextAccess& GetCurrentTextAccess();

    VS_VectorizationCanvas& GetVectCanvas() { return *m_vectorizationCanvas; }
    DT_Selection& GetSelection() { return *m_selection; }
    DT_Selection const& GetSelection() const { return *m_selection; }

    // After a tool added a layer on top: with merging into the top layer on, the new layer and the one below become
    // one, through the access, so an open undo bracket records it. Layers deeper than one group level stay apart.
    void MergeLastTwoLayersPolicy();

    // The clipboard content last copied or pasted, and per drawing the offsets its pastes have used.
    void SetPasteID(UT_Id id);
    UT_Id GetPasteId() const { return m_pasteId; }
    bool GetFirstPaste() const { return m_firstPaste; }
    void UnsetFirstPaste() { m_firstPaste = false; }
    void ClearPasteOffsetMap() { m_pasteOffsets.clear(); }
    void SetPasteOffsetMap(AS_DrawingKey const& drawing, PasteOffsets const& offsets);
    // False, leaving the output as it was, for a drawing without offsets.
    bool GetPasteInfo(AS_DrawingKey const& drawing, PasteOffsets& offsets) const;

private:
    std::unique_ptr<GR_DrawingAccess> m_drawingAccess;
    std::unique_ptr<VS_VectorizationCanvas> m_vectorizationCanvas;
    DT_Selection* m_selection;
    std::unique_ptr<DT_TextAccess> m_textAccess;
    UT_Id m_pasteId;
    bool m_firstPaste = false;
    std::map<AS_DrawingKey, PasteOffsets, DrawingKeyLess> m_pasteOffsets;
};
