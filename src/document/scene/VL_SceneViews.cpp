/*
 * Computes the view and projection matrices for looking at the scene through its camera or along a
 * fixed axis. The scene box set through SetSceneBox drives the clipping planes of both, and in
 * plan views also the eye's place. The camera view adds the inverted chain of the camera's parents
 * from SP_Utils. Plan views share their code and leave only the extents shown to the side and top
 * views. Both projections call CalcZoomFactor before they multiply in the grabber matrix.
 */
#include "document/scene/VL_SceneViews.h"

#include "document/motion/SP_Cube.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/preferences/PR_Preferences.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Pale yellow, 0x00BBGGRR.
constexpr uint32_t kPlanBackground = 0x00E0FFFF;
constexpr float kPlanHalfExtent = 5000.0f;
constexpr float kPlanEyeDistance = 1000.0f;
// One more than the eye distance, so the depth range stays positive even for an empty box.
constexpr float kMinimumDepth = 1001.0f;

VS_Matrix LookAt(VS_Vector const& eye, VS_Vector const& target, VS_Vector const& up)
{
    VS_Matrix view;
    view.ViewMatrix(eye, target, up, 0.0f);
    return view;
}

} // namespace

void VL_SceneView::SetSceneBox(SP_Cube const& box)
{
    VS_Vector min;
    VS_Vector max;
    box.GetMinCorner(min);
    box.GetMaxCorner(max);
    VL_View::SetSceneBox(min, max);
}

VL_CameraView::VL_CameraView(FixedViewPoint /*viewPoint*/, float baseZoomFactor)
{
    SetBaseZoomFactor(baseZoomFactor);
}

uint32_t VL_CameraView::GetBackgroundColor() const
{
    return PR_Preferences::GetInstance()->GetDrawingViewBGColor();
}

VS_Matrix VL_CameraView::GetViewMatrix(double frame) const
{
    AS_CameraLevelObj* const camera = GetCamera();
    if (!camera)
        return VS_Matrix();
    const VS_Vector eye(static_cast<float>(camera->GetOffsetEW()), static_cast<float>(camera->GetOffsetNS()),
                        static_cast<float>(camera->GetOffsetFB()));
    const VS_Matrix view = LookAt(eye, eye - VS_Vector(0.0f, 0.0f, 1.0f), VS_Vector(0.0f, 1.0f, 0.0f));
    // Without a composition order the camera's parents are unknown, and its own offset alone
    // places the view.
    auto const* order = dynamic_cast<AS_SPCompositionOrder const*>(GetCompositionOrder());
    if (!order)
        return view;
    VS_Matrix parents;
    // The chain is asked for inverted because moving the camera's parents one way moves the scene
    // the other way in view. The frame is cut to a whole number: 12.7 reads the parents at 12.
    SP_Utils::GetParentMatrix(order, static_cast<int>(frame), camera->GetLevelId(),
                              SP_Utils::eInverseTranslationRotation, parents, kNoLevelId);
    return parents * view;
}

VS_Matrix VL_CameraView::GetProjectionMatrix(double frame) const
{
    const VS_Matrix view = GetViewMatrix(frame);
    const VS_Vector farCorner = view.TransformVector(GetSceneMax());
    const VS_Vector nearCorner = view.TransformVector(GetSceneMin());
    // The view looks down negative z, so the largest z is nearest and farCorner sets the near
    // plane. A z of -2000 gives 1750, -8000 gives 7000 capped to 3500. The far plane is at least
    // 4500, so the two never meet.
    const float nearPlane = std::max(1.0f, std::min(-0.875f * farCorner.z, 3500.0f));
    const float farPlane = std::max(4500.0f, -1.125f * nearCorner.z);
    ViewPoint const& viewPoint = GetCurrentViewPoint();
    double fov = GetCamera() ? GetCamera()->GetFOVValueAt(frame) : viewPoint.m_fieldOfView;
    fov = std::clamp(fov, viewPoint.m_minFieldOfView, viewPoint.m_maxFieldOfView);
    // Dividing by 360 halves the angle and turns degrees into radians: a field of view of 90 gives
    // t = 1.
    const auto t = static_cast<float>(std::tan(fov * std::numbers::pi / 360.0));
    CalcZoomFactor();
    VS_Matrix frustum;
    frustum.FrustumMatrix(-nearPlane * t, nearPlane * t, nearPlane * t, -nearPlane * t, nearPlane, farPlane);
    return frustum * GetGrabberMatrix();
}

uint32_t VL_PlanView::GetBackgroundColor() const
{
    return kPlanBackground;
}

VS_Matrix VL_PlanView::GetViewMatrix(double /*frame*/) const
{
    if (!GetCamera())
        return VS_Matrix();
    // The dot product picks the box's coordinate along the unit axis: with a largest x of 3000,
    // the side view's eye is at x = 4000.
    const VS_Vector eye = m_depthAxis * (DotProduct(GetSceneMax(), m_depthAxis) + kPlanEyeDistance);
    return LookAt(eye, eye - m_depthAxis, m_up);
}

VS_Matrix VL_PlanView::GetProjectionMatrix(double /*frame*/) const
{
    CalcZoomFactor();
    // A zero aspect ratio would make an extent infinite.
    const auto aspect = GetAspectRatio() > 0.0 ? static_cast<float>(GetAspectRatio()) : 1.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    HalfExtents(aspect, halfWidth, halfHeight);
    // The range covers the eye's distance as well as the box: a box 2000 deep ends 3000 from the
    // eye, and the far plane is at 2 * 3001 = 6002.
    const float depth = std::max(kMinimumDepth, DotProduct(GetSceneMax() - GetSceneMin(), m_depthAxis) + kMinimumDepth);
    VS_Matrix ortho;
    ortho.OrthoMatrix(-halfWidth, halfWidth, halfHeight, -halfHeight, 1.0f, 2.0f * depth);
    return ortho * GetGrabberMatrix();
}

// The height is fixed and the width follows: aspect 2 gives halves of 10000 and 5000.
void VL_SideView::HalfExtents(float aspect, float& halfWidth, float& halfHeight) const
{
    halfWidth = kPlanHalfExtent * aspect;
    halfHeight = kPlanHalfExtent;
}

// Here the width is fixed: aspect 2 gives halves of 5000 and 2500.
void VL_TopView::HalfExtents(float aspect, float& halfWidth, float& halfHeight) const
{
    halfWidth = kPlanHalfExtent;
    halfHeight = kPlanHalfExtent / aspect;
}
