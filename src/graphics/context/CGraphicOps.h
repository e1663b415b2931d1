#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/GR_LayerType.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>

class CM_BaseColorObj;
class GR_Box2d;
class GR_GraphicOpsColorTransform;
class GR_Matrix2x3;
class GR_PickingColorTransform;
class GR_Point2d;
class GR_RendererAdaptor;
class GR_Vector2d;
class VL_View;
class VS_Canvas;

// The drawing context handed to every Draw and to every tool that converts between the screen and a drawing.
//
// Four spaces: model space (the drawing being drawn or edited), world space (where the model matrix places the
// drawing: the scene), normalised device space (the cube -1..1 after view and projection) and device space (pixels
// of the window, y growing downwards). Matrices apply to row vectors, so A * B applies A first:
//   world to device = view * projection * viewport        model to device = model * world to device
// The products are refreshed lazily: setters only mark them stale, and each conversion refreshes the one product it
// needs, so conversions are cheap const calls on mutable caches. A context is therefore never shared between
// threads.
//
// Besides geometry the context carries what drawing needs: the canvas, the palettes that resolve colour ids, the
// colour transform every colour passes through, the attached view and the renderer adaptor. It owns none of them;
// copies share them, which is how tools draw with changed settings without touching a view's own context.
//
// Degenerate input stays finite: a window of zero width or height counts as one pixel in that direction, the
// inverse of a singular matrix is taken as the identity, and a box whose corners map to no finite point comes out
// empty.
class CGraphicOps
{
public:
    // What a pass draws for: ordinary drawing, or a picking image of scene objects or of drawing objects, in which
    // every colour becomes the index colour of the object being drawn.
    enum PickingMode : int32_t
    {
        NoPicking = 0,
        ScenePicking = 1,
        DrawingPicking = 2,
    };

    // Window (-100, -100)-(100, 100), identity matrices, drawing mode, no canvas, view or palettes, the identity
    // colour transform. A null adaptor draws nothing.
    explicit CGraphicOps(GR_RendererAdaptor* renderer);
    CGraphicOps(const CGraphicOps&) = default;
    CGraphicOps& operator=(const CGraphicOps&) = default;
    ~CGraphicOps() = default;

    // True while a single drawing is shown for editing; false while a scene is rendered through a camera.
    void SetRenderMode(bool drawingMode) { m_drawingMode = drawingMode; }
    bool IsInDrawingMode() const { return m_drawingMode; }
    void SetPickingMode(int32_t mode) { m_pickingMode = mode; }
    int32_t GetPickingMode() const { return m_pickingMode; }
    // Set to 1 by the scene views while they draw their canvas objects; not interpreted here.
    void SetSceneDrawing(int32_t value) { m_sceneDrawing = value; }
    int32_t GetSceneDrawing() const { return m_sceneDrawing; }

    // The device window, first corner (left, top) and second corner (right, bottom), in pixels.
    void SetWindowCoord(const UT_Rect& window);
    UT_Rect GetWindowCoord() const { return UT_Rect(m_windowMin, m_windowMax); }

    void SetProjectionMatrix(const VS_Matrix& projection);
    void SetViewMatrix(const VS_Matrix& view);
    // Maps model space into world space.
    void SetModelMatrix(const VS_Matrix& model);
    // model = transform * model: the 2-D transform acts first, in model space.
    void TransformModel(const GR_Matrix2x3& transform);
    const VS_Matrix& GetProjectionMatrix() const { return m_projection; }
    const VS_Matrix& GetViewMatrix() const { return m_viewMatrix; }
    const VS_Matrix& GetModelMatrix() const { return m_model; }
    // World to device and device to world.
    const VS_Matrix& GetMatrix() const;
    const VS_Matrix& GetInvMatrix() const;

    // Returns the previous canvas. A new canvas receives view * projection and the model matrix at once.
    VS_Canvas* SetVisualCanvas(VS_Canvas* canvas);
    VS_Canvas* GetVisualBuilder() const { return m_canvas; }

    void SetView(VL_View* view) { m_attachedView = view; }
    VL_View* GetView() const { return m_attachedView; }
    // The attached view's type (VL_View::ViewType), 0 without a view.
    int CurrentViewType() const;
    // Whether layers of this type are drawn washed out. No context washes any layer; the question stays so that
    // renderers ask it in one place.
    bool WashThisLayer(GR_LayerType) const { return false; }

    // Returns the previous palettes.
    const GR_PaletteResolver* AttachPalettes(const GR_PaletteResolver* palettes);
    const GR_PaletteResolver* GetPalettes() const { return m_palettes; }
    // Returns the previous transform. Null installs the identity: a context always carries a transform.
    GR_GraphicOpsColorTransform* SetColorTransform(GR_GraphicOpsColorTransform* transform);
    GR_GraphicOpsColorTransform* GetColorTransform() const { return m_colorTransform; }
    // The current transform when it is a picking transform, else null.
    GR_PickingColorTransform* GetPickingTransform() const;

    GR_RendererAdaptor* GetRenderer() const { return m_renderer; }
    // The adaptor contexts are built on when nothing else is asked for. The rendering layer installs the real one
    // at start-up (not owned; it must live until it is replaced); until then drawings draw nothing.
    static GR_RendererAdaptor* DefaultRenderer() { return DefaultRendererHook().Get(); }
    static UT_Hook<GR_RendererAdaptor*>& DefaultRendererHook();

    // 1.25 times the device length of the model direction (sqrt(1/2), sqrt(1/2)), at most 4: how finely curve code
    // samples. It grows with the zoom until the cap.
    double GetDiscretizationScale() const;

    // The palette colour of an id; an id that no palette holds gives the built-in colour of id -1. Null when even
    // that is missing or no palettes are attached.
    const CM_BaseColorObj* GetColor(const CM_ColorId_t& id) const;
    // The palette colour of an id through the colour transform.
    VS_RGBA ApplyColor(const CM_ColorId_t& id) const;
    // A 0x00BBGGRR value through the colour transform. In a picking pass the value does not matter: the result is
    // the index colour of the object being drawn.
    VS_RGBA ApplyColor(uint32_t value) const;

    // Points are taken at z = 0 and divided by w; pixels are rounded to the nearest integer (floor(v + 0.5));
    // directions are the image of the vector's end minus the image of the origin; a length is scaled by the image of
    // the diagonal unit direction; a box is the closed box of its four transformed corners.
    void WorldToDevice(const GR_Point2d& in, GR_Point2d& out) const;
    void WorldToDevice(const GR_Point2d& in, UT_Point& out) const;
    void WorldToDevice(const UT_Point& in, UT_Point& out) const;
    void WorldToDevice(const GR_Vector2d& in, GR_Vector2d& out) const;
    double WorldToDevice(double length) const;
    void WorldToDevice(const GR_Box2d& in, GR_Box2d& out) const;
    // A 3-D point, depth kept in z.
    void WorldToDevice(const VS_Vector& in, VS_Vector& out) const;

    void DeviceToWorld(const UT_Point& in, GR_Point2d& out) const;
    void DeviceToWorld(const GR_Point2d& in, GR_Point2d& out) const;
    void DeviceToWorld(const GR_Vector2d& in, GR_Vector2d& out) const;
    double DeviceToWorld(double length) const;
    void DeviceToWorld(const GR_Box2d& in, GR_Box2d& out) const;
    void DeviceToWorld(const VS_Vector& in, VS_Vector& out) const;

    // Device points are taken back at the device depth of the model origin, so that under a perspective camera
    // they land on the drawing's plane.
    void DeviceToModel(const UT_Point& in, GR_Point2d& out) const;
    void DeviceToModel(const GR_Point2d& in, GR_Point2d& out) const;
    void DeviceToModel(const GR_Vector2d& in, GR_Vector2d& out) const;
    double DeviceToModel(double length) const;
    void DeviceToModel(const GR_Box2d& in, GR_Box2d& out) const;
    // A transform seen on the screen, as the same transform of model coordinates.
    void DeviceToModel(const GR_Matrix2x3& in, GR_Matrix2x3& out) const;

    void ModelToDevice(const GR_Point2d& in, GR_Point2d& out) const;
    void ModelToDevice(const GR_Point2d& in, UT_Point& out) const;
    void ModelToDevice(const GR_Vector2d& in, GR_Vector2d& out) const;
    double ModelToDevice(double length) const;
    void ModelToDevice(const GR_Box2d& in, GR_Box2d& out) const;

    // These apply the model matrix itself (the map ModelToDevice applies before world to device).
    void WorldToModel(const GR_Point2d& in, GR_Point2d& out) const;
    void WorldToModel(const GR_Vector2d& in, GR_Vector2d& out) const;
    void WorldToModel(const GR_Box2d& in, GR_Box2d& out) const;
    // model * in * model inverse.
    void WorldToModel(const VS_Matrix& in, VS_Matrix& out) const;
    // These apply the inverse of the model matrix.
    void ModelToWorld(const GR_Point2d& in, GR_Point2d& out) const;
    void ModelToWorld(const GR_Vector2d& in, GR_Vector2d& out) const;
    void ModelToWorld(const GR_Box2d& in, GR_Box2d& out) const;

    // Normalised device coordinates without the view's pan and zoom (its grabber matrix), and back. Without a view
    // the grabber counts as the identity.
    void DeviceToUnzoomedNormalizedDevice(const GR_Point2d& in, GR_Point2d& out) const;
    void DeviceToUnzoomedNormalizedDevice(const GR_Vector2d& in, GR_Vector2d& out) const;
    void UnzoomedNormalizedDeviceToDevice(const GR_Point2d& in, GR_Point2d& out) const;
    // The viewport only.
    void UnzoomedNormalizedDeviceToDevice(const GR_Vector2d& in, GR_Vector2d& out) const;

private:
    enum DirtyBit : uint8_t
    {
        kViewport = 0x01,
        kViewportInverse = 0x02,
        kModelInverse = 0x04,
        kWorldToDevice = 0x08,
        kDeviceToWorld = 0x10,
        kModelToDevice = 0x20,
        kDeviceToModel = 0x40,
        kDiscretizationScale = 0x80,
    };

    void MarkDirty(uint8_t bits) { m_dirty = static_cast<uint8_t>(m_dirty | bits); }
    bool TakeDirty(uint8_t bit) const;
    void SendMatricesToCanvas() const;

    void UpdateViewport() const;
    void UpdateViewportInverse() const;
    void UpdateWorldToDevice() const;
    void UpdateDeviceToWorld() const;
    void UpdateModelInverse() const;
    void UpdateModelToDevice() const;
    void UpdateDeviceToModel() const;

    // Device points into model space, at the depth of the model origin.
    GR_Point2d DevicePointToModel(const GR_Point2d& in) const;

    bool m_drawingMode = true;
    int32_t m_sceneDrawing = 0;
    int32_t m_pickingMode = NoPicking;
    mutable uint8_t m_dirty = 0xFF;
    UT_Point m_windowMin{-100, -100};
    UT_Point m_windowMax{100, 100};
    mutable VS_Matrix m_viewport;
    mutable VS_Matrix m_viewportInverse;
    VS_Matrix m_projection;
    VS_Matrix m_viewMatrix;
    VS_Matrix m_model;
    mutable VS_Matrix m_modelInverse;
    mutable VS_Matrix m_worldToDevice;
    mutable VS_Matrix m_deviceToWorld;
    mutable VS_Matrix m_modelToDevice;
    mutable VS_Matrix m_deviceToModel;
    VL_View* m_attachedView = nullptr;
    VS_Canvas* m_canvas = nullptr;
    GR_GraphicOpsColorTransform* m_colorTransform;
    const GR_PaletteResolver* m_palettes = nullptr;
    GR_RendererAdaptor* m_renderer;
    mutable double m_discretizationScale = 0.0;
    mutable VS_Vector m_modelOriginInDevice;
};
