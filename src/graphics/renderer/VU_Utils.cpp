/*
 * Draws lines, ellipses, rectangles and markers through a canvas builder, and converts sizes and
 * boxes between pixels and world units. Markers of fixed screen size work by switching the model
 * matrix for a while: PixelSpace saves it, Enter makes coordinates mean pixels, the ordinary
 * circle or rectangle routine draws, and the destructor puts the matrix back. The size conversions
 * go the other way, shifting a point in device space and mapping it back to world. Colours given
 * as numbers pass through the context's ApplyColor first, and in a drawing-picking pass the shape
 * routines replace their colours.
 */
#include "graphics/renderer/VU_Utils.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/CDRect.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// In a drawing-picking pass every marker colour is the context's colour for id 0, which the picking transform turns
// into the colour of the object being drawn.
void UsePickColors(CGraphicOps& ops, VS_RGBA& fill, VS_RGBA& outline)
{
    if (ops.GetPickingMode() != CGraphicOps::DrawingPicking)
        return;
    // Both references are overwritten, so fill and outline become one pickable colour. DrawCircle
    // and DrawRectangle pass their own by-value copies, which leaves their callers' colours alone.
    fill = ops.ApplyColor(CM_ColorId_t(0));
    outline = fill;
}

// Scales the x-y part to the given length and drops z: (3, 4) at length 10 becomes (6, 8). A
// vector with no x-y extent gives zero instead of a division by zero.
VS_Vector Length2(const VS_Vector& v, float length)
{
    const float norm = std::hypot(v.x, v.y);
    return norm > 0.0f ? VS_Vector(v.x / norm * length, v.y / norm * length, 0.0f) : VS_Vector();
}

VS_Vector Add(const VS_Vector& a, const VS_Vector& b)
{
    return VS_Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}

VS_Vector Sub(const VS_Vector& a, const VS_Vector& b)
{
    return VS_Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Sets the context's model matrix to device to world (optionally turned first) for the scope, so that coordinates
// are pixels; the device position of the point is d.
class PixelSpace
{
public:
    PixelSpace(CGraphicOps& ops, const VS_Vector& point) : m_ops(ops), m_saved(ops.GetModelMatrix())
    {
        // The point is in model coordinates, so it must go through the model matrix as it was on
        // entry; this has to happen before Enter replaces that matrix.
        ops.WorldToDevice(m_saved.TransformVector(point), m_device);
    }
    void Enter(float angleDegrees)
    {
        VS_Matrix turn;
        if (angleDegrees != 0.0f) {
            const VS_Vector d(m_device.x, m_device.y, 0.0f);
            VS_Matrix rotate;
            rotate.RotateZMatrix(angleDegrees * static_cast<float>(std::numbers::pi) / 180.0f);
            // Factors apply from left to right: the marker's centre moves to the origin, is turned
            // there and moves back. Without the two shifts the marker would swing around the
            // device origin.
            turn = VS_Matrix::CreateTranslate(VS_Vector(-d.x, -d.y, 0.0f)) * rotate * VS_Matrix::CreateTranslate(d);
        }
        // The turn comes first, while coordinates are still pixels, and only then the step from
        // device to world.
        m_ops.SetModelMatrix(turn * m_ops.GetInvMatrix());
    }
    // Runs on every way out of the scope. Copying is disabled because each copy would restore the
    // matrix again at its own end.
    ~PixelSpace() { m_ops.SetModelMatrix(m_saved); }
    PixelSpace(const PixelSpace&) = delete;
    PixelSpace& operator=(const PixelSpace&) = delete;

    // A square in pixels centred on the device point: size 8 at (100, 50) gives (96, 46) to (104,
    // 54).
    CDRect Around(float size) const
    {
        const double half = size / 2.0;
        return CDRect(m_device.x - half, m_device.y - half, m_device.x + half, m_device.y + half);
    }

private:
    CGraphicOps& m_ops;
    VS_Matrix m_saved;
    VS_Vector m_device;
};

} // namespace

void VU_Utils::DrawLine(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const VS_Vector& from, const VS_Vector& to,
                        uint32_t color)
{
    builder->AddColor(ops.ApplyColor(color));
    builder->BeginPolyline();
    builder->AddVertice(from);
    builder->AddVertice(to);
    builder->EndObject();
}

void VU_Utils::DrawCircle(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const CDRect& rect, bool fill,
                          VS_RGBA fillColor, bool outline, VS_RGBA outlineColor, float z, int segments)
{
    if (!fill && !outline)
        return;
    UsePickColors(ops, fillColor, outlineColor);
    // A builder that knows contours gets the true ellipse, and the segment count plays no part;
    // the others get the polygon built further down.
    if (builder->SupportHighLevelContour()) {
        builder->SetLineWidth(1.0f);
        builder->AddEllipse(VS_Vector(static_cast<float>(rect.left), static_cast<float>(rect.top), z),
                            VS_Vector(static_cast<float>(rect.right), static_cast<float>(rect.bottom), z));
        if (fill)
            builder->SetFillColor(fillColor);
        if (outline)
            builder->SetStrokeColor(outlineColor);
        if (fill && outline)
            builder->FillAndStrokePath();
        else if (fill)
            builder->FillPath();
        else
            builder->StrokePath();
        return;
    }
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    // Takes the size without its sign, as the rectangle may have its top above or below its
    // bottom.
    const double rx = std::fabs((rect.right - rect.left) / 2.0);
    const double ry = std::fabs((rect.bottom - rect.top) / 2.0);
    std::vector<VS_Vector> rim;
    // The rim stops one step short of the full turn, so no point is doubled; the outline adds the
    // closing point itself. With no segments the rim stays empty and both parts below are skipped.
    for (int i = 0; i < segments; ++i) {
        const double u = i * 6.283184 / segments;
        rim.emplace_back(static_cast<float>(cx + rx * std::cos(u)), static_cast<float>(cy + ry * std::sin(u)), z);
    }
    if (fill && segments >= 3) {
        builder->AddColor(fillColor);
        builder->BeginTriangleList();
        // Splits the polygon into triangles that share rim[0]: 8 segments give 6 triangles, from
        // (0, 1, 2) to (0, 6, 7).
        for (int i = 1; i + 1 < segments; ++i) {
            builder->AddVertice(rim[0]);
            builder->AddVertice(rim[static_cast<size_t>(i)]);
            builder->AddVertice(rim[static_cast<size_t>(i + 1)]);
        }
        builder->EndObject();
    }
    if (outline && !rim.empty()) {
        builder->AddColor(outlineColor);
        builder->BeginPolyline();
        for (const VS_Vector& p : rim)
            builder->AddVertice(p);
        builder->AddVertice(rim[0]);
        builder->EndObject();
    }
}

void VU_Utils::DrawRectangle(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const CDRect& rect, bool fill,
                             VS_RGBA fillColor, bool outline, VS_RGBA outlineColor, float lineWidth)
{
    UsePickColors(ops, fillColor, outlineColor);
    const auto x0 = static_cast<float>(rect.left);
    const auto y0 = static_cast<float>(rect.top);
    const auto x1 = static_cast<float>(rect.right);
    const auto y1 = static_cast<float>(rect.bottom);
    if (fill) {
        builder->AddColor(fillColor);
        builder->SetLineWidth(lineWidth);
        builder->BeginTriangleFan();
        for (const VS_Vector& p :
             {VS_Vector(x0, y0, 0), VS_Vector(x1, y0, 0), VS_Vector(x1, y1, 0), VS_Vector(x0, y1, 0)})
            builder->AddVertice(p);
        builder->EndObject();
    }
    if (outline) {
        builder->AddColor(outlineColor);
        builder->BeginPolyline();
        // Five points for four sides, as the polyline needs its first corner again to close.
        for (const VS_Vector& p : {VS_Vector(x0, y0, 0), VS_Vector(x1, y0, 0), VS_Vector(x1, y1, 0),
                                   VS_Vector(x0, y1, 0), VS_Vector(x0, y0, 0)})
            builder->AddVertice(p);
        builder->EndObject();
    }
}

void VU_Utils::DrawFixedSizeFilledCircle(CGraphicOps& ops, const VS_Vector& point, VS_RGBA outlineColor,
                                         VS_RGBA fillColor, float diameter)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    // Must outlive the drawing call: its destructor restores the model matrix when the function
    // ends. The test for a builder comes first, so that without one the matrix is never touched.
    PixelSpace pixels(ops, point);
    pixels.Enter(0.0f);
    // The rectangle is in pixels, which holds only after Enter. Eight segments make an octagon
    // where the builder has no contours.
    DrawCircle(ops, builder, pixels.Around(diameter), true, fillColor, true, outlineColor, 0.0f, 8);
}

void VU_Utils::DrawFixedSizeFilledSquare(CGraphicOps& ops, const VS_Vector& point, float angle, VS_RGBA outlineColor,
                                         VS_RGBA fillColor, float side)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    PixelSpace pixels(ops, point);
    // The rectangle itself can only be upright, so the angle goes into the model matrix instead.
    pixels.Enter(angle);
    DrawRectangle(ops, builder, pixels.Around(side), true, fillColor, true, outlineColor, 1.0f);
}

void VU_Utils::ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, float dx, float dy, VS_Vector& out)
{
    VS_Vector device;
    // Finds the device position of a world point, then leaves the shift to the overload that takes
    // both.
    ops.WorldToDevice(point, device);
    ScreenSizeToWorld(ops, point, device, dx, dy, out);
}

void VU_Utils::ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, VS_Vector device, float dx, float dy,
                                 VS_Vector& out)
{
    // Shifts a by-value copy and keeps its depth, so the way back to world starts at the same
    // depth as the point.
    device.x += dx;
    device.y += dy;
    VS_Vector world;
    ops.DeviceToWorld(device, world);
    // The result is an offset from the point, not a position; the point must therefore be in world
    // coordinates and device be its image.
    out = Sub(world, point);
}

float VU_Utils::ScreenSizeToWorld(CGraphicOps& ops, float size)
{
    // Splits the size into equal x and y shifts along a diagonal, cut to whole pixels: size 10
    // gives 7 and 7, about 9.9 pixels long. A size below the square root of 2 gives no shift and
    // so a length of about 0.
    const auto k = static_cast<float>(static_cast<int>(size / std::sqrt(2.0f)));
    VS_Vector v;
    ScreenSizeToWorld(ops, VS_Vector(0.0f, 0.0f, 0.0f), k, k, v);
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void VU_Utils::DrawOriginMarkers(CGraphicOps& ops, uint32_t color)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    builder->AddColor(ops.ApplyColor(color));
    VS_Vector d;
    ops.WorldToDevice(VS_Vector(0.0f, 0.0f, 0.0f), d);
    const UT_Rect window = ops.GetWindowCoord();
    // Takes its ends by value in device coordinates, so they can be turned into world coordinates
    // in place before they are drawn.
    auto line = [&](VS_Vector a, VS_Vector b) {
        ops.DeviceToWorld(a, a);
        ops.DeviceToWorld(b, b);
        builder->BeginPolyline();
        builder->AddVertice(a);
        builder->AddVertice(b);
        builder->EndObject();
    };
    // One line across the window at the height of the world origin, then one down it at the
    // origin's x. Working in device space makes them span the window at any zoom, and both keep
    // the origin's depth.
    line(VS_Vector(static_cast<float>(window.topLeft.x), d.y, d.z),
         VS_Vector(static_cast<float>(window.bottomRight.x), d.y, d.z));
    line(VS_Vector(d.x, static_cast<float>(window.topLeft.y), d.z),
         VS_Vector(d.x, static_cast<float>(window.bottomRight.y), d.z));
}

void VU_Utils::SetBBoxFromPoint(const VS_Matrix& toWorld, const VS_Matrix& fromWorld, CGraphicOps& ops,
                                const VS_Vector& point, CDRect& rect, float halfSize)
{
    VS_Vector d0;
    VS_Vector dx;
    VS_Vector dy;
    // Projects the point and its neighbours one unit along x and y, to learn where the local axes
    // run on screen. Only their directions count, as Length2 then sets both to halfSize pixels.
    ops.WorldToDevice(toWorld.TransformVector(point), d0);
    ops.WorldToDevice(toWorld.TransformVector(Add(point, VS_Vector(1.0f, 0.0f, 0.0f))), dx);
    ops.WorldToDevice(toWorld.TransformVector(Add(point, VS_Vector(0.0f, 1.0f, 0.0f))), dy);
    const VS_Vector u = Length2(Sub(dx, d0), halfSize);
    const VS_Vector v = Length2(Sub(dy, d0), halfSize);
    VS_Vector a;
    VS_Vector b;
    // Opposite corners of the box: with the point at (100, 100), x running right, y running up the
    // screen and halfSize 5, they are (105, 95) and (95, 105) in pixels.
    ops.DeviceToWorld(Add(Add(d0, u), v), a);
    ops.DeviceToWorld(Sub(Sub(d0, u), v), b);
    a = fromWorld.TransformVector(a);
    b = fromWorld.TransformVector(b);
    // The corners are back in the point's own coordinates here. Left and bottom come from the
    // minus corner, right and top from the plus corner.
    rect.SetRect(b.x, a.y, a.x, b.y);
}

GR_Box2d VU_Utils::TransformBox(const GR_Box2d& box, const VS_Matrix& matrix, float& zOut, float z)
{
    GR_Box2d result;
    // An empty box stays empty, and zOut keeps whatever the caller had in it.
    if (box.IsEmpty())
        return result;
    const GR_Point2d& lo = box.GetMin();
    const GR_Point2d& hi = box.GetMax();
    bool first = true;
    // All four corners are needed because a rotation can make any of them the extreme: a 2 by 2
    // box around the origin turned by 45 degrees reaches about 1.41 each way.
    for (const GR_Point2d& corner : {lo, GR_Point2d(lo.x, hi.y), GR_Point2d(hi.x, lo.y), hi}) {
        const VS_Vector image =
            matrix.TransformVector(VS_Vector(static_cast<float>(corner.x), static_cast<float>(corner.y), z));
        // The reported depth is that of the minimum corner alone; under a tilting matrix the other
        // corners may lie at other depths.
        if (first)
            zOut = image.z;
        first = false;
        result.AddClosed(GR_Point2d(image.x, image.y));
    }
    return result;
}

GR_Box2d VU_Utils::TransformBox(const GR_Box2d& box, const VS_Matrix& matrix)
{
    // Receives the depth, which this overload drops; the box is taken to lie in the plane z = 0.
    float z = 0.0f;
    return TransformBox(box, matrix, z, 0.0f);
}
