/*
 * Collects a stroke point by point in model space and draws it as a band whose width follows the
 * pen pressure. Each pressure sample is stored against the path length so far, so a width can be
 * looked up by distance along the stroke, also on a flattened curve. DrawLastSegment adds the
 * newest piece, Draw rebuilds the whole stroke, and both leave the shape to DrawOneSegment.
 * Fitting and smoothing leave m_pathLength unchanged.
 */
#include "app/drawtools/DT_FreehandRecorder.h"

#include "app/drawtools/DT_Util.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kCircleSteps = 28;
constexpr unsigned kMaxPathPoints = GR_BezierPath2d::s_maxPoints + 1;
constexpr double kDeviceSlack = 2.0;

double Distance(const GR_Point2d& a, const GR_Point2d& b)
{
    const GR_Vector2d d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

VS_Vector At0(const GR_Point2d& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

void AddFanPoint(VS_CanvasObjBuilder* builder, const GR_Point2d& centre, double radius, const GR_Vector2d& direction)
{
    builder->AddVertice(At0(centre + radius * direction));
}

// Whether the walk from direction `from` to direction `to` (counter-clockwise) passes `direction`, `to` included.
bool Crosses(const GR_Vector2d& from, const GR_Vector2d& direction, const GR_Vector2d& to)
{
    // A zero cross product also occurs for opposite directions, which the dot product keeps out:
    // to = (1, 0) and direction = (-1, 0) give cross 0 but dot -1.
    if (Cross(direction, to) == 0.0 && Dot(direction, to) > 0.0)
        return true;
    return GR_Vector2d::VectorInBetweenAngle()(from, direction, to);
}

} // namespace

void DT_FreehandRecorder::AddPoint(const CGraphicOps& ops, const UT_Point& point)
{
    GR_Point2d model;
    ops.DeviceToModel(point, model);
    const unsigned count = m_path.GetNumPoints();
    if (count > 0 && m_path.GetPoint(count - 1) == model)
        return;
    if (count >= kMaxPathPoints)
        return;
    // Append keeps every point on-curve, turning a step-based path into an explicit one first.
    m_path.Append(model, true);
    // count is the number before the append, so index count is the new point.
    if (count + 1 < 2)
        m_pathLength = 0.0;
    else
        m_pathLength += Distance(m_path.GetPoint(count - 1), m_path.GetPoint(count));
}

void DT_FreehandRecorder::AddPoint(const CGraphicOps& ops, const UT_Point& point, float pressure)
{
    AddPoint(ops, point);
    // The sample is appended even when the point was skipped as a repeat or for lack of room; it
    // then gets the unchanged path length.
    m_pressureMap.Append(pressure, static_cast<float>(m_pathLength));
}

void DT_FreehandRecorder::SetLineWidth(int minimum, int maximum)
{
    m_minWidth = minimum;
    m_maxWidth = maximum;
}

// Interpolates linearly without clamping: widths 2 to 10 at pressure 0.25 give 2 + 0.25 * 8 = 4.
// DrawOneSegment takes the result as a radius.
double DT_FreehandRecorder::WidthAt(float pressure) const
{
    return m_minWidth + pressure * static_cast<double>(m_maxWidth - m_minWidth);
}

void DT_FreehandRecorder::Draw(CGraphicOps& ops) const
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const unsigned count = m_path.GetNumPoints();
    if (!builder || count == 0)
        return;

    std::vector<GR_Point2d> points;
    if (count == 1 || count == m_path.GetNumBoundaries()) {
        points.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            points.push_back(m_path.GetPoint(i));
    } else {
        // The fitted curves, flattened finely enough for the current zoom.
        const GR_BezierPathDiscretizer discretizer(ops.ModelToDevice(1.0), nullptr);
        discretizer.Discretize(m_path, points);
        if (points.empty())
            return;
    }

    int hint = 0;
    double position = 0.0;
    double width = WidthAt(m_pressureMap.GetPressureAt(0.0f, hint));
    if (points.size() == 1) {
        DrawOneSegment(builder, points[0], points[0], width, width);
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Length is summed again along the points actually drawn. For (0, 0), (3, 4), (3, 10) the
        // pressures are read at 0, 5 and 11. Each end width starts the next segment, so the joints
        // match.
        position += Distance(points[i - 1], points[i]);
        const double next = WidthAt(m_pressureMap.GetPressureAt(static_cast<float>(position), hint));
        DrawOneSegment(builder, points[i - 1], points[i], width, next);
        width = next;
    }
}

void DT_FreehandRecorder::DrawLastSegment(CGraphicOps& ops)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const unsigned count = m_path.GetNumPoints();
    if (!builder || count == 0)
        return;
    const GR_Point2d last = m_path.GetPoint(count - 1);
    const GR_Point2d previous = count > 1 ? m_path.GetPoint(count - 2) : last;
    // A path of length 11 whose last segment is 6 long is looked up at 11 and 5. This needs
    // m_pathLength to match m_path, as it does while AddPoint alone builds the path.
    const double lastWidth = WidthAt(m_pressureMap.GetPressureAt(static_cast<float>(m_pathLength)));
    const double previousWidth =
        WidthAt(m_pressureMap.GetPressureAt(static_cast<float>(m_pathLength - Distance(previous, last))));
    DrawOneSegment(builder, previous, last, previousWidth, lastWidth);
}

// Fills the convex hull of the two circles. Because it is convex, a fan from its first boundary
// vertex covers it wherever the walk begins.
void DT_FreehandRecorder::DrawOneSegment(VS_CanvasObjBuilder* builder, const GR_Point2d& from, const GR_Point2d& to,
                                         double radiusFrom, double radiusTo)
{
    static std::array<GR_Vector2d, kCircleSteps> circle;
    static bool bInit = false;
    if (!bInit) {
        for (int i = 0; i < kCircleSteps; ++i) {
            const double angle = i * 2.0 * std::numbers::pi / kCircleSteps;
            circle[static_cast<std::size_t>(i)] = GR_Vector2d(std::cos(angle), std::sin(angle));
        }
        bInit = true;
    }

    const double distance = Distance(from, to);
    builder->BeginTriangleFan();
    // One circle holds the other here, so the larger disc is the whole hull. The test also
    // protects the root below: radii 5 and 2 at distance 2 would give g = -1.5 and a negative 1 -
    // g * g.
    if (distance == 0.0 || distance <= std::abs(radiusFrom - radiusTo)) {
        const bool fromIsLarger = radiusFrom > radiusTo;
        const GR_Point2d& centre = fromIsLarger ? from : to;
        const double radius = fromIsLarger ? radiusFrom : radiusTo;
        for (const GR_Vector2d& direction : circle)
            AddFanPoint(builder, centre, radius, direction);
    } else {
        // The hull's boundary, counter-clockwise: the arc of `to` from the right tangent t2 round to the left
        // tangent t1, the left tangent back to `from`, the arc of `from` round to t2, the right tangent forward.
        const GR_Vector2d u = (1.0 / distance) * (to - from);
        const GR_Vector2d n(-u.y, u.x);
        // Makes t1 and t2 unit normals of the outer tangents. Radii 1 and 4 at distance 5 along x
        // give g = 0.6, h = 0.8, t1 = (-0.6, 0.8) and t2 = (-0.6, -0.8): both lean back, so the
        // larger circle gets the longer arc.
        const double g = (radiusTo - radiusFrom) / distance;
        const double h = std::sqrt(1.0 - g * g);
        const GR_Vector2d t1 = h * n - g * u;
        const GR_Vector2d t2 = -h * n - g * u;
        const GR_Vector2d::VectorInBetweenAngle inBetween;
        const auto emitRightTangent = [&] {
            AddFanPoint(builder, from, radiusFrom, t2);
            AddFanPoint(builder, to, radiusTo, t2);
        };
        const auto emitLeftTangent = [&] {
            AddFanPoint(builder, to, radiusTo, t1);
            AddFanPoint(builder, from, radiusFrom, t1);
        };
        for (std::size_t i = 0; i < circle.size(); ++i) {
            // For i = 0 this wraps to the last entry, so a tangent between the last and first
            // directions is not missed.
            const GR_Vector2d& previous = circle[(i + circle.size() - 1) % circle.size()];
            const GR_Vector2d& direction = circle[i];
            const bool crossesRight = Crosses(previous, t2, direction);
            const bool crossesLeft = Crosses(previous, t1, direction);
            // Both tangents within one step of the table: the narrower arc lies between them.
            if (crossesRight && crossesLeft && inBetween(previous, t1, t2)) {
                // The outline leaves the arc of `to` and returns to it within this step, so the
                // left tangent comes first; the usual order would make the outline cross itself.
                emitLeftTangent();
                emitRightTangent();
            } else {
                if (crossesRight)
                    emitRightTangent();
                if (crossesLeft)
                    emitLeftTangent();
            }
            if (inBetween(t2, direction, t1))
                AddFanPoint(builder, to, radiusTo, direction);
            else
                AddFanPoint(builder, from, radiusFrom, direction);
        }
    }
    builder->EndObject();

    // Even at zero width, where the hull has no area, this line still marks the segment.
    builder->SetLineWidth(1.0f);
    builder->BeginLineList();
    builder->AddVertice(At0(from));
    builder->AddVertice(At0(to));
    builder->EndObject();
}

void DT_FreehandRecorder::FitBezierPath(const CGraphicOps& ops, double tolerance)
{
    if (m_path.GetNumBoundaries() < 2)
        return;
    DT_Util::FitGesturePath(ops, tolerance, m_path);
}

void DT_FreehandRecorder::SmoothPressureMap(int passes, int halfWidth)
{
    m_pressureMap.Smooth(passes, halfWidth);
}

UT_Rect DT_FreehandRecorder::GetDeviceBBox(const CGraphicOps& ops) const
{
    GR_Box2d box;
    for (unsigned i = 0; i < m_path.GetNumPoints(); ++i) {
        GR_Point2d device;
        ops.ModelToDevice(m_path.GetPoint(i), device);
        // Control points count too: a Bezier curve stays within their hull, so the box holds the
        // curve as well.
        box.AddClosed(device);
    }
    // The full maximum width is the margin because widths are drawn as radii. If 10 model units
    // map to 20 device units, the box grows by 22 on each side, enough for pressures up to 1.
    const double margin = ops.ModelToDevice(static_cast<double>(m_maxWidth)) + kDeviceSlack;
    if (!box.IsEmpty() && margin > 0.0)
        box.Inflate(margin);
    return box.GetIntegerRect();
}
