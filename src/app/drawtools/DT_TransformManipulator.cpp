/*
 * Shows a colour's frame as draggable handles and turns a drag into a new matrix, leaving m_matrix
 * itself alone. Draw places the handles, each tagged with its id in a picking pass, while
 * IsOverManipulator finds an id by distance from a device point. MoveManipulator passes such an
 * id, with the drag's start and end in model space, to the subclass's ComputeMove. The radial
 * class reuses the texture's handles and drag rules and adds a circle. Handle positions are
 * written out in both Draw and IsOverManipulator, so the two must change together.
 */
#include "app/drawtools/DT_TransformManipulator.h"

#include "foundation/input/PL_Keyboard.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/VS_Vector.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr VS_RGBA kFrameColor{64, 128, 255, 255};
constexpr VS_RGBA kFrameFill{255, 255, 255, 255};
// kFrameColor as the line helper takes it: 0x00BBGGRR.
constexpr uint32_t kFrameLineColor = 0x00FF8040u;
constexpr double kFrameReach = 15.0;
// 4 (sqrt 2 - 1) / 3: the handle length of a cubic quarter circle.
constexpr double kFrameKappa = 0.5522847498308;

VS_Vector FrameVertex(const GR_Point2d& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

UT_Point FrameDevice(const CGraphicOps& ops, const GR_Point2d& p)
{
    UT_Point device;
    ops.ModelToDevice(p, device);
    return device;
}

double FrameAngle(const GR_Vector2d& v)
{
    return (v.x == 0.0 && v.y == 0.0) ? 0.0 : std::atan2(v.y, v.x);
}

// The move of a handle, or the frame as it was when the result would be singular.
GR_Matrix2x3 FrameRegular(const GR_Matrix2x3& result, const GR_Matrix2x3& before)
{
    return result.Determinant() == 0.0 ? before : result;
}

// The matrix works on row vectors: the first two rows are the images of the unit axes, the third
// is the translation, and products apply from left to right.
GR_Vector2d FrameXAxis(const GR_Matrix2x3& m)
{
    return GR_Vector2d(m.m00, m.m01);
}

GR_Vector2d FrameYAxis(const GR_Matrix2x3& m)
{
    return GR_Vector2d(m.m10, m.m11);
}

GR_Point2d FrameOrigin(const GR_Matrix2x3& m)
{
    return GR_Point2d(m.m20, m.m21);
}

// How far along the axis the projection of the point lies, in axis lengths; 0 for a zero axis.
double FrameProjection(const GR_Point2d& to, const GR_Point2d& origin, const GR_Vector2d& axis)
{
    const double length = Dot(axis, axis);
    return length == 0.0 ? 0.0 : Dot(to - origin, axis) / length;
}

} // namespace

DT_TransformManipulator::~DT_TransformManipulator() = default;

bool Sg_CloseToPoint(const UT_Point& a, const UT_Point& b)
{
    return std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3;
}

GR_Point2d Sg_CalculateAddedDeltaPoint(const GR_Point2d& a, const GR_Point2d& b, const CGraphicOps& ops)
{
    GR_Point2d da;
    GR_Point2d db;
    ops.ModelToDevice(a, da);
    ops.ModelToDevice(b, db);
    // Measured in device space, so the gap looks the same at any zoom. For w = (30, 40) the length
    // is 50, the factor 65 / 50 = 1.3, and the result lies (39, 52) from a, 65 units away.
    GR_Vector2d w = db - da;
    const double length = Length(w);
    if (length == 0.0)
        return a;
    w *= (length + kFrameReach) / length;
    GR_Point2d model;
    ops.DeviceToModel(da + w, model);
    return model;
}

GR_Matrix2x3 DT_TransformManipulator::MoveManipulator(const Pickable& pickable, const GR_Point2d& from,
                                                      const GR_Point2d& to) const
{
    return MoveManipulator(pickable, from, to, PL_Keyboard::Flags(true).IsShiftPressed());
}

// Every ComputeMove result passes through FrameRegular here, so the subclasses may return a flat
// frame. Dragging a texture's handle 3 onto the origin, for example, gives a zero x axis and
// determinant 0, and m_matrix comes back.
GR_Matrix2x3 DT_TransformManipulator::MoveManipulator(const Pickable& pickable, const GR_Point2d& from,
                                                      const GR_Point2d& to, bool shift) const
{
    return FrameRegular(ComputeMove(pickable.m_id, from, to, shift), m_matrix);
}

GR_Matrix2x3 DT_TransformManipulator::RotateAbout(const GR_Point2d& centre, const GR_Point2d& from,
                                                  const GR_Point2d& to, bool shift) const
{
    // The difference may be a full turn off when the drag crosses the cut of atan2: from 170 to
    // -170 degrees gives -340, the same rotation as 20. Snapping survives this because 15 divides
    // 360: -340 rounds to -345, which turns like 15.
    double delta = FrameAngle(to - centre) - FrameAngle(from - centre);
    if (shift) {
        const double step = 15.0 * std::numbers::pi / 180.0;
        delta = std::floor(delta / step + 0.5) * step;
    }
    const GR_Vector2d offset = centre - GR_Point2d(0.0, 0.0);
    // The frame's own map comes first, then centre to the origin, the turn, and back. Multiplied
    // in front of m_matrix, the turn would act in frame units and distort a frame that is not
    // square.
    return m_matrix * GR_Matrix2x3::CreateTranslate(-offset) * GR_Matrix2x3::CreateRotate(delta) *
           GR_Matrix2x3::CreateTranslate(offset);
}

double DT_TransformManipulator::GetAngleInDegreeForManipulator(Id id, const CGraphicOps& ops) const
{
    GR_Vector2d frame;
    switch (id) {
    case 3:
        frame = GR_Vector2d(1.0, 0.0);
        break;
    case 4:
        frame = GR_Vector2d(0.0, 1.0);
        break;
    case 5:
        frame = GR_Vector2d(1.0, 1.0);
        break;
    default:
        return -0.0;
    }
    GR_Vector2d device;
    ops.ModelToDevice(m_matrix.Transform(frame), device);
    if (device.x == 0.0 && device.y == 0.0)
        return -0.0;
    // The sign is flipped, so a device direction of (1, 1) gives -45. A direction of (1, 0) gives
    // -0.0, so the result alone cannot tell a rightward axis from a handle without a direction.
    return -std::atan2(device.y, device.x) * 180.0 / std::numbers::pi;
}

void DT_TransformManipulator::DrawControlPoint(CGraphicOps& ops, bool square, const GR_Point2d& point, Id id)
{
    const bool picking = ops.GetPickingMode() == CGraphicOps::DrawingPicking;
    const float size = picking ? 7.0f : 6.0f;
    GR_PickingColorTransform* transform = picking ? ops.GetPickingTransform() : nullptr;
    // Filled exactly when transform is set, so the dereference at the end is valid. The marker
    // must be drawn between the two calls to be tied to its id.
    std::optional<GR_PickingColorTransform::Context> pickable;
    if (transform)
        pickable = transform->BeginPickableObj(new GR_AnchorData<Pickable>(Pickable{id}));
    if (square)
        VU_Utils::DrawFixedSizeFilledSquare(ops, FrameVertex(point), 0.0f, kFrameColor, kFrameFill, size);
    else
        VU_Utils::DrawFixedSizeFilledCircle(ops, FrameVertex(point), kFrameColor, kFrameFill, size);
    if (transform)
        transform->EndPickableObj(*pickable);
}

void DT_TransformManipulator::DrawLines(CGraphicOps& ops, const GR_Point2d* ends, int segments)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    // A picking pass gets no lines, so they can neither cover a handle nor be taken for one.
    if (!builder || ops.GetPickingMode() == CGraphicOps::DrawingPicking)
        return;
    for (int i = 0; i < segments; ++i)
        VU_Utils::DrawLine(ops, builder, FrameVertex(ends[2 * i]), FrameVertex(ends[2 * i + 1]), kFrameLineColor);
}

// --- Linear gradient ---------------------------------------------------------------------------------------------

void DT_LinearGradientManipulator::Draw(CGraphicOps& ops)
{
    const GR_Matrix2x3& m = m_matrix;
    const GR_Point2d d = m.Transform(GR_Point2d(0.5, 0.0));
    const GR_Point2d f = m.Transform(GR_Point2d(1.0, 0.0));
    const GR_Point2d h = Sg_CalculateAddedDeltaPoint(d, f, ops);
    const GR_Point2d lines[] = {m.Transform(GR_Point2d(0.0, 0.5)), m.Transform(GR_Point2d(0.0, -0.5)),
                                m.Transform(GR_Point2d(0.0, 0.0)), h,
                                m.Transform(GR_Point2d(1.0, 0.5)), m.Transform(GR_Point2d(1.0, -0.5))};
    DrawLines(ops, lines, 3);
    DrawControlPoint(ops, false, d, 1);
    DrawControlPoint(ops, true, f, 3);
    DrawControlPoint(ops, false, h, 2);
}

DT_TransformManipulator::Id DT_LinearGradientManipulator::IsOverManipulator(const UT_Point& point,
                                                                            const CGraphicOps& ops) const
{
    const GR_Point2d d = m_matrix.Transform(GR_Point2d(0.5, 0.0));
    const GR_Point2d f = m_matrix.Transform(GR_Point2d(1.0, 0.0));
    // The reverse of the order in Draw, so where handles overlap the one drawn last, on top, is
    // found first.
    const std::pair<GR_Point2d, Id> handles[] = {{Sg_CalculateAddedDeltaPoint(d, f, ops), 2}, {f, 3}, {d, 1}};
    for (const auto& [at, id] : handles)
        if (Sg_CloseToPoint(point, FrameDevice(ops, at)))
            return id;
    return 0;
}

GR_Matrix2x3 DT_LinearGradientManipulator::ComputeMove(Id id, const GR_Point2d& from, const GR_Point2d& to,
                                                       bool shift) const
{
    GR_Matrix2x3 result = m_matrix;
    switch (id) {
    case 1:
        result.Translate(to - from);
        break;
    case 2:
        // Turns about the middle of the axis, where handle 1 sits, so that point stays put; the
        // texture frame turns about its origin instead.
        result = RotateAbout(m_matrix.Transform(GR_Point2d(0.5, 0.0)), from, to, shift);
        break;
    case 3: {
        // Only the part of the drag along the axis counts, and y is rebuilt perpendicular to the
        // new x with equal length, dropping any earlier shear. With axis (10, 0), origin (0, 0)
        // and to = (15, 4) the projection is 150 / 100 = 1.5, giving x = (15, 0) and y = (0, 15).
        const GR_Vector2d axis = FrameXAxis(m_matrix);
        const GR_Point2d origin = FrameOrigin(m_matrix);
        const GR_Vector2d x = Dot(axis, axis) == 0.0 ? axis : FrameProjection(to, origin, axis) * axis;
        result = GR_Matrix2x3(x, GR_Vector2d(-x.y, x.x), origin);
        break;
    }
    default:
        break;
    }
    return result;
}

// --- Texture -----------------------------------------------------------------------------------------------------

void DT_TextureManipulator::Draw(CGraphicOps& ops)
{
    const GR_Matrix2x3& m = m_matrix;
    const GR_Point2d p = m.Transform(GR_Point2d(0.0, 1.0));
    const GR_Point2d o = m.Transform(GR_Point2d(0.0, 0.0));
    const GR_Point2d k = m.Transform(GR_Point2d(1.0, 1.0));
    const GR_Point2d s = m.Transform(GR_Point2d(1.0, 0.0));
    const GR_Point2d h = Sg_CalculateAddedDeltaPoint(o, s, ops);
    // The segment through s runs on to h, which joins the rotate handle to the frame.
    const GR_Point2d lines[] = {p, o, p, k, o, h, k, s};
    DrawLines(ops, lines, 4);
    DrawControlPoint(ops, true, p, 4);
    DrawControlPoint(ops, false, o, 1);
    DrawControlPoint(ops, true, m.Transform(GR_Point2d(0.5, 1.0)), 6);
    DrawControlPoint(ops, true, k, 5);
    DrawControlPoint(ops, true, m.Transform(GR_Point2d(1.0, 0.5)), 7);
    DrawControlPoint(ops, true, s, 3);
    DrawControlPoint(ops, false, h, 2);
}

DT_TransformManipulator::Id DT_TextureManipulator::IsOverManipulator(const UT_Point& point,
                                                                     const CGraphicOps& ops) const
{
    const GR_Matrix2x3& m = m_matrix;
    const GR_Point2d o = m.Transform(GR_Point2d(0.0, 0.0));
    const GR_Point2d s = m.Transform(GR_Point2d(1.0, 0.0));
    const std::pair<GR_Point2d, Id> handles[] = {
        {Sg_CalculateAddedDeltaPoint(o, s, ops), 2}, {s, 3},
        {m.Transform(GR_Point2d(1.0, 0.5)), 7},      {m.Transform(GR_Point2d(1.0, 1.0)), 5},
        {m.Transform(GR_Point2d(0.5, 1.0)), 6},      {o, 1},
        {m.Transform(GR_Point2d(0.0, 1.0)), 4}};
    for (const auto& [at, id] : handles)
        if (Sg_CloseToPoint(point, FrameDevice(ops, at)))
            return id;
    return 0;
}

GR_Matrix2x3 DT_TextureManipulator::ComputeMove(Id id, const GR_Point2d& from, const GR_Point2d& to, bool shift) const
{
    const GR_Matrix2x3& m = m_matrix;
    const GR_Vector2d x = FrameXAxis(m);
    const GR_Vector2d y = FrameYAxis(m);
    const GR_Point2d o = FrameOrigin(m);
    GR_Matrix2x3 inverse;
    const bool invertible = inverse.MatrixInverse(m);
    // The drag's end in frame units, where the far corner is (1, 1). Only cases 5 to 7 read q, and
    // each keeps m when the inversion failed.
    const GR_Point2d q = inverse.Transform(to);
    switch (id) {
    case 1: {
        GR_Matrix2x3 result = m;
        result.Translate(to - from);
        return result;
    }
    case 2:
        return RotateAbout(o, from, to, shift);
    case 3:
        // Motion across the axis has no effect; passing the origin makes the factor negative,
        // which mirrors the frame.
        return GR_Matrix2x3(FrameProjection(to, o, x) * x, y, o);
    case 4:
        return GR_Matrix2x3(x, FrameProjection(to, o, y) * y, o);
    case 5: {
        if (!invertible)
            return m;
        // With q = (2, 0.5) the axes scale by 2 and 0.5; with Shift both take the larger, 2, which
        // keeps the frame's proportions.
        const double sx = shift ? std::max(q.x, q.y) : q.x;
        const double sy = shift ? std::max(q.x, q.y) : q.y;
        return GR_Matrix2x3(sx * x, sy * y, o);
    }
    case 6:
        // Solves o + 0.5 x + y' = to for the new y axis, so the edge's middle lands on the drag's
        // end: q = (0.8, 1) gives y' = 0.3 x + y, a pure shear. Case 7 does the same with the axes
        // exchanged.
        return invertible ? GR_Matrix2x3(x, m.Transform(GR_Point2d(q.x - 0.5, q.y)) - o, o) : m;
    case 7:
        return invertible ? GR_Matrix2x3(m.Transform(GR_Point2d(q.x, q.y - 0.5)) - o, y, o) : m;
    default:
        return m;
    }
}

// --- Radial gradient ---------------------------------------------------------------------------------------------

void DT_RadialGradientManipulator::Draw(CGraphicOps& ops)
{
    if (ops.GetPickingMode() != CGraphicOps::DrawingPicking) {
        const GR_Point2d quarter[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        GR_BezierPath2d circle;
        circle.Append(m_matrix.Transform(quarter[0]), true);
        for (int i = 0; i < 4; ++i) {
            const GR_Point2d& a = quarter[i];
            const GR_Point2d& b = quarter[i + 1];
            // The tangent at a point of the unit circle, clockwise, is (y, -x).
            circle.Append(m_matrix.Transform(a + kFrameKappa * GR_Vector2d(a.y, -a.x)), false);
            // The first quarter, (0, 1) to (1, 0), gets controls at about (0.552, 1) and (1,
            // 0.552). The matrix is affine, so mapping the control points maps the whole curve,
            // and an uneven frame shows an ellipse.
            circle.Append(m_matrix.Transform(b - kFrameKappa * GR_Vector2d(b.y, -b.x)), false);
            circle.Append(m_matrix.Transform(b), true);
        }
        GR_LayerRenderer renderer;
        renderer.DrawBezierPath(ops, circle, kFrameColor, false, 0.0f, 1.0f);
    }
    // Drawn last, so that the handles lie over the circle.
    DT_TextureManipulator::Draw(ops);
}
