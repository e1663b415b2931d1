/*
 * Turns circles, rings, discs and rectangles into vertices for a builder, as polylines, triangle
 * strips or fans. The circle shapes share CirclePoint, which places an angle in the plane given by
 * the axis; the plain outline takes its angles from a fixed table, the others from a RimAngles
 * computed for the call. Closed rims repeat their first point at the end, since the primitives do
 * not close themselves. The rectangle shapes are strips of offsets around a centre.
 */
#include "graphics/renderer/VU_Circle.h"

#include "graphics/canvas/VS_CanvasObjBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Points in a full turn of the outline table. Build strides through it in powers of two from 4 to
// 64, which divide it evenly, so the points stay equally spaced.
constexpr int kTableSize = 1024;

// The point at angle t (cos t, sin t given) of the circle around centre in the plane of the axis.
VS_Vector CirclePoint(const VS_Vector& c, const VS_Vector& a, double radius, double cosT, double sinT)
{
    // With axis (1, 0, 0) this leaves x at 0 and puts the cosine in y and the sine in z: a circle
    // in the y-z plane starting on +y.
    const double x = radius * (cosT * a.z + sinT * a.y);
    const double y = radius * (cosT * a.x + sinT * a.z);
    const double z = radius * (cosT * a.y + sinT * a.x);
    return VS_Vector(static_cast<float>(c.x + x), static_cast<float>(c.y + y), static_cast<float>(c.z + z));
}

// cos and sin of the 4 n angles j × pi / (2 n), walked as four quarters of n points.
struct RimAngles
{
    explicit RimAngles(int detail)
    {
        // Detail 3 gives 8 points per quarter, 32 in all, pi / 16 apart. A negative detail gives
        // none, and the loops below then never reach the division by n.
        const int n = detail < 0 ? 0 : 1 << std::min(detail, VU_Circle::s_maxQuarterDetail);
        for (int quarter = 0; quarter < 4; ++quarter) {
            for (int i = 0; i < n; ++i) {
                const double angle = (quarter * n + i) * std::numbers::pi / (2.0 * n);
                m_cos.push_back(std::cos(angle));
                m_sin.push_back(std::sin(angle));
            }
        }
    }
    std::vector<double> m_cos;
    std::vector<double> m_sin;
};

void AddRim(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
            const RimAngles& rim)
{
    for (size_t j = 0; j < rim.m_cos.size(); ++j)
        builder->AddVertice(CirclePoint(centre, axis, radius, rim.m_cos[j], rim.m_sin[j]));
    // Repeats the point of angle 0 with its exact cosine and sine, so that the rim closes without
    // a gap from rounding.
    builder->AddVertice(CirclePoint(centre, axis, radius, 1.0, 0.0));
}

} // namespace

void VU_Circle::Build(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                      int detail) const
{
    // Filled on the first call and shared by all later ones, whatever their detail, as the stride
    // alone sets the number of points.
    static const auto s_tables = [] {
        std::pair<std::vector<float>, std::vector<float>> tables;
        for (int i = 0; i < kTableSize; ++i) {
            tables.first.push_back(static_cast<float>(std::cos(i * 2.0 * std::numbers::pi / kTableSize)));
            tables.second.push_back(static_cast<float>(std::sin(i * 2.0 * std::numbers::pi / kTableSize)));
        }
        return tables;
    }();
    // Detail 8 takes every entry, 1024 points; detail 2 takes every 64th, 16 points.
    const int step = 1 << (8 - std::clamp(detail, 2, 8));
    builder->BeginPolyline();
    for (int index = 0; index < kTableSize; index += step)
        builder->AddVertice(CirclePoint(centre, axis, radius, s_tables.first[static_cast<size_t>(index)],
                                        s_tables.second[static_cast<size_t>(index)]));
    builder->AddVertice(CirclePoint(centre, axis, radius, s_tables.first[0], s_tables.second[0]));
    builder->EndObject();
}

void VU_Circle::BuildThick(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                           int detail, float width) const
{
    const float half = width / 2.0f;
    const RimAngles rim(detail);
    builder->BeginTriangleStrip();
    // Outer and inner points alternate, so each angle adds two triangles to the band: radius 10
    // and width 2 run between 11 and 9.
    for (size_t j = 0; j < rim.m_cos.size(); ++j) {
        builder->AddVertice(CirclePoint(centre, axis, radius + half, rim.m_cos[j], rim.m_sin[j]));
        builder->AddVertice(CirclePoint(centre, axis, radius - half, rim.m_cos[j], rim.m_sin[j]));
    }
    // The first pair again, to join the end of the band to its start.
    builder->AddVertice(CirclePoint(centre, axis, radius + half, 1.0, 0.0));
    builder->AddVertice(CirclePoint(centre, axis, radius - half, 1.0, 0.0));
    builder->EndObject();
}

void VU_Circle::BuildFilled(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                            int detail) const
{
    builder->BeginTriangleFan();
    // The centre must be the first vertex, as the fan's triangles all share it.
    builder->AddVertice(centre);
    AddRim(builder, centre, axis, radius, RimAngles(detail));
    builder->EndObject();
}

void VU_Circle::BuildFilledOutline(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis,
                                   float radius, int detail, VS_RGBA fill, VS_RGBA outline) const
{
    // A colour holds for the vertices that follow it, so each is set before its shape is begun;
    // the outline comes second, after the disc it borders.
    builder->AddColor(fill);
    BuildFilled(builder, centre, axis, radius, detail);
    builder->AddColor(outline);
    builder->BeginPolyline();
    AddRim(builder, centre, axis, radius, RimAngles(detail));
    builder->EndObject();
}

namespace {

// Emits the offsets in the order given as one strip at the centre's z; the order decides which
// triangles arise.
void CircleStrip(VS_CanvasObjBuilder* builder, const VS_Vector& c,
                 std::initializer_list<std::pair<float, float>> offsets)
{
    builder->BeginTriangleStrip();
    for (const auto& [dx, dy] : offsets)
        builder->AddVertice(VS_Vector(c.x + dx, c.y + dy, c.z));
    builder->EndObject();
}

} // namespace

void VU_Rectangle::BuildFilledBoxZ(VS_CanvasObjBuilder* builder, const VS_Vector& centre, float width,
                                   float height) const
{
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    // Zigzag order, bottom pair then top pair: the two triangles share the diagonal from (w, -h)
    // to (-w, h). Going round the corners instead would leave part of the box uncovered.
    CircleStrip(builder, centre, {{-w, -h}, {w, -h}, {-w, h}, {w, h}});
}

void VU_Rectangle::BuildThickZ(VS_CanvasObjBuilder* builder, const VS_Vector& centre, float width, float height,
                               float thickness) const
{
    const float a = width / 2.0f;
    const float b = height / 2.0f;
    const float t = thickness / 2.0f;
    // Half the thickness exceeds half a side, so the inner edges would cross. The box keeps the
    // frame's outer size: width 10, height 2 and thickness 4 give 14 by 6.
    if (t > b || t > a) {
        BuildFilledBoxZ(builder, centre, 2.0f * (a + t), 2.0f * (b + t));
        return;
    }
    const float ix = a - t;
    const float iy = b - t;
    const float ox = a + t;
    const float oy = b + t;
    // Inner and outer corners alternate once round the frame, and the first pair is repeated to
    // close it. Width 10, height 6 and thickness 2 put the inner corners at (±4, ±2) and the outer
    // ones at (±6, ±4).
    CircleStrip(builder, centre,
                {{-ix, -iy},
                 {-ox, -oy},
                 {ix, -iy},
                 {ox, -oy},
                 {ix, iy},
                 {ox, oy},
                 {-ix, iy},
                 {-ox, oy},
                 {-ix, -iy},
                 {-ox, -oy}});
}
