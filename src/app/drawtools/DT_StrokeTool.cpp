/*
 * Records a mouse gesture, fits a path to it on release and passes the drawing one stroke, either
 * as a new top layer or as a line to cut along. The recorder exists only while a gesture runs, so
 * a null recorder tells the move and release handlers that there was no press. Commit owns the new
 * stroke until its path and line style are set, then hands it as a raw pointer to AddStroke or
 * CutAlong, which must pass it on or delete it.
 */
#include "app/drawtools/DT_StrokeTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_LayerType.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <vector>

namespace {

// One literal with a null character between its two parts: the array's size covers both, while
// reading it as a plain C string stops after the first.
constexpr char kStrokeToolHint[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";
// How far, in device pixels, the fitted path may stray from the gesture.
constexpr double kStrokeToolFitTolerance = 2.0;

} // namespace

DT_StrokeTool::DT_StrokeTool(StrokeToolType type, DT_ToolContext& context) : CDrawTool(context), m_type(type) {}

DT_StrokeTool::~DT_StrokeTool()
{
    m_recorder.reset();
}

void DT_StrokeTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->OnLButtonDown(point);
}

void DT_StrokeTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (!m_recorder || count == 0)
        return;
    m_recorder->OnMouseMove(points, count);
    DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
}

void DT_StrokeTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&)
{
    if (!m_recorder)
        return;
    // The release point is left out, and the lasso is not closed: the line runs from the press through every move.
    try {
        Commit();
    } catch (...) {
        // Dropped before the exception goes on, so that later moves find no recorder and do not
        // carry on a gesture whose commit failed.
        ResetTool();
        DT_GestureFeedback::InvalidateCanvas(*this);
        throw;
    }
    DT_GestureFeedback::InvalidateCanvas(*this);
    ResetTool();
}

void DT_StrokeTool::ResetTool()
{
    m_recorder.reset();
}

void DT_StrokeTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_StrokeTool::GetCursor(UT_Point const&)
{
    return m_type == Cutter ? RM_CursorManager::Cutter : RM_CursorManager::Stroke;
}

void DT_StrokeTool::Commit()
{
    CGraphicOps const* ops = GetCurrentGrOps();
    if (!ops)
        return;
    auto data = std::make_unique<GR_StrokeData>();
    m_recorder->GetFittedPath(*ops, kStrokeToolFitTolerance, data->m_path);
    // A gesture whose path has fewer than two points ends here, before the selection is flushed,
    // so it leaves both the selection and the drawing as they were.
    if (data->m_path.GetNumPoints() < 2)
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    data->m_lineStyle =
        GR_LineStyle(m_type == Stroke ? GR_LineStyle::KeptLine : GR_LineStyle::CuttingLine, CM_ColorId_t(0), 1.0f);
    if (m_type == Stroke)
        AddStroke(data.release());
    else
        CutAlong(data.release());
}

void DT_StrokeTool::AddStroke(GR_StrokeData* data)
{
    std::vector<GR_StrokeData*> strokes{data};
    DT_ToolContext& context = GetCurrentToolContext();
    bool existed = false;
    if (!context.LoadDrawingObj(&existed)) {
        // The vector holds plain pointers and frees nothing, so an exit before the drawing gets
        // the stroke has to delete it.
        delete data;
        return;
    }
    GR_DrawingAccess& access = GetDrawingAccess();
    {
        // A drawing made for this stroke is an undo step already.
        DT_DrawingToolManager::UndoRedo* undo = existed ? &context.GetToolManager().GetUndoRedo(access) : nullptr;
        // The inner block ends this bracket before the hint below can come up.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(undo, UT_LoadString("IDS_DT_STROKE_TOOL", "DT_Strings"));
        access.CreateLayerAbove(strokes, GR_LayerType::StrokeToolLayer, nullptr);
    }
    if (!context.GetToolManager().GetShowStroke())
        UT_AnnoyingInfoMessage(kStrokeToolHint);
}

void DT_StrokeTool::CutAlong(GR_StrokeData* data)
{
    std::vector<GR_StrokeData*> strokes{data};
    GR_DrawingAccess& access = GetDrawingAccess();
    // Cutting needs a drawing that is already there; unlike AddStroke, this loads or makes none.
    if (!access.GetCurrentDrawing()) {
        delete data;
        return;
    }
    DT_DrawingToolManager::UndoRedo::Scope const bracket(&GetCurrentToolContext().GetToolManager().GetUndoRedo(access),
                                                         UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    access.Erase(strokes);
}
