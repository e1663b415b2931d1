/*
 * Fits recorded gestures to curves and draws construction feedback. The drawables keep their own
 * copies of the points and build on one another: the anchor drawable owns a path for its handle
 * line and three point markers, and its Draw calls theirs in turn. Marker sizes depend on whether
 * the context is in a picking pass.
 */
#include "app/drawtools/DT_Util.h"

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"

namespace DT_Util {

namespace {

constexpr VS_RGBA kFeedbackBlue{64, 128, 255, 255};
constexpr VS_RGBA kWhite{255, 255, 255, 255};
constexpr VS_RGBA kCurrentRed{255, 0, 0, 255};

// Markers come out a pixel larger in a picking pass, so that they are easy to hit.
constexpr float kMarkerSize = 5.0f;
constexpr float kPickingMarkerSize = 6.0f;

// All three points are appended with the same flag as path points, not as curve controls, so the
// line is two straight segments that bend at the anchor when the handles are not opposite.
GR_BezierPath2d HandleLine(const GR_Point2d& anchor, const GR_Point2d& firstHandle, const GR_Point2d& secondHandle)
{
    GR_BezierPath2d line;
    line.Append(firstHandle, true);
    line.Append(anchor, true);
    line.Append(secondHandle, true);
    return line;
}

DT_DrawPoint::Style AnchorMarkerStyle(DT_DrawAnchorPoint::Style style)
{
    return style == DT_DrawAnchorPoint::kCurrentAnchor ? DT_DrawPoint::kCurrentStyle : DT_DrawPoint::kOutlinedStyle;
}

} // namespace

void FitGesturePath(const CGraphicOps& ops, double tolerance, GR_BezierPath2d& path)
{
    // Dividing by the scale turns device pixels into model units: a tolerance of 2 at scale 4
    // allows 0.5, so a gesture drawn zoomed in is fitted more closely.
    GR_BezierPath2dFitter fitter(
        tolerance / ops.GetDiscretizationScale(), 3, GR_BezierPath2dFitter::RecursiveMethod,
        GR_BezierPath2dFitter::ChordLengthParametrization, GR_BezierPath2dFitter::CurvatureCornerDetection,
        GR_BezierPath2dFitter::SubdivideLinearInterpolation, GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    // The fitter empties its output before reading its input, so it cannot fit a path onto itself.
    const GR_BezierPath2d recorded = path;
    fitter.Fit(recorded, path, false);
}

DT_DrawBezierPath::DT_DrawBezierPath(const GR_BezierPath2d& path) : m_path(path) {}

DT_DrawBezierPath::~DT_DrawBezierPath() = default;

void DT_DrawBezierPath::Draw(CGraphicOps& ops)
{
    GR_LayerRenderer renderer;
    renderer.DrawBezierPath(ops, m_path, kFeedbackBlue, false, 0.0f, 1.0f);
}

DT_DrawPoint::DT_DrawPoint(const GR_Point2d& position, Style style, bool circle)
    : m_style(style), m_circle(circle), m_position(position)
{
}

DT_DrawPoint::~DT_DrawPoint() = default;

void DT_DrawPoint::Draw(CGraphicOps& ops)
{
    const float size = ops.GetPickingMode() == CGraphicOps::DrawingPicking ? kPickingMarkerSize : kMarkerSize;
    const VS_RGBA outline = m_style == kCurrentStyle ? kCurrentRed : kFeedbackBlue;
    const VS_RGBA fill = m_style == kOutlinedStyle ? kWhite : outline;
    const VS_Vector position(static_cast<float>(m_position.x), static_cast<float>(m_position.y), 0.0f);
    // Circles come out one unit larger than squares: 6 against 5, and 7 against 6 when picking.
    if (m_circle)
        VU_Utils::DrawFixedSizeFilledCircle(ops, position, outline, fill, size + 1.0f);
    else
        VU_Utils::DrawFixedSizeFilledSquare(ops, position, 0.0f, outline, fill, size);
}

DT_DrawAnchorPoint::DT_DrawAnchorPoint(const GR_Point2d& anchor, const GR_Point2d& firstHandle,
                                       const GR_Point2d& secondHandle, Style style)
    : m_handleLine(HandleLine(anchor, firstHandle, secondHandle)),
      m_firstHandle(firstHandle, DT_DrawPoint::kSolidStyle, true),
      m_secondHandle(secondHandle, DT_DrawPoint::kSolidStyle, true), m_anchor(anchor, AnchorMarkerStyle(style), false)
{
}

DT_DrawAnchorPoint::~DT_DrawAnchorPoint() = default;

void DT_DrawAnchorPoint::Draw(CGraphicOps& ops)
{
    // Back to front: the circles cover the ends of the line, and the anchor stays visible even
    // when a handle lies on it.
    m_handleLine.Draw(ops);
    m_firstHandle.Draw(ops);
    m_secondHandle.Draw(ops);
    m_anchor.Draw(ops);
}

} // namespace DT_Util
