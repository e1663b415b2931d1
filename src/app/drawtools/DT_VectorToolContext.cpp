/*
 * Hands tools the drawing and text accesses bound to the current drawing, which is looked up again
 * on request instead of being remembered here. Undo brackets and layer merging work through the
 * one drawing access, so a merge made between BeginUndo and EndUndo belongs to that undo entry.
 * The paste id, flag and offsets are plain bookkeeping that the tools set and read back.
 */
#include "app/drawtools/DT_VectorToolContext.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"

#include <tuple>

namespace {

// Merging reaches into groups one level deep at most: a layer path of more indices lies inside a nested group.
constexpr std::size_t kDeepestMergedPosition = 2;

} // namespace

bool DT_VectorToolContext::DrawingKeyLess::operator()(AS_DrawingKey const& a, AS_DrawingKey const& b) const
{
    // The drawing id decides only when scene and level tie: (1, 2, 9) comes before (1, 3, 0).
    return std::make_tuple(a.GetDopeSheetId().GetId(), a.GetCommonLevelId().GetId(), a.GetDrawingId()) <
           std::make_tuple(b.GetDopeSheetId().GetId(), b.GetCommonLevelId().GetId(), b.GetDrawingId());
}

DT_VectorToolContext::DT_VectorToolContext(DT_DrawingToolManager& manager, DT_ToolsSettings& settings,
                                           DT_Selection& selection)
    : DT_ToolContext(manager, settings), m_drawingAccess(std::make_unique<GR_DrawingAccess>(nullptr)),
      m_vectorizationCanvas(
          std::make_unique<VS_VectorizationCanvas>(s_vectorizationCanvasSize, s_vectorizationCanvasSize)),
      m_selection(&selection), m_textAccess(std::make_unique<DT_TextAccess>(this))
{
}

DT_VectorToolContext::~DT_VectorToolContext() = default;

void DT_VectorToolContext::SetGrOps(CGraphicOps* ops)
{
    DT_ToolContext::SetGrOps(ops);
    m_drawingAccess->SetGrOps(ops);
}

GR_DrawingAccess& DT_VectorToolContext::GetCurrentDrawingAccess()
{
    // Rebinding while a bracket is open would throw; the tool editing inside it already holds the right drawing.
    if (!m_drawingAccess->IsBracketOpen())
        m_drawingAccess->SetCurrentDrawing(GetDrawingObj());
    return *m_drawingAccess;
}

DT_TextAccess& DT_VectorToolContext::GetCurrentTextAccess()
{
    // A drawing of another kind casts to null, which replaces the previous binding, so the text
    // access does not stay on an earlier cell's drawing.
    m_textAccess->SetCurrentDrawing(dynamic_cast<GR_VectorDrawingObj*>(GetDrawingObj()));
    return *m_textAccess;
}

void DT_VectorToolContext::BeginUndo(UT_String const& label)
{
    GetToolManager().GetUndoRedo(GetCurrentDrawingAccess()).BeginUndo(label);
}

void DT_VectorToolContext::EndUndo()
{
    // Uses the access as it stands, with no new lookup, so the bracket ends on the access
    // BeginUndo opened it on.
    GetToolManager().GetUndoRedo(*m_drawingAccess).EndUndo();
}

void DT_VectorToolContext::MergeLastTwoLayersPolicy()
{
    if (!GetSettings().GetMergeWithTopLayer())
        return;
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(GetDrawingObj());
    if (!drawing)
        return;
    GR_LayerNode* top = drawing->GetTopLayerNode();
    GR_LayerNode* below = top ? top->GetPreviousLayerNode() : nullptr;
    // Covers both a drawing without layers and one whose top layer has nothing below it.
    if (!below)
        return;
    // The lower node's path decides: one or two indexes still merge, three or more do not.
    if (UT_NodePosition(below).GetIndexes().size() > kDeepestMergedPosition)
        return;
    GR_DrawingAccess::LayerSet layers;
    layers.insert(top->GetLayer());
    layers.insert(below->GetLayer());
    GetCurrentDrawingAccess().Merge(layers);
}

void DT_VectorToolContext::SetPasteID(UT_Id id)
{
    m_pasteId = id;
    // A new id counts as a first paste until UnsetFirstPaste is called. Offsets already recorded
    // stay until ClearPasteOffsetMap.
    m_firstPaste = true;
}

void DT_VectorToolContext::SetPasteOffsetMap(AS_DrawingKey const& drawing, PasteOffsets const& offsets)
{
    // Replaces the offsets already held for this drawing, if any.
    m_pasteOffsets[drawing] = offsets;
}

bool DT_VectorToolContext::GetPasteInfo(AS_DrawingKey const& drawing, PasteOffsets& offsets) const
{
    auto const found = m_pasteOffsets.find(drawing);
    if (found == m_pasteOffsets.end())
        return false;
    offsets = found->second;
    return true;
}
