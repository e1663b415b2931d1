#pragma once

#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstdint>

class AS_CameraLevelObj;
class AS_CompositionOrder;
class CGraphicOps;
class UT_Point;
class UT_Rect;

// What an editor window needs to turn world coordinates into the window: which way it looks (view matrix), how it
// projects (projection matrix), and the user's pan, zoom and rotation (the grabber matrix, applied after the
// projection in normalised device space). The zoom works in steps of 4/3 from a base factor; the factor is cached and
// recomputed once after any change.
class VL_View
{
public:
    enum ViewType
    {
        NoView = 0,
        CameraView = 1,
        SideView = 2,
        TopView = 3,
        DrawingView = 4,
    };

    // One saved viewing state.
    struct ViewPoint
    {
        // The pan, in unzoomed normalised device units.
        GR_Point2d m_viewOffset;
        double m_minFieldOfView = 1.0;
        double m_maxFieldOfView = 150.0;
        double m_fieldOfView = 30.0;
        int32_t m_minZoomStep = -14;
        int32_t m_maxZoomStep = 14;
        int32_t m_zoomStep = 0;
        double m_baseZoomFactor = 0.99;
        // Degrees.
        double m_rotation = 0.0;
    };

    static constexpr double s_zoomInStep = 4.0 / 3.0;
    static constexpr double s_zoomOutStep = 0.75;
    static constexpr double s_defaultFieldOfView = 30.0;

    VL_View() = default;
    VL_View(VL_View const&) = default;
    VL_View& operator=(VL_View const&) = default;
    virtual ~VL_View() = default;

    virtual int GetViewType() const = 0;
    // 0x00BBGGRR.
    virtual uint32_t GetBackgroundColor() const = 0;
    virtual VS_Matrix GetProjectionMatrix(double frame) const = 0;
    virtual VS_Matrix GetViewMatrix(double frame) const = 0;
    // The pan, zoom and rotation, applied after the projection in normalised device space.
    virtual VS_Matrix GetGrabberMatrix() const = 0;
    virtual void ZoomOut();
    virtual void ZoomIn();

    // Brings the zoom up to date, attaches this view to the context and installs the projection and view matrices of
    // the frame.
    virtual void SetupGraphicOps(CGraphicOps& context, int frame);

    GR_Point2d const& GetViewOffset() const { return m_current.m_viewOffset; }
    void SetViewOffset(GR_Point2d const& offset) { m_current.m_viewOffset = offset; }
    void SetViewOffset(double x, double y) { m_current.m_viewOffset = GR_Point2d(x, y); }
    void MoveViewPosition(double dx, double dy);
    void ResetViewPosition() { SetViewOffset(0.0, 0.0); }

    void SetAspectRatio(double aspectRatio) { m_aspectRatio = aspectRatio; }
    double GetAspectRatio() const { return m_aspectRatio; }
    void SetReferenceAspectRatio(double aspectRatio) { m_referenceAspectRatio = aspectRatio; }
    void SetRotation(double degrees) { m_current.m_rotation = degrees; }

    // Step 0 and the default field of view; the pan stays.
    void ResetZoom();
    // The nearest whole number of 4/3 steps below the factor (towards 1); exactly 1 resets the step.
    void ZoomByFactor(double factor);
    // Centres the view on the rectangle (device pixels) and zooms so that it fills the window. An empty rectangle
    // only centres.
    void ZoomToRect(CGraphicOps* context, UT_Rect const& rect);
    // Zoom keeping the world point under the device point where it is.
    void ZoomInWithFixedPoint(CGraphicOps* context, UT_Point const& point, int frame);
    void ZoomOutWithFixedPoint(CGraphicOps* context, UT_Point const& point, int frame);
    void ZoomWithFixedPoint(CGraphicOps* context, UT_Point const& point, bool in, int frame);

    void CalcZoomFactor() const;
    double GetCurrentZoomFactor() const;
    int GetZoomStep() const { return m_current.m_zoomStep; }
    void SetZoomSteps(int minimum, int maximum);
    void SetBaseZoomFactor(double factor);

    void SnapToCamera();
    // Exchanges the current and the saved viewing states.
    void SwitchViews();
    ViewPoint const& GetCurrentViewPoint() const { return m_current; }
    ViewPoint const& GetSavedViewPoint() const { return m_saved; }

    AS_CameraLevelObj* GetCamera() const { return m_camera; }
    void SetCamera(AS_CameraLevelObj* camera) { m_camera = camera; }
    AS_CompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }
    void SetCompositionOrder(AS_CompositionOrder* order) { m_compositionOrder = order; }
    // The minimum and maximum corners of the box holding the scene's content.
    void SetSceneBox(VS_Vector const& min, VS_Vector const& max)
    {
        m_sceneMin = min;
        m_sceneMax = max;
    }
    VS_Vector const& GetSceneMin() const { return m_sceneMin; }
    VS_Vector const& GetSceneMax() const { return m_sceneMax; }

protected:
    ViewPoint& CurrentViewPoint() { return m_current; }
    ViewPoint& SavedViewPoint() { return m_saved; }
    void MarkZoomDirty() { m_zoomDirty = 1; }
    // Pan, zoom, rotation and the aspect correction: the grabber of the drawing and camera views.
    VS_Matrix RotatingGrabberMatrix() const;
    // Pan and zoom only.
    VS_Matrix PanZoomGrabberMatrix() const;

private:
    VS_Vector m_sceneMin;
    VS_Vector m_sceneMax;
    AS_CameraLevelObj* m_camera = nullptr;
    AS_CompositionOrder* m_compositionOrder = nullptr;
    double m_aspectRatio = 1.0;
    double m_referenceAspectRatio = 1.0;
    mutable int32_t m_zoomDirty = 1;
    mutable double m_zoomFactor = 1.0;
    // Mutable because the clamped step is stored when the factor is recomputed.
    mutable ViewPoint m_current;
    ViewPoint m_saved;
};

// A flat view of one drawing: the framed area of the world, centred on the framed centre, fills the normalised
// device range.
class VL_DrawingView : public VL_View
{
public:
    VL_DrawingView();
    explicit VL_DrawingView(float baseZoomFactor);

    int GetViewType() const override { return DrawingView; }
    uint32_t GetBackgroundColor() const override;
    VS_Matrix GetProjectionMatrix(double frame) const override;
    VS_Matrix GetViewMatrix(double /*frame*/) const override { return VS_Matrix(); }
    VS_Matrix GetGrabberMatrix() const override { return RotatingGrabberMatrix(); }

    // The width of the world area that fills the normalised device range. Sizes of 0 or below frame nothing: the
    // projection then keeps the world's own units.
    void SetFramedSize(int32_t size) { m_framedSize = size; }
    int32_t GetFramedSize() const { return m_framedSize; }
    void SetFramedCenter(GR_Point2d const& center) { m_framedCenter = center; }
    GR_Point2d const& GetFramedCenter() const { return m_framedCenter; }

private:
    // Until the owner frames something, a 2-unit square, so the projection is the identity apart from the grabber.
    int32_t m_framedSize = 2;
    GR_Point2d m_framedCenter;
};
