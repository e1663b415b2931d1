/*
 * Steers a drag of the selection from pointer moves and modifier keys, and nudges it with the
 * arrow keys. The manipulator's mode decides nearly everything: while it is Idle, the handles are
 * drawn, hovering picks a cursor and arrow keys work; in a drag, each move goes to the manipulator
 * and is shown as an overlay frame. The last pointer position is kept so that a modifier key can
 * replay the move while the pointer rests. Of the methods here only the nudge applies a transform
 * for good, through the derived tool.
 */
#include "app/drawtools/DT_BaseSelectionTool.h"

#include "app/drawtools/DT_ToolContext.h"
#include "app/views/CCanvasObjAdapter.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvas.h"

#include <memory>

DT_BaseSelectionTool::DT_BaseSelectionTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_BaseSelectionTool::~DT_BaseSelectionTool()
{
    m_manipulator.ResetManipulator();
    m_rememberedCursor = RM_CursorManager::NoCursor;
}

void DT_BaseSelectionTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const*, unsigned count)
{
    if (count == 0)
        return;
    // Stored before the mode and lock checks, so hover moves are remembered too. Only the newest
    // point of a batch counts.
    m_lastPoint = points[count - 1];
    if (m_manipulator.GetMode() == DT_SelectableObjectManipulator::Idle || GetCurrentToolContext().IsLocked())
        return;
    CGraphicOps* ops = GetCurrentGrOps();
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (!ops || !canvas)
        return;
    CGraphicOps working = *ops;
    // The constraint holds for this one call, so pressing or letting go of Shift shows at the next
    // move or replay.
    m_manipulator.SetConstrain(flags.IsShiftPressed());
    m_manipulator.OnMouseMove(m_lastPoint, canvas, *ops, GetSelectionBoundingBox(), working);
    m_manipulator.SetConstrain(false);
    CCanvasObjFunctionAdapter<DT_BaseSelectionTool> feedback(&DT_BaseSelectionTool::DrawOnMouseMove, this);
    // The canvas list holds this tool too: its Draw leaves the feedback to the overlay, which draws it once.
    // Cleared however the frame ends, or the selection would never be drawn again.
    const std::unique_ptr<bool, void (*)(bool*)> frame(&m_overlayFrame, [](bool* flag) { *flag = false; });
    m_overlayFrame = true;
    canvas->DrawOverlay(*ops, working, feedback, false);
}

void DT_BaseSelectionTool::DrawOnMouseMove(CGraphicOps& ops)
{
    // Moving and scaling show the outline alone. The box passed on is the selection's own; the
    // drag transform comes with the context.
    const int mode = m_manipulator.GetMode();
    if (mode == DT_SelectableObjectManipulator::RotateMode)
        m_manipulator.DrawRotatePath(ops, GetSelectionBoundingBox());
    else if (mode == DT_SelectableObjectManipulator::PivotDrag)
        m_manipulator.DrawPivotPoint(ops, GetSelectionBoundingBox());
    DrawSelectionOutline(ops);
}

bool DT_BaseSelectionTool::IsDragging() const
{
    const int mode = m_manipulator.GetMode();
    // A rubber band does not count, so Draw goes on showing the present selection with its handles
    // meanwhile.
    return mode != DT_SelectableObjectManipulator::Idle && mode != DT_SelectableObjectManipulator::AreaSelect;
}

void DT_BaseSelectionTool::Draw(CGraphicOps& ops)
{
    if (IsSelectionEmpty() || m_overlayFrame)
        return;
    if (IsDragging()) {
        // A canvas that draws only while its window paints refuses the overlay's frame at each move and repaints
        // instead: the drag feedback then comes from here, where the pointer left it.
        CGraphicOps working = ops;
        // The transform goes into the drawing context, not the selection, which keeps its geometry
        // until the drag is applied.
        working.TransformModel(m_manipulator.GetTransform());
        DrawOnMouseMove(working);
        return;
    }
    DrawSelectionOutline(ops);
    m_manipulator.Draw(ops, GetSelectionBoundingBox());
}

void DT_BaseSelectionTool::ResetTool()
{
    m_manipulator.ResetManipulator();
    // Otherwise GetCursor could give the next drag the cursor of a handle used earlier.
    m_rememberedCursor = RM_CursorManager::NoCursor;
}

bool DT_BaseSelectionTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    if (key.modifierKey())
        return ReplayDrag(key);
    return Nudge(key);
}

bool DT_BaseSelectionTool::OnKeyUp(PL_Keyboard::Key key)
{
    // Letting go of a modifier replays as well, so the drag drops its effect without waiting for
    // the pointer to move.
    if (key.modifierKey())
        return ReplayDrag(key);
    return false;
}

bool DT_BaseSelectionTool::ReplayDrag(PL_Keyboard::Key)
{
    const int mode = m_manipulator.GetMode();
    if (mode == DT_SelectableObjectManipulator::Idle || mode == DT_SelectableObjectManipulator::AreaSelect)
        return false;
    const UT_Point point = m_lastPoint;
    // The call is virtual: a derived override gets the replay too, and must accept null pressures
    // and a single point.
    OnMouseMove(PL_Keyboard::Flags(true), &point, nullptr, 1);
    return true;
}

bool DT_BaseSelectionTool::Nudge(PL_Keyboard::Key key)
{
    // Directions are in device space, where y grows downwards, so up is -1.
    GR_Vector2d direction;
    if (key.leftArrowKey())
        direction = GR_Vector2d(-1.0, 0.0);
    else if (key.rightArrowKey())
        direction = GR_Vector2d(1.0, 0.0);
    else if (key.upArrowKey())
        direction = GR_Vector2d(0.0, -1.0);
    else if (key.downArrowKey())
        direction = GR_Vector2d(0.0, 1.0);
    else
        return false;
    // During a drag the key is left unhandled, since the nudge sets the mode itself and would end
    // the drag by returning it to Idle.
    if (IsSelectionEmpty() || m_manipulator.GetMode() != DT_SelectableObjectManipulator::Idle)
        return false;
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return false;
    // Gives 5.0 device units with Shift and 0.5 without.
    const double step = s_nudgeStep * (PL_Keyboard::Flags(true).IsShiftPressed() ? 1.0 : 1.0 / 10.0);
    GR_Vector2d model;
    // Going through the view keeps the step equal on screen at any zoom: at two device units to
    // one model unit, 5.0 becomes 2.5.
    ops->DeviceToModel(direction * step, model);
    // The nudge is a move, and is labelled as one.
    m_manipulator.SetMode(DT_SelectableObjectManipulator::MoveMode);
    try {
        ModifySelectionPermenantly(GR_Matrix2x3::CreateTranslate(model), true);
    } catch (...) {
        // Left in MoveMode, the tool would treat later hover moves as a drag and refuse further
        // nudges.
        m_manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
        throw;
    }
    m_manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
    InvalidateCanvas();
    return true;
}

RM_CursorManager::Cursor DT_BaseSelectionTool::GetCursor(UT_Point const& point)
{
    if (GetCurrentToolContext().IsLocked())
        return RM_CursorManager::Select;
    const int mode = m_manipulator.GetMode();
    // The keys are read live, so the cursor follows the copy key in the middle of a move.
    if (mode == DT_SelectableObjectManipulator::MoveMode || mode == DT_SelectableObjectManipulator::CopyMode)
        return IsDragCopyKeyHeld(PL_Keyboard::Flags(true)) ? RM_CursorManager::DragCopy : RM_CursorManager::Drag;
    if (mode == DT_SelectableObjectManipulator::Idle) {
        CGraphicOps* ops = GetCurrentGrOps();
        if (IsSelectionEmpty() || !ops)
            return RM_CursorManager::NoCursor;
        const GR_Box2d box = GetSelectionBoundingBox();
        // The pivot is stored as an offset from the box centre, so it is added back to get the
        // point to test.
        const int handle = DT_SelectableObjectManipulator::AnalyzePoint(
            point, *ops, box, box.GetCenter() + m_manipulator.GetPivotOffset());
        // Opposite corners share a diagonal. The choice is remembered while hovering because
        // handles are no longer looked up once a drag begins: pressing on TopLeft keeps SizeFDiag
        // for the whole scaling.
        switch (handle) {
        case DT_SelectableObjectManipulator::TopLeft:
        case DT_SelectableObjectManipulator::BottomRight:
            m_rememberedCursor = RM_CursorManager::SizeFDiag;
            break;
        case DT_SelectableObjectManipulator::LeftMiddle:
        case DT_SelectableObjectManipulator::RightMiddle:
            m_rememberedCursor = RM_CursorManager::SizeHor;
            break;
        case DT_SelectableObjectManipulator::BottomLeft:
        case DT_SelectableObjectManipulator::TopRight:
            m_rememberedCursor = RM_CursorManager::SizeBDiag;
            break;
        case DT_SelectableObjectManipulator::TopMiddle:
        case DT_SelectableObjectManipulator::BottomMiddle:
            m_rememberedCursor = RM_CursorManager::SizeVer;
            break;
        case DT_SelectableObjectManipulator::RotateKnob:
            m_rememberedCursor = RM_CursorManager::RotateCorner;
            break;
        case DT_SelectableObjectManipulator::PivotHandle:
            m_rememberedCursor = RM_CursorManager::Drag;
            break;
        default:
            return RM_CursorManager::NoCursor;
        }
        return m_rememberedCursor;
    }
    // A scale or rotation keeps the cursor it began with.
    if (m_rememberedCursor == RM_CursorManager::NoCursor || mode == DT_SelectableObjectManipulator::AreaSelect)
        m_rememberedCursor = RM_CursorManager::Select;
    else if (mode == DT_SelectableObjectManipulator::PivotDrag)
        m_rememberedCursor = RM_CursorManager::Drag;
    return m_rememberedCursor;
}

bool DT_BaseSelectionTool::IsDragCopyKeyHeld(PL_Keyboard::Flags flags) const
{
    if (GetCurrentToolContext().IsInOverrideMode())
        return flags.IsDragCopyDuringSelectOverrideKeyPressed();
    return flags.IsDragCopyKeyPressed();
}

void DT_BaseSelectionTool::InvalidateCanvas() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}
