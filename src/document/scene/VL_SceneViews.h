#pragma once

#include "graphics/canvas/VL_View.h"

class SP_Cube;

// The views of the scene as a whole: through the scene camera (perspective), and from above and from the side
// (orthographic, looking onto the scene's box). Their scene box comes from SetSceneBox, or from an SP_Cube here.
class VL_SceneView : public VL_View
{
public:
    void SetSceneBox(SP_Cube const& box);
    using VL_View::SetSceneBox;
};

class VL_CameraView : public VL_SceneView
{
public:
    enum FixedViewPoint
    {
        Front = 0,
    };

    VL_CameraView() = default;
    // The view point is not kept: a camera view always looks through the camera.
    VL_CameraView(FixedViewPoint viewPoint, float baseZoomFactor);

    int GetViewType() const override { return CameraView; }
    uint32_t GetBackgroundColor() const override;
    VS_Matrix GetProjectionMatrix(double frame) const override;
    VS_Matrix GetViewMatrix(double frame) const override;
    VS_Matrix GetGrabberMatrix() const override { return RotatingGrabberMatrix(); }

    double GetFOV() const { return GetCurrentViewPoint().m_fieldOfView; }
};

// Looking onto the scene's box orthographically along one axis, over 10000 units of the scene, pale yellow behind.
class VL_PlanView : public VL_SceneView
{
public:
    uint32_t GetBackgroundColor() const override;
    VS_Matrix GetProjectionMatrix(double frame) const override;
    // Identity without a camera; else from 1000 units beyond the box along the depth axis, looking back.
    VS_Matrix GetViewMatrix(double frame) const override;
    VS_Matrix GetGrabberMatrix() const override { return PanZoomGrabberMatrix(); }

protected:
    // depthAxis: the unit axis the view looks back along; up: the view's upward direction.
    VL_PlanView(VS_Vector const& depthAxis, VS_Vector const& up) : m_depthAxis(depthAxis), m_up(up) {}
    // Half the width and half the height of the area shown, for the aspect ratio.
    virtual void HalfExtents(float aspect, float& halfWidth, float& halfHeight) const = 0;

private:
    VS_Vector m_depthAxis;
    VS_Vector m_up;
};

// Looking onto the scene from a side: x is depth.
class VL_SideView : public VL_PlanView
{
public:
    VL_SideView() : VL_PlanView(VS_Vector(1.0f, 0.0f, 0.0f), VS_Vector(0.0f, 1.0f, 0.0f)) {}
    int GetViewType() const override { return SideView; }

protected:
    void HalfExtents(float aspect, float& halfWidth, float& halfHeight) const override;
};

// Looking down onto the scene: y is depth.
class VL_TopView : public VL_PlanView
{
public:
    VL_TopView() : VL_PlanView(VS_Vector(0.0f, 1.0f, 0.0f), VS_Vector(0.0f, 0.0f, -1.0f)) {}
    int GetViewType() const override { return TopView; }

protected:
    void HalfExtents(float aspect, float& halfWidth, float& halfHeight) const override;
};
