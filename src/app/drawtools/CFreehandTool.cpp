/*
 * Turns a finished brush gesture into a layer of the current vector drawing. The base class
 * collects the gesture and vectorizes it on release; InsertStrokes then stores the strokes inside
 * one undo mark and removes its traces if no layer results. The strokes stay owned by OnLButtonUp,
 * which deletes them after the insertion.
 */
#include "app/drawtools/CFreehandTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "render/editor/CCanvas.h"

namespace {

// The layer type of freehand strokes.
constexpr GR_Layer::LayerType kBrushLayer = GR_Layer::PencilLayer;

void DeleteAll(std::vector<GR_StrokeData*>& strokes)
{
    for (GR_StrokeData* stroke : strokes)
        delete stroke;
    strokes.clear();
}

} // namespace

CFreehandTool::CFreehandTool(DT_ToolContext& context) : DT_BrushTool(context) {}

CFreehandTool::~CFreehandTool() = default;

void CFreehandTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure)
{
    // The colour is set before the base handles the press, so that handling already finds it.
    // Without graphics ops the earlier colour stays.
    if (CGraphicOps* ops = GetCurrentGrOps())
        SetColor(ops->ApplyColor(m_penStyle.GetColorID()));
    DT_BrushTool::OnLButtonDown(flags, point, pressure);
}

void CFreehandTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    DT_BrushTool::OnLButtonUp(flags, point);
    std::vector<GR_StrokeData*> strokes;
    // A gesture that yields no strokes stops before the selection is flushed or an undo mark
    // opened.
    if (!Vectorize(strokes, static_cast<double>(m_penStyle.GetSmoothing()), true) || strokes.empty()) {
        InvalidateCanvas();
        return;
    }
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    // Remembered before the flush, because afterwards the selection no longer tells. Without a
    // flush, a successful insertion has already been drawn by UpdateAndDrawLayerObject and needs
    // no invalidation.
    bool const flushed = !manager.IsSelectionEmpty();
    if (flushed)
        manager.FlushSelection();
    bool const inserted = InsertStrokes(strokes);
    DeleteAll(strokes);
    if (!inserted || flushed)
        InvalidateCanvas();
}

bool CFreehandTool::InsertStrokes(std::vector<GR_StrokeData*>& strokes)
{
    DT_ToolContext& context = GetCurrentToolContext();
    // The reference cast throws std::bad_cast for a context of another kind; it stands before
    // OpenUndoMark so that no mark is left open by it.
    auto& vectorContext = dynamic_cast<DT_VectorToolContext&>(context);
    UT_UndoRedoManager* undo = context.GetUndoRedoManager();
    if (undo)
        undo->OpenUndoMark();
    bool existed = false;
    GR_Layer* layer = nullptr;
    // A cell whose level cannot take a drawing gets nothing.
    if (context.LoadDrawingObj(&existed)) {
        // Only a drawing that was there before gets its own undo bracket; for a new one the
        // surrounding mark covers both the creation and the stroke.
        if (existed)
            vectorContext.BeginUndo(UT_LoadString("IDS_DT_BRUSH_TOOL", "DT_Strings"));
        layer = GetDrawingAccess().CreateLayerAbove(strokes, kBrushLayer, nullptr);
        if (layer)
            UpdateAndDrawLayerObject(layer);
        if (existed)
            vectorContext.EndUndo();
    }
    // Reached when the cell takes no drawing or no layer was made. The mark is cancelled, and a
    // cell that had no drawing before has its drawing unloaded again.
    if (!layer) {
        if (undo)
            undo->CancelUndoMark();
        if (!existed)
            context.GetToolManager().UnloadDrawingObj(false);
        return false;
    }
    if (undo)
        undo->CloseUndoMark(UT_LoadString(existed ? "IDS_DT_BRUSH_TOOL" : "IDS_DT_CREATE_DRAWING", "DT_Strings"));
    return true;
}

void CFreehandTool::InvalidateCanvas() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

RM_CursorManager::Cursor CFreehandTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Cross;
}
