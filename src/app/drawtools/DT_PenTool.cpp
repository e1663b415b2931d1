/*
 * Gathers a drag into m_path and turns it into a fitted stroke at the release. The press leaves
 * one point in m_path, each move appends to it and draws only the newly added piece, and Draw can
 * repaint the whole of it at any time. An empty m_path is the mark of an idle tool, so moves and
 * drawing do nothing then.
 */
#include "app/drawtools/DT_PenTool.h"

#include "app/drawtools/DT_ShapeTools.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"

#include <algorithm>

namespace {

// The path must not be empty. Stored coordinates are floats, so the new point is narrowed before
// the comparison: 0.1 as a double differs from the stored 0.1f and would not be seen as a repeat.
bool RepeatsStoredPoint(GR_BezierPath2d const& path, GR_Point2d const& point)
{
    GR_BezierPath2d::Point const& last = path.GetStoredPoint(path.GetNumPoints() - 1);
    return last.x == static_cast<float>(point.x) && last.y == static_cast<float>(point.y);
}

} // namespace

DT_PenTool::DT_PenTool(DT_ToolContext& context) : CDrawTool(context), m_lineStyle(DT_ShapeTools::IdleLineStyle()) {}

DT_PenTool::~DT_PenTool()
{
    DT_PenTool::ResetTool();
}

void DT_PenTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_path.Clear();
    m_path.Append(DT_ShapeTools::ToModel(*this, point), true);
    // Taken once at the press, so a pen change during the drag does not alter the stroke's line
    // style.
    m_lineStyle = GetCurrentToolContext().GetPenStyle().GetLineStyle();
}

bool DT_PenTool::Record(GR_Point2d const& point, GR_BezierPath2d& piece)
{
    // A path holds at most s_maxPoints points; a longer gesture keeps its first part rather than fail.
    if (RepeatsStoredPoint(m_path, point) || m_path.GetNumPoints() >= GR_BezierPath2d::s_maxPoints)
        return false;
    m_path.Append(point, true);
    piece.Append(point, true);
    return true;
}

void DT_PenTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (m_path.IsEmpty() || !points)
        return;
    // The piece starts at the last joint, so consecutive pieces join.
    GR_BezierPath2d piece;
    piece.Append(m_path.GetPoint(m_path.GetNumPoints() - 1), true);
    for (unsigned i = 0; i < count; ++i)
        Record(DT_ShapeTools::ToModel(*this, points[i]), piece);
    if (piece.GetNumPoints() >= 2)
        DrawPieceNow(piece);
}

void DT_PenTool::DrawPieceNow(GR_BezierPath2d const& piece)
{
    CGraphicOps* ops = GetCurrentGrOps();
    VS_Canvas* builder = ops ? ops->GetVisualBuilder() : nullptr;
    if (!builder)
        return;
    builder->SaveGraphicState();
    if (builder->BeginDraw(true, false)) {
        DT_ShapeTools::DrawStyledPath(*ops, piece, m_lineStyle);
        builder->EndDraw(true);
    }
    builder->RestoreGraphicState();
}

double DT_PenTool::FittingTolerance(double smoothing, double discretizationScale)
{
    // At smoothing 6 a scale of 2 gives 3, while a scale of 12 gives 0.5, which is raised to 1.
    return std::max(1.0, smoothing / discretizationScale);
}

GR_StrokeData DT_PenTool::FitStroke() const
{
    GR_StrokeData stroke;
    stroke.m_lineStyle = m_lineStyle;
    CGraphicOps* ops = GetCurrentGrOps();
    double const scale = ops ? ops->GetDiscretizationScale() : 1.0;
    GR_BezierPath2dFitter fitter(
        FittingTolerance(m_penStyle.GetSmoothing(), scale), 3, GR_BezierPath2dFitter::RecursiveMethod,
        GR_BezierPath2dFitter::ChordLengthParametrization, GR_BezierPath2dFitter::CurvatureCornerDetection,
        GR_BezierPath2dFitter::SubdivideLinearInterpolation, GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    fitter.Fit(m_path, stroke.m_path, false);
    return stroke;
}

void DT_PenTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&)
{
    // A click without a move leaves one point, and a release without a press none; neither makes a
    // stroke.
    if (m_path.GetNumPoints() < 2) {
        ResetTool();
        return;
    }
    // The fit reads m_path and m_lineStyle, so it comes before the reset; the reset comes before
    // the insertion, so that a redraw during it does not draw the polyline over the new stroke.
    GR_StrokeData const stroke = FitStroke();
    ResetTool();
    DT_ShapeTools::InsertStrokeOnTop(*this, stroke, GR_LayerType::PenLayer,
                                     UT_LoadString("IDS_DT_PENCIL_TOOL", "DT_Strings"));
}

void DT_PenTool::ResetTool()
{
    m_path.Clear();
    m_lineStyle = DT_ShapeTools::IdleLineStyle();
}

void DT_PenTool::Draw(CGraphicOps& ops)
{
    if (!m_path.IsEmpty())
        DT_ShapeTools::DrawStyledPath(ops, m_path, m_lineStyle);
}

RM_CursorManager::Cursor DT_PenTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Stroke;
}
