/*
 * Maps points, directions, lengths, boxes and matrices between model, world, device and normalised
 * spaces, and turns palette colours into drawable ones. Matrices multiply left to right in the
 * order they are applied: model, view, projection, viewport. Setters store a matrix, mark the
 * products that depend on it as stale and pass it to the attached canvas. The const conversions
 * rebuild stale products on demand, each update first refreshing those it is built from. A new
 * cached product therefore needs its own dirty bit, set by every setter it depends on.
 */
#include "graphics/context/CGraphicOps.h"

#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_NullRendererAdaptor.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cmath>
#include <limits>

namespace {

// sqrt(1/2) in single precision: the diagonal unit direction whose image measures lengths.
constexpr float kHalfSqrt2f = 0.70710677f;
constexpr double kHalfSqrt2 = 0.70710678118654752440;
// Reached at a model-to-device scale of 3.2, because GetDiscretizationScale multiplies by 1.25.
constexpr double kMaxDiscretizationScale = 4.0;

GR_NullRendererAdaptor& NullRenderer()
{
    static GR_NullRendererAdaptor s_renderer;
    return s_renderer;
}

// The inverse of m, or the identity when m has none: conversions back from the device then stay finite instead of
// reading whatever an earlier matrix left behind.
VS_Matrix InverseOrIdentity(const VS_Matrix& m)
{
    VS_Matrix inverse;
    if (!inverse.MatrixInverse(m))
        inverse.IdentityMatrix();
    return inverse;
}

// Coordinates are narrowed to float for the matrix, so the result has single precision although
// the point holds doubles. The depth of the image is dropped.
GR_Point2d MapPoint(const VS_Matrix& m, const GR_Point2d& p, float z = 0.0f)
{
    const VS_Vector image = m.TransformVector(VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), z));
    return GR_Point2d(image.x, image.y);
}

GR_Vector2d MapDirection(const VS_Matrix& m, const GR_Vector2d& v)
{
    const VS_Vector image =
        m.TransformFloatingVector(VS_Vector(static_cast<float>(v.x), static_cast<float>(v.y), 0.0f));
    return GR_Vector2d(image.x, image.y);
}

// Scales by the image of a unit diagonal, one factor for all directions. With scales of 2 along x
// and 4 along y the image is about (1.41, 2.83), the factor about 3.16, and a length of 10 becomes
// about 31.6. A negative length stays negative.
double MapLength(const VS_Matrix& m, double length)
{
    const VS_Vector image = m.TransformFloatingVector(VS_Vector(kHalfSqrt2f, kHalfSqrt2f, 0.0f));
    return length * std::hypot(static_cast<double>(image.x), static_cast<double>(image.y));
}

// floor(v + 0.5), held inside the range of a pixel coordinate; a NaN gives 0.
int32_t ToPixel(double v)
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    const double rounded = std::floor(v + 0.5);
    // Only a NaN differs from itself. This and the two range tests come before the cast, because
    // converting a NaN or an out-of-range double to an integer is undefined; infinities end at the
    // limits.
    if (!(rounded == rounded))
        return 0;
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

bool IsFinitePoint(const GR_Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The closed box of the images of the four corners. The empty flag of the input is not consulted. Corners without a
// finite image (a perspective divide by zero) are left out, so that no NaN reaches a box; when none is left the
// result is empty.
template <class MapCorner> GR_Box2d MapBox(const GR_Box2d& in, MapCorner mapCorner)
{
    const GR_Point2d& lo = in.GetMin();
    const GR_Point2d& hi = in.GetMax();
    // All four corners are needed once there is a rotation. Turning the unit square by 45 degrees
    // sends (0, 0) and (1, 1) to the same x, so those two alone would give a box without width.
    const GR_Point2d corners[4] = {lo, GR_Point2d(hi.x, lo.y), hi, GR_Point2d(lo.x, hi.y)};
    GR_Box2d out;
    for (const GR_Point2d& corner : corners) {
        const GR_Point2d image = mapCorner(corner);
        if (IsFinitePoint(image))
            out.AddClosed(image);
    }
    return out;
}

} // namespace

// Both pointers start on usable defaults, the identity colour transform and the null renderer, so
// later code calls through them directly.
CGraphicOps::CGraphicOps(GR_RendererAdaptor* renderer)
    : m_colorTransform(&GR_GraphicNormalColorTransform::GetIdentity()),
      m_renderer(renderer ? renderer : &NullRenderer())
{
}

void CGraphicOps::SetWindowCoord(const UT_Rect& window)
{
    m_windowMin = window.topLeft;
    m_windowMax = window.bottomRight;
    // Everything built with the viewport becomes stale; the model inverse depends on the model
    // matrix alone. The canvas is not told, as it receives only the view, projection and model
    // matrices.
    MarkDirty(static_cast<uint8_t>(0xFF & ~kModelInverse));
}

void CGraphicOps::SetProjectionMatrix(const VS_Matrix& projection)
{
    m_projection = projection;
    // The viewport, its inverse and the model inverse do not contain the projection and stay
    // valid.
    MarkDirty(kWorldToDevice | kDeviceToWorld | kModelToDevice | kDeviceToModel | kDiscretizationScale);
    if (m_canvas)
        m_canvas->SetProjectionMatrix(m_viewMatrix * m_projection);
}

void CGraphicOps::SetViewMatrix(const VS_Matrix& view)
{
    m_viewMatrix = view;
    MarkDirty(kWorldToDevice | kDeviceToWorld | kModelToDevice | kDeviceToModel | kDiscretizationScale);
    // The canvas takes view and projection as one matrix, so a change to either sends the whole
    // product again.
    if (m_canvas)
        m_canvas->SetProjectionMatrix(m_viewMatrix * m_projection);
}

void CGraphicOps::SetModelMatrix(const VS_Matrix& model)
{
    m_model = model;
    // World-to-device and its inverse do not contain the model matrix, so changing the model for
    // each object keeps them.
    MarkDirty(kModelInverse | kModelToDevice | kDeviceToModel | kDiscretizationScale);
    if (m_canvas)
        m_canvas->SetModelMatrix(m_model);
}

void CGraphicOps::TransformModel(const GR_Matrix2x3& transform)
{
    // The new transform goes on the left and so acts before the present model. With a model that
    // moves x by 10 and a transform that doubles, 1 becomes 2 and then 12, not 22. Going through
    // SetModelMatrix also marks the products and informs the canvas.
    SetModelMatrix(ToCanvasMatrix(transform) * m_model);
}

// Returns a reference to the cached matrix, whose contents change when it is rebuilt after a
// setter; copy it to keep a value across such a change.
const VS_Matrix& CGraphicOps::GetMatrix() const
{
    UpdateWorldToDevice();
    return m_worldToDevice;
}

const VS_Matrix& CGraphicOps::GetInvMatrix() const
{
    UpdateDeviceToWorld();
    return m_deviceToWorld;
}

// Returns the canvas it replaces so that the caller can put it back. The renderer is told of a
// null canvas as well.
VS_Canvas* CGraphicOps::SetVisualCanvas(VS_Canvas* canvas)
{
    VS_Canvas* const previous = m_canvas;
    m_canvas = canvas;
    m_renderer->Attach(canvas);
    // Setters reach only the canvas attached at the time, so a newly attached one has to be given
    // the current matrices here.
    if (m_canvas) {
        UpdateModelToDevice();
        SendMatricesToCanvas();
    }
    return previous;
}

// Requires an attached canvas; the pointer is not checked here.
void CGraphicOps::SendMatricesToCanvas() const
{
    m_canvas->SetProjectionMatrix(m_viewMatrix * m_projection);
    m_canvas->SetModelMatrix(m_model);
}

int CGraphicOps::CurrentViewType() const
{
    return m_attachedView ? m_attachedView->GetViewType() : VL_View::NoView;
}

// Returns the former resolver, possibly null, so that a caller can attach palettes for a while and
// then restore it.
const GR_PaletteResolver* CGraphicOps::AttachPalettes(const GR_PaletteResolver* palettes)
{
    const GR_PaletteResolver* const previous = m_palettes;
    m_palettes = palettes;
    return previous;
}

GR_GraphicOpsColorTransform* CGraphicOps::SetColorTransform(GR_GraphicOpsColorTransform* transform)
{
    GR_GraphicOpsColorTransform* const previous = m_colorTransform;
    // Null selects the identity transform, which lets ApplyColor use the pointer unchecked. The
    // returned pointer can be passed back later to restore the earlier transform.
    m_colorTransform = transform ? transform : &GR_GraphicNormalColorTransform::GetIdentity();
    return previous;
}

// Null whenever the current transform is not a picking one.
GR_PickingColorTransform* CGraphicOps::GetPickingTransform() const
{
    return dynamic_cast<GR_PickingColorTransform*>(m_colorTransform);
}

UT_Hook<GR_RendererAdaptor*>& CGraphicOps::DefaultRendererHook()
{
    // Starts out holding the null renderer, so the hook has a usable value before anyone sets
    // another.
    static UT_Hook<GR_RendererAdaptor*> s_hook(&NullRenderer());
    return s_hook;
}

// Measures how much a unit diagonal grows from model to device and adds a quarter: a scale of 2
// gives 2.5, while a scale of 10 would give 12.5 and is held at 4. The result is kept until a
// matrix or the window changes.
double CGraphicOps::GetDiscretizationScale() const
{
    if (TakeDirty(kDiscretizationScale)) {
        UpdateModelToDevice();
        const GR_Vector2d image = MapDirection(m_modelToDevice, GR_Vector2d(kHalfSqrt2, kHalfSqrt2));
        const double scale = 1.25 * std::hypot(image.x, image.y);
        // A NaN (a perspective divide by zero) samples as finely as the cap allows rather than not at all.
        m_discretizationScale =
            (scale >= kMaxDiscretizationScale || !(scale == scale)) ? kMaxDiscretizationScale : scale;
    }
    return m_discretizationScale;
}

const CM_BaseColorObj* CGraphicOps::GetColor(const CM_ColorId_t& id) const
{
    if (!m_palettes)
        return nullptr;
    if (const CM_BaseColorObj* color = m_palettes->FindColor(id))
        return color;
    // An id that no palette holds falls back to the built-in colour; the result is null only
    // without palettes or when they lack that colour too.
    return m_palettes->FindColor(CM_ColorId_t(-1));
}

VS_RGBA CGraphicOps::ApplyColor(const CM_ColorId_t& id) const
{
    return m_colorTransform->GetColor(GetColor(id));
}

VS_RGBA CGraphicOps::ApplyColor(uint32_t value) const
{
    // While picking, a plain colour value must not reach the output, so the transform is asked
    // about a null colour object instead. The cast selects the overload for colour objects.
    if (m_pickingMode != NoPicking)
        return m_colorTransform->GetColor(static_cast<const CM_BaseColorObj*>(nullptr));
    // Keeps the low 24 bits, so 0xFF102030 is passed on as 0x102030; the cast to int selects the
    // overload for plain values.
    return m_colorTransform->GetColor(static_cast<int>(value & 0x00FFFFFFu));
}

// --- products

bool CGraphicOps::TakeDirty(uint8_t bit) const
{
    // Tests and clears one bit, so a caller that gets true must rebuild that product at once. As
    // this happens inside const methods, even conversions on one shared object write to it.
    if (!(m_dirty & bit))
        return false;
    m_dirty = static_cast<uint8_t>(m_dirty & ~bit);
    return true;
}

// The window in pixels; a zero extent counts as one pixel so that the inverse stays finite.
void CGraphicOps::UpdateViewport() const
{
    if (!TakeDirty(kViewport))
        return;
    // Converted to double before subtracting, so that a very wide window cannot overflow the
    // integer coordinates.
    double w = static_cast<double>(m_windowMax.x) - m_windowMin.x;
    double h = static_cast<double>(m_windowMax.y) - m_windowMin.y;
    w = (w == 0.0) ? 1.0 : w;
    h = (h == 0.0) ? 1.0 : h;
    const double cx = m_windowMin.x + w / 2.0;
    const double cy = m_windowMin.y + h / 2.0;
    m_viewport.IdentityMatrix();
    // The negative y scale turns the upward axis of normalised space into the downward one of the
    // window. For a window from (0, 0) to (800, 600), (-1, 1) lands on (0, 0) and (1, -1) on (800,
    // 600).
    m_viewport.Scale(static_cast<float>(w / 2.0), static_cast<float>(-h / 2.0), 1.0f);
    m_viewport.Translate(VS_Vector(static_cast<float>(cx), static_cast<float>(cy), 0.0f));
}

// Written out directly instead of inverting m_viewport, with the same extents and the steps undone
// in reverse order. In an 800 by 600 window (800, 600) is first moved to (400, 300) and then
// scaled to (1, -1). Any change to UpdateViewport has to be mirrored here.
void CGraphicOps::UpdateViewportInverse() const
{
    if (!TakeDirty(kViewportInverse))
        return;
    double w = static_cast<double>(m_windowMax.x) - m_windowMin.x;
    double h = static_cast<double>(m_windowMax.y) - m_windowMin.y;
    w = (w == 0.0) ? 1.0 : w;
    h = (h == 0.0) ? 1.0 : h;
    const double cx = m_windowMin.x + w / 2.0;
    const double cy = m_windowMin.y + h / 2.0;
    m_viewportInverse.IdentityMatrix();
    m_viewportInverse.Translate(VS_Vector(static_cast<float>(-cx), static_cast<float>(-cy), 0.0f));
    m_viewportInverse.Scale(static_cast<float>(2.0 / w), static_cast<float>(-2.0 / h), 1.0f);
}

void CGraphicOps::UpdateWorldToDevice() const
{
    if (!(m_dirty & kWorldToDevice))
        return;
    // The viewport has its own dirty bit and may be stale too, so it is refreshed before it is
    // multiplied in.
    UpdateViewport();
    TakeDirty(kWorldToDevice);
    m_worldToDevice = (m_viewMatrix * m_projection) * m_viewport;
}

void CGraphicOps::UpdateDeviceToWorld() const
{
    if (!(m_dirty & kDeviceToWorld))
        return;
    UpdateViewportInverse();
    TakeDirty(kDeviceToWorld);
    // The inverse of a product takes the inverses in the opposite order: viewport, projection,
    // view. Each is inverted on its own, so a singular projection is replaced by the identity
    // without losing the view.
    m_deviceToWorld = m_viewportInverse * (InverseOrIdentity(m_projection) * InverseOrIdentity(m_viewMatrix));
}

// Depends only on the model matrix. A model without an inverse, such as one scaled to zero, gives
// the identity here.
void CGraphicOps::UpdateModelInverse() const
{
    if (TakeDirty(kModelInverse))
        m_modelInverse = InverseOrIdentity(m_model);
}

void CGraphicOps::UpdateModelToDevice() const
{
    if (!(m_dirty & kModelToDevice))
        return;
    UpdateWorldToDevice();
    TakeDirty(kModelToDevice);
    m_modelToDevice = m_model * m_worldToDevice;
    // Kept for its depth, which DevicePointToModel uses to place a flat device point in space.
    m_modelOriginInDevice = m_modelToDevice.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f));
}

void CGraphicOps::UpdateDeviceToModel() const
{
    // Runs before the test below because callers also read m_modelToDevice and
    // m_modelOriginInDevice and rely on this call to refresh them.
    UpdateModelToDevice();
    if (!(m_dirty & kDeviceToModel))
        return;
    UpdateDeviceToWorld();
    UpdateModelInverse();
    TakeDirty(kDeviceToModel);
    // Undoes model-to-device from the device end: first back to world, then through the inverse of
    // the model.
    m_deviceToModel = m_deviceToWorld * m_modelInverse;
}

// A device point has no depth of its own, so it gets the depth at which the model origin appears.
// Under a perspective projection the depth affects x and y of the result, and a fixed 0 would miss
// the plane of the model origin.
GR_Point2d CGraphicOps::DevicePointToModel(const GR_Point2d& in) const
{
    UpdateDeviceToModel();
    // The origin's depth is NaN when the model origin itself has no image; depth 0 is then the only sane plane.
    const float depth = std::isfinite(m_modelOriginInDevice.z) ? m_modelOriginInDevice.z : 0.0f;
    return MapPoint(m_deviceToModel, in, depth);
}

// --- world and device

void CGraphicOps::WorldToDevice(const GR_Point2d& in, GR_Point2d& out) const
{
    out = MapPoint(GetMatrix(), in);
}

void CGraphicOps::WorldToDevice(const GR_Point2d& in, UT_Point& out) const
{
    const GR_Point2d image = MapPoint(GetMatrix(), in);
    out = UT_Point(ToPixel(image.x), ToPixel(image.y));
}

void CGraphicOps::WorldToDevice(const UT_Point& in, UT_Point& out) const
{
    WorldToDevice(GR_Point2d(in.x, in.y), out);
}

void CGraphicOps::WorldToDevice(const GR_Vector2d& in, GR_Vector2d& out) const
{
    out = MapDirection(GetMatrix(), in);
}

double CGraphicOps::WorldToDevice(double length) const
{
    // Gives one average-like factor for all directions, so under unequal scales it is not the
    // exact length of a particular segment.
    return MapLength(GetMatrix(), length);
}

void CGraphicOps::WorldToDevice(const GR_Box2d& in, GR_Box2d& out) const
{
    // Fetched once for all four corners; nothing in the mapping can make it stale.
    const VS_Matrix& m = GetMatrix();
    out = MapBox(in, [&m](const GR_Point2d& p) { return MapPoint(m, p); });
}

void CGraphicOps::WorldToDevice(const VS_Vector& in, VS_Vector& out) const
{
    out = GetMatrix().TransformVector(in);
}

void CGraphicOps::DeviceToWorld(const UT_Point& in, GR_Point2d& out) const
{
    DeviceToWorld(GR_Point2d(in.x, in.y), out);
}

void CGraphicOps::DeviceToWorld(const GR_Point2d& in, GR_Point2d& out) const
{
    // The point is taken at device depth 0, unlike in the conversions to model space, which use
    // the depth of the model origin.
    out = MapPoint(GetInvMatrix(), in);
}

void CGraphicOps::DeviceToWorld(const GR_Vector2d& in, GR_Vector2d& out) const
{
    out = MapDirection(GetInvMatrix(), in);
}

double CGraphicOps::DeviceToWorld(double length) const
{
    return MapLength(GetInvMatrix(), length);
}

void CGraphicOps::DeviceToWorld(const GR_Box2d& in, GR_Box2d& out) const
{
    const VS_Matrix& m = GetInvMatrix();
    out = MapBox(in, [&m](const GR_Point2d& p) { return MapPoint(m, p); });
}

void CGraphicOps::DeviceToWorld(const VS_Vector& in, VS_Vector& out) const
{
    out = GetInvMatrix().TransformVector(in);
}

// --- device and model

void CGraphicOps::DeviceToModel(const UT_Point& in, GR_Point2d& out) const
{
    out = DevicePointToModel(GR_Point2d(in.x, in.y));
}

void CGraphicOps::DeviceToModel(const GR_Point2d& in, GR_Point2d& out) const
{
    out = DevicePointToModel(in);
}

void CGraphicOps::DeviceToModel(const GR_Vector2d& in, GR_Vector2d& out) const
{
    UpdateDeviceToModel();
    out = MapDirection(m_deviceToModel, in);
}

double CGraphicOps::DeviceToModel(double length) const
{
    UpdateDeviceToModel();
    return MapLength(m_deviceToModel, length);
}

void CGraphicOps::DeviceToModel(const GR_Box2d& in, GR_Box2d& out) const
{
    // Each corner goes through DevicePointToModel to get the same depth as a single point. The
    // update checks repeat for every corner but cost little once the products are fresh.
    out = MapBox(in, [this](const GR_Point2d& p) { return DevicePointToModel(p); });
}

void CGraphicOps::DeviceToModel(const GR_Matrix2x3& in, GR_Matrix2x3& out) const
{
    // Refreshed first, so that the answer never depends on which conversion ran before.
    UpdateDeviceToModel();
    // Re-expresses a transform given in device space for use in model space: go to the device,
    // apply it, come back. With a model-to-device scale of 2, a device shift of 10 takes x from 1
    // to 2 to 12 and back to 6, which is a model shift of 5.
    const VS_Matrix product = m_modelToDevice * ToCanvasMatrix(in) * m_deviceToModel;
    // Picks the x and y parts of the two axis rows and of the translation row; depth and
    // perspective terms have no place in a 2x3 matrix and are dropped.
    out = GR_Matrix2x3(GR_Vector2d(product[0], product[1]), GR_Vector2d(product[4], product[5]),
                       GR_Point2d(product[12], product[13]));
}

void CGraphicOps::ModelToDevice(const GR_Point2d& in, GR_Point2d& out) const
{
    UpdateModelToDevice();
    out = MapPoint(m_modelToDevice, in);
}

void CGraphicOps::ModelToDevice(const GR_Point2d& in, UT_Point& out) const
{
    GR_Point2d image;
    // Maps in double form first and rounds only the final position, so no rounding error is scaled
    // up by the matrix.
    ModelToDevice(in, image);
    out = UT_Point(ToPixel(image.x), ToPixel(image.y));
}

void CGraphicOps::ModelToDevice(const GR_Vector2d& in, GR_Vector2d& out) const
{
    UpdateModelToDevice();
    out = MapDirection(m_modelToDevice, in);
}

double CGraphicOps::ModelToDevice(double length) const
{
    UpdateModelToDevice();
    return MapLength(m_modelToDevice, length);
}

void CGraphicOps::ModelToDevice(const GR_Box2d& in, GR_Box2d& out) const
{
    UpdateModelToDevice();
    const VS_Matrix& m = m_modelToDevice;
    out = MapBox(in, [&m](const GR_Point2d& p) { return MapPoint(m, p); });
}

// --- world and model

void CGraphicOps::WorldToModel(const GR_Point2d& in, GR_Point2d& out) const
{
    out = MapPoint(m_model, in);
}

void CGraphicOps::WorldToModel(const GR_Vector2d& in, GR_Vector2d& out) const
{
    out = MapDirection(m_model, in);
}

void CGraphicOps::WorldToModel(const GR_Box2d& in, GR_Box2d& out) const
{
    const VS_Matrix& m = m_model;
    out = MapBox(in, [&m](const GR_Point2d& p) { return MapPoint(m, p); });
}

void CGraphicOps::WorldToModel(const VS_Matrix& in, VS_Matrix& out) const
{
    UpdateModelInverse();
    // The same sandwich as for device matrices, but with the model matrix and its inverse, and the
    // full matrix is kept.
    out = m_model * in * m_modelInverse;
}

void CGraphicOps::ModelToWorld(const GR_Point2d& in, GR_Point2d& out) const
{
    UpdateModelInverse();
    out = MapPoint(m_modelInverse, in);
}

void CGraphicOps::ModelToWorld(const GR_Vector2d& in, GR_Vector2d& out) const
{
    UpdateModelInverse();
    out = MapDirection(m_modelInverse, in);
}

void CGraphicOps::ModelToWorld(const GR_Box2d& in, GR_Box2d& out) const
{
    UpdateModelInverse();
    const VS_Matrix& m = m_modelInverse;
    out = MapBox(in, [&m](const GR_Point2d& p) { return MapPoint(m, p); });
}

// --- unzoomed normalised device

void CGraphicOps::DeviceToUnzoomedNormalizedDevice(const GR_Point2d& in, GR_Point2d& out) const
{
    UpdateViewportInverse();
    const VS_Matrix grabber = m_attachedView ? m_attachedView->GetGrabberMatrix() : VS_Matrix();
    // Undoes the window mapping first and the view's grabber matrix second; the model, view and
    // projection matrices play no part.
    out = MapPoint(InverseOrIdentity(grabber), MapPoint(m_viewportInverse, in));
}

void CGraphicOps::DeviceToUnzoomedNormalizedDevice(const GR_Vector2d& in, GR_Vector2d& out) const
{
    UpdateViewportInverse();
    const VS_Matrix grabber = m_attachedView ? m_attachedView->GetGrabberMatrix() : VS_Matrix();
    out = MapDirection(InverseOrIdentity(grabber), MapDirection(m_viewportInverse, in));
}

void CGraphicOps::UnzoomedNormalizedDeviceToDevice(const GR_Point2d& in, GR_Point2d& out) const
{
    UpdateViewport();
    const VS_Matrix grabber = m_attachedView ? m_attachedView->GetGrabberMatrix() : VS_Matrix();
    // Runs the steps of the opposite conversion backwards: the grabber matrix first, then the
    // viewport.
    out = MapPoint(m_viewport, MapPoint(grabber, in));
}

void CGraphicOps::UnzoomedNormalizedDeviceToDevice(const GR_Vector2d& in, GR_Vector2d& out) const
{
    UpdateViewport();
    out = MapDirection(m_viewport, in);
}
