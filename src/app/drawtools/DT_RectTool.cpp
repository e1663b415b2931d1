#include "app/drawtools/DT_RectTool.h"

#include "app/drawtools/DT_ShapeTools.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

DT_RectTool::RectangleCanvasObj::RectangleCanvasObj(GR_BezierPath2d const* path, GR_LineStyle const& style)
    : m_path(path), m_lineStyle(style)
{
}

void DT_RectTool::RectangleCanvasObj::Draw(CGraphicOps& ops)
{
    if (m_path && !m_path->IsEmpty())
        DT_ShapeTools::DrawStyledPath(ops, *m_path, m_lineStyle);
}

DT_RectTool::DT_RectTool(DT_ToolContext& context) : CDrawTool(context), m_lineStyle(DT_ShapeTools::IdleLineStyle()) {}

DT_RectTool::~DT_RectTool()
{
    DT_RectTool::ResetTool();
}

void DT_RectTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_pressPoint = point;
    m_currentPoint = point;
    m_lineStyle = GetCurrentToolContext().GetPenStyle().GetLineStyle();
    m_path = std::make_unique<GR_BezierPath2d>();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->BeginOverlay();
}

void DT_RectTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (!m_path || count == 0 || !points)
        return;
    DragTo(points[count - 1]);
}

void DT_RectTool::DragTo(UT_Point const& point)
{
    m_currentPoint = point;
    UT_Point first = m_pressPoint;
    UT_Point second = m_currentPoint;
    FindTopLeftBottomRightPt(first, second);
    if (first == second)
        m_path->Clear();
    else
        CalcBezierPath(first, second, 0.0f);
    RectangleCanvasObj band(m_path.get(), m_lineStyle);
    DT_ShapeTools::DrawRubberBand(*this, band);
}

void DT_RectTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    if (m_path) {
        DragTo(point);
        if (point != m_pressPoint && !m_path->IsEmpty()) {
            GR_StrokeData stroke;
            stroke.m_path = *m_path;
            stroke.m_lineStyle = m_lineStyle;
            DT_ShapeTools::InsertStrokeOnTop(*this, stroke, GetLayerType(), GetToolName());
        }
    }
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->EndOverlay();
    ResetTool();
}

void DT_RectTool::ResetTool()
{
    m_path.reset();
    m_lineStyle = DT_ShapeTools::IdleLineStyle();
}

bool DT_RectTool::RepeatDragForModifier(PL_Keyboard::Key key)
{
    if (!m_path || !key.modifierKey())
        return false;
    DragTo(m_currentPoint);
    return true;
}

bool DT_RectTool::OnKeyUp(PL_Keyboard::Key key)
{
    return RepeatDragForModifier(key);
}

bool DT_RectTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    return RepeatDragForModifier(key);
}

void DT_RectTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_RectTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Rectangle;
}

void DT_RectTool::FindTopLeftBottomRightPt(UT_Point& first, UT_Point& second) const
{
    PL_Keyboard::Flags const held(true);
    if (held.IsShiftPressed()) {
        int const dx = second.x - first.x;
        int const dy = second.y - first.y;
        int const side = std::max(std::abs(dx), std::abs(dy));
        second.x = dx > 0 ? first.x + side : first.x - side;
        second.y = dy > 0 ? first.y + side : first.y - side;
    }
    if (held.IsAlternatePressed()) {
        first.x = 2 * first.x - second.x;
        first.y = 2 * first.y - second.y;
    }
    if (first.x < second.x)
        std::swap(first.x, second.x);
    if (first.y < second.y)
        std::swap(first.y, second.y);
}

GR_BezierPath2d& DT_RectTool::StartPath()
{
    if (!m_path)
        m_path = std::make_unique<GR_BezierPath2d>();
    m_path->Clear();
    return *m_path;
}

void DT_RectTool::CalcBezierPath(UT_Point const& first, UT_Point const& second, float)
{
    GR_BezierPath2d& path = StartPath();
    for (UT_Point const& corner : {first, UT_Point(first.x, second.y), second, UT_Point(second.x, first.y), first})
        path.Append(DT_ShapeTools::ToModel(*this, corner), true);
}

UT_String DT_RectTool::GetToolName() const
{
    return UT_LoadString("IDS_DT_RECTANGLE_TOOL", "DT_Strings");
}

GR_LayerType DT_RectTool::GetLayerType() const
{
    return GR_LayerType::RectangleLayer;
}
