/*
 * Draws a straight line from press to release, previewing it in the canvas overlay and inserting
 * one stroke at the end. The press fixes the start point and line style, DragTo moves the end and
 * redraws the band, and InsertLine converts both ends to model space. EndGesture keeps the end
 * point so that the next line can continue from it, whereas ResetTool drops that possibility.
 */
#include "app/drawtools/CLineTool.h"

#include "app/drawtools/DT_ShapeTools.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "render/editor/CCanvas.h"

CLineTool::LineCanvasObj::LineCanvasObj(UT_Point const& start, UT_Point const& end, GR_LineStyle const& style)
    : m_start(start), m_end(end), m_lineStyle(style)
{
}

void CLineTool::LineCanvasObj::Draw(CGraphicOps& ops)
{
    if (m_start == m_end)
        return;
    GR_Point2d start;
    GR_Point2d end;
    ops.DeviceToModel(m_start, start);
    ops.DeviceToModel(m_end, end);
    GR_BezierPath2d path;
    path.Append(start, true);
    path.Append(end, true);
    DT_ShapeTools::DrawStyledPath(ops, path, m_lineStyle);
}

CLineTool::CLineTool(DT_ToolContext& context) : CDrawTool(context), m_lineStyle(DT_ShapeTools::IdleLineStyle()) {}

CLineTool::~CLineTool()
{
    // Virtual dispatch does not reach derived classes from a destructor; the qualified name makes
    // that plain.
    CLineTool::ResetTool();
}

void CLineTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    m_path.Clear();
    // The style is read once per gesture, so a pen change during the drag affects neither the band
    // nor the inserted line.
    m_lineStyle = GetCurrentToolContext().GetPenStyle().GetLineStyle();
    m_startPoint = !m_noPreviousLine && flags.IsAlternatePressed() ? m_endPoint : point;
    m_dragging = true;
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->BeginOverlay();
}

void CLineTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const*, unsigned count)
{
    if (!m_dragging || count == 0 || !points)
        return;
    // A straight line depends only on the newest position, so earlier points of the batch are
    // skipped.
    DragTo(flags, points[count - 1]);
}

void CLineTool::DragTo(PL_Keyboard::Flags flags, UT_Point const& point)
{
    m_endPoint = point;
    if (m_endPoint == m_startPoint)
        return;
    if (flags.IsShiftPressed())
        m_endPoint = ConstraintLineAt15degrees(m_startPoint, m_endPoint);
    LineCanvasObj band(m_startPoint, m_endPoint, m_lineStyle);
    DT_ShapeTools::DrawRubberBand(*this, band);
}

void CLineTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (m_dragging) {
        DragTo(flags, point);
        // DragTo may have left a snapped point here. InsertLine must snap from the raw pointer
        // position to match the band: from (0, 0), (10, 3) snaps to (10, 2), but snapping that
        // again would give (9, 2).
        m_endPoint = point;
        if (m_endPoint != m_startPoint)
            InsertLine(flags);
    }
    EndGesture();
}

void CLineTool::InsertLine(PL_Keyboard::Flags flags)
{
    if (flags.IsShiftPressed())
        m_endPoint = ConstraintLineAt15degrees(m_startPoint, m_endPoint);
    m_path.Clear();
    m_path.Append(DT_ShapeTools::ToModel(*this, m_startPoint), true);
    m_path.Append(DT_ShapeTools::ToModel(*this, m_endPoint), true);
    GR_StrokeData stroke;
    stroke.m_path = m_path;
    stroke.m_lineStyle = m_lineStyle;
    // Uses m_lineStyle, so the insertion has to come before EndGesture puts the idle style back.
    DT_ShapeTools::InsertStrokeOnTop(*this, stroke, GR_LayerType::LineLayer,
                                     UT_LoadString("IDS_DT_LINE_TOOL", "DT_Strings"));
    // m_endPoint now holds the end as inserted, snapped if Shift was down, and the next press with
    // Alternate starts there.
    m_noPreviousLine = false;
}

void CLineTool::EndGesture()
{
    m_path.Clear();
    m_lineStyle = DT_ShapeTools::IdleLineStyle();
    m_dragging = false;
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->EndOverlay();
}

void CLineTool::ResetTool()
{
    m_path.Clear();
    m_lineStyle = DT_ShapeTools::IdleLineStyle();
    m_noPreviousLine = true;
    m_dragging = false;
}

bool CLineTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    PL_Keyboard::Flags const held(true);
    if (!m_dragging || !key.modifierKey() || !held.IsShiftPressed())
        return false;
    // Redraws from the last end point, so pressing Shift turns the band at once without a pointer
    // move. Keys that do not concern the drag return false and remain available to others.
    DragTo(held, m_endPoint);
    return true;
}

bool CLineTool::OnKeyUp(PL_Keyboard::Key key)
{
    PL_Keyboard::Flags const held(true);
    if (!m_dragging || !key.modifierKey() || held.IsShiftPressed())
        return false;
    DragTo(held, m_endPoint);
    return true;
}

void CLineTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor CLineTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Line;
}
