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

// Looking onto the scene from a side: x is depth.
class VL_SideView : public VL_SceneView
{
public:
    int GetViewType() const override { return SideView; }
    uint32_t GetBackgroundColor() const override;
    VS_Matrix GetProjectionMatrix(double frame) const override;
    VS_Matrix GetViewMatrix(double frame) const override;
    VS_Matrix GetGrabberMatrix() const override { return PanZoomGrabberMatrix(); }
};

// Looking down onto the scene: y is depth.
class VL_TopView : public VL_SceneView
{
public:
    int GetViewType() const override { return TopView; }
    uint32_t GetBackgroundColor() const override;
    VS_Matrix GetProjectionMatrix(double frame) const override;
    VS_Matrix GetViewMatrix(double frame) const override;
    VS_Matrix GetGrabberMatrix() const override { return PanZoomGrabberMatrix(); }
};
