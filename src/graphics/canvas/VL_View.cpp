/*
 * Keeps the pan, zoom and rotation of an editor view and turns them into matrices. Whatever
 * affects the zoom marks the cached factor dirty; CalcZoomFactor then clamps the step and rebuilds
 * the factor when it is next needed. The matrix builders read the factor through
 * GetCurrentZoomFactor, which refreshes it first. The drawing view multiplies its framing
 * projection by the resulting grabber matrix.
 */
#include "graphics/canvas/VL_View.h"

#include "foundation/preferences/PR_Preferences.h"

#include <cmath>
#include <numbers>

namespace {

double DegreesToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void VL_View::ZoomIn()
{
    ++m_current.m_zoomStep;
    MarkZoomDirty();
}

void VL_View::ZoomOut()
{
    --m_current.m_zoomStep;
    MarkZoomDirty();
}

void VL_View::MoveViewPosition(double dx, double dy)
{
    CalcZoomFactor();
    m_current.m_viewOffset = GR_Point2d(m_current.m_viewOffset.x + dx, m_current.m_viewOffset.y + dy);
}

void VL_View::ResetZoom()
{
    m_current.m_zoomStep = 0;
    m_current.m_fieldOfView = s_defaultFieldOfView;
    MarkZoomDirty();
}

void VL_View::ZoomByFactor(double factor)
{
    // A factor of 0, below 0 or not a number names no zoom; stepping towards it would never end.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    if (factor == 1.0) {
        m_current.m_zoomStep = 0;
    } else {
        const int direction = factor > 1.0 ? 1 : -1;
        // Steps are added to the current step, not counted from 0. A factor of 2 runs 2, 1.5,
        // 1.125 and gives two steps in; 0.5 is inverted to 2 and gives two steps out.
        double remaining = factor > 1.0 ? factor : 1.0 / factor;
        while (remaining > s_zoomInStep) {
            remaining /= s_zoomInStep;
            m_current.m_zoomStep += direction;
        }
    }
    MarkZoomDirty();
    CalcZoomFactor();
}

void VL_View::CalcZoomFactor() const
{
    if (!m_zoomDirty)
        return;
    ViewPoint& view = m_current;
    // ZoomIn and ZoomOut do not clamp, so the step can lie outside its limits until this point.
    if (view.m_zoomStep > view.m_maxZoomStep)
        view.m_zoomStep = view.m_maxZoomStep;
    if (view.m_zoomStep < view.m_minZoomStep)
        view.m_zoomStep = view.m_minZoomStep;
    double zoom = view.m_baseZoomFactor;
    // The step's sign decides which loop runs: a base of 0.99 gives 1.76 at step 2 and about 0.74
    // at step -1.
    for (int i = 0; i < view.m_zoomStep; ++i)
        zoom *= s_zoomInStep;
    for (int i = 0; i > view.m_zoomStep; --i)
        zoom *= s_zoomOutStep;
    m_zoomFactor = zoom;
    m_zoomDirty = 0;
}

double VL_View::GetCurrentZoomFactor() const
{
    CalcZoomFactor();
    return m_zoomFactor;
}

void VL_View::SetZoomSteps(int minimum, int maximum)
{
    // Both states get the limits, so SwitchViews cannot bring back old ones.
    m_current.m_minZoomStep = m_saved.m_minZoomStep = minimum;
    m_current.m_maxZoomStep = m_saved.m_maxZoomStep = maximum;
    MarkZoomDirty();
}

void VL_View::SetBaseZoomFactor(double factor)
{
    m_current.m_baseZoomFactor = m_saved.m_baseZoomFactor = factor;
    MarkZoomDirty();
}

void VL_View::SnapToCamera()
{
    ResetZoom();
    ResetViewPosition();
    MarkZoomDirty();
}

void VL_View::SwitchViews()
{
    std::swap(m_current, m_saved);
    MarkZoomDirty();
}

VS_Matrix VL_View::PanZoomGrabberMatrix() const
{
    const auto zoom = static_cast<float>(GetCurrentZoomFactor());
    VS_Matrix grabber;
    grabber.Translate(static_cast<float>(m_current.m_viewOffset.x), static_cast<float>(m_current.m_viewOffset.y), 0.0f);
    grabber.Scale(zoom, zoom, 1.0f);
    return grabber;
}

VS_Matrix VL_View::RotatingGrabberMatrix() const
{
    VS_Matrix grabber = PanZoomGrabberMatrix();
    grabber.RotateZ(static_cast<float>(-DegreesToRadians(std::fmod(m_current.m_rotation, 360.0))));
    grabber.Scale(1.0f, static_cast<float>(m_aspectRatio), 1.0f);
    // With aspect ratio 2 and reference 1.5 the shrink is 0.75, so x scales by 0.75 and y by 1.5,
    // the reference itself.
    if (m_aspectRatio > m_referenceAspectRatio) {
        const auto shrink = static_cast<float>(m_referenceAspectRatio / m_aspectRatio);
        grabber.Scale(shrink, shrink, 1.0f);
    }
    return grabber;
}

VL_DrawingView::VL_DrawingView()
{
    SetZoomSteps(-7, 17);
    SetBaseZoomFactor(0.94);
}

VL_DrawingView::VL_DrawingView(float baseZoomFactor)
{
    SetZoomSteps(-7, 17);
    SetBaseZoomFactor(baseZoomFactor);
}

uint32_t VL_DrawingView::GetBackgroundColor() const
{
    return PR_Preferences::GetInstance()->GetDrawingViewBGColor();
}

VS_Matrix VL_DrawingView::GetProjectionMatrix(double /*frame*/) const
{
    VS_Matrix projection;
    projection.Translate(static_cast<float>(-m_framedCenter.x), static_cast<float>(-m_framedCenter.y), 0.0f);
    // A framed size of 400 scales by 2 / 400, so points 200 units either side of the centre land
    // on -1 and 1.
    if (m_framedSize > 0)
        projection.Scale(2.0f / static_cast<float>(m_framedSize));
    return projection * GetGrabberMatrix();
}
