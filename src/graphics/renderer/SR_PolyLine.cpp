/*
 * Turns a stroke's points into one clockwise polygon for each segment that may touch the picture,
 * and unites their coverage in a mask line. Prepare skips segments outside the picture padded by
 * the half-width, has SegmentPolygon outline the rest with caps and joins, and keeps those that
 * reach a row. CalcCoverage reads the kept polygons, so it needs a Prepare first and adds nothing
 * after UnPrepare. Points belong before Prepare, because the outline at a bend depends on the
 * point that follows it.
 */
#include "graphics/renderer/SR_PolyLine.h"

#include <algorithm>
#include <cmath>

namespace {

// Half a turn as the generator has always cut it; a hair short of pi keeps the last step before the far end.
constexpr float kHalfTurn = 3.1415925f;
constexpr float kMostSteps = 4096.0f;

float Dot(const SR_Vector& a, const SR_Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

SR_Vector Negated(const SR_Vector& v)
{
    return SR_Vector{-v.x, -v.y};
}

void AddOffset(SR_Polygon& polygon, const SR_Point& p, const SR_Vector& v, float sign)
{
    polygon.Add(p.x + sign * v.x, p.y + sign * v.y);
}

// halfWidth x (-d.y, d.x) for the direction d of p -> q: below a segment that runs right on the screen.
SR_Vector Normal(const SR_Point& p, const SR_Point& q, float halfWidth)
{
    SR_Vector d{q.x - p.x, q.y - p.y};
    d.Normalize();
    return SR_Vector{-d.y * halfWidth, d.x * halfWidth};
}

bool InBox(const SR_Point& p, float height, float width, float margin)
{
    return p.x >= -margin && p.x <= width + margin && p.y >= -margin && p.y <= height + margin;
}

} // namespace

SR_HemicycleGenerator::SR_HemicycleGenerator(float radius) : m_radius(radius)
{
    // Caps wider than any picture need no finer cut; the bound keeps a wild width from costing millions of points.
    m_steps = radius >= 1.0f ? int32_t(std::min(radius, kMostSteps)) : 0;
    // A radius below 1, or NaN, gets a single step with an exact quarter turn, so a cap still has
    // one point at its tip.
    if (m_steps < 1) {
        m_steps = 1;
        m_cos = 0.0f;
        m_sin = 1.0f;
    } else {
        // A radius of 3.7 gives 3 steps and turns of about 45 degrees, hence three points between
        // the ends of a half circle.
        const float angle = kHalfTurn / float(m_steps + 1);
        m_cos = std::cos(angle);
        m_sin = std::sin(angle);
    }
}

void SR_HemicycleGenerator::FillCircleSection(const SR_Point& centre, const SR_Vector& from, const SR_Vector& to,
                                              SR_Polygon& polygon) const
{
    // Up to half a turn, the dot product with `from` falls as v turns away, so v is still short of
    // `to` while it exceeds this limit. Equal vectors add no points, as at a straight join. The
    // end points themselves are left to the caller.
    const float limit = Dot(from, to);
    SR_Vector v = Turn(from);
    for (int i = 1; i <= m_steps && Dot(from, v) > limit; ++i) {
        polygon.Add(centre.x + v.x, centre.y + v.y);
        v = Turn(v);
    }
}

bool SR_TurnRight(const SR_Point& a, const SR_Point& b, const SR_Point& c)
{
    // A vertical a -> b has no slope, so c is compared by x alone. Otherwise yc is the height of
    // the line at c.x: with y down, (0, 0) -> (4, 0) -> (6, -2) gives yc = 0 and true, since c
    // lies above.
    if (a.x == b.x)
        return a.y <= b.y ? b.x < c.x : c.x < b.x;
    const float yc = a.y + (b.y - a.y) / (b.x - a.x) * (c.x - a.x);
    return b.x <= a.x ? yc < c.y : c.y < yc;
}

bool SR_SegmentIntersectBBox(const SR_Point& p, const SR_Point& q, float height, float width, float margin)
{
    const float left = -margin;
    const float right = width + margin;
    const float top = -margin;
    const float bottom = height + margin;
    if ((p.x < left && q.x < left) || (p.x > right && q.x > right) || (p.y < top && q.y < top) ||
        (p.y > bottom && q.y > bottom))
        return false;
    if (p.x == q.x || p.y == q.y)
        return true;
    // Testing the infinite line is enough: if both ends lay before its entry into the box, they
    // would share an outer side and have been rejected above.
    const float m = (p.y - q.y) / (p.x - q.x);
    const float b = p.y - m * p.x;
    auto yInside = [&](float y) { return top < y && y < bottom; };
    auto xInside = [&](float x) { return left <= x && x <= right; };
    return yInside(m * left + b) || yInside(m * right + b) || xInside((top - b) / m) || xInside((bottom - b) / m);
}

SR_PolyLine::SR_PolyLine(float halfWidth, SR_Shader* shader) : SR_ShadedObject(shader), m_halfWidth(halfWidth) {}

SR_PolyLine::~SR_PolyLine() = default;

void SR_PolyLine::Add(const SR_Point& p)
{
    SetVerticalLimits(p.y - m_halfWidth);
    SetVerticalLimits(p.y + m_halfWidth);
    m_points.push_back(p);
}

bool SR_PolyLine::Prepare(int height, int width, const SR_Options& options)
{
    m_polygons.clear();
    if (GetYMin() >= height || GetYMax() < 0)
        return false;
    const SR_HemicycleGenerator generator(m_halfWidth);
    const float h = float(height);
    const float w = float(width);
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty stroke.
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const SR_Point& p = m_points[i];
        const SR_Point& q = m_points[i + 1];
        if (!InBox(p, h, w, m_halfWidth) && !InBox(q, h, w, m_halfWidth) &&
            !SR_SegmentIntersectBBox(p, q, h, w, m_halfWidth))
            continue;
        std::unique_ptr<SR_Polygon> polygon = SegmentPolygon(i, generator);
        if (polygon->Prepare(height, width, options))
            m_polygons.push_back(std::move(polygon));
    }
    return !m_polygons.empty();
}

std::unique_ptr<SR_Polygon> SR_PolyLine::SegmentPolygon(size_t i, const SR_HemicycleGenerator& generator) const
{
    const SR_Point& p = m_points[i];
    const SR_Point& q = m_points[i + 1];
    const SR_Vector n = Normal(p, q, m_halfWidth);
    auto polygon = std::make_unique<SR_Polygon>(false, nullptr);
    // Room for two arcs of at most GetSteps() points and the straight corners, which number five
    // at most.
    polygon->Reserve(size_t(2 * generator.GetSteps() + 6));
    // Later segments get no cap here, as the join of the segment before already rounds their
    // start.
    if (i == 0)
        generator.FillCircleSection(p, n, Negated(n), *polygon);
    AddOffset(*polygon, p, n, -1.0f);
    AddOffset(*polygon, q, n, -1.0f);
    if (i + 2 < m_points.size()) {
        const SR_Point& r = m_points[i + 2];
        const SR_Vector next = Normal(q, r, m_halfWidth);
        // The join's arc goes on the outer side of the bend.
        if (SR_TurnRight(p, q, r)) {
            AddOffset(*polygon, q, next, 1.0f);
            generator.FillCircleSection(q, next, n, *polygon);
        } else {
            generator.FillCircleSection(q, Negated(n), Negated(next), *polygon);
            AddOffset(*polygon, q, next, -1.0f);
        }
    } else {
        generator.FillCircleSection(q, Negated(n), n, *polygon);
    }
    AddOffset(*polygon, q, n, 1.0f);
    AddOffset(*polygon, p, n, 1.0f);
    return polygon;
}

void SR_PolyLine::UnPrepare()
{
    m_polygons.clear();
}

void SR_PolyLine::CalcCoverage(SR_MaskLine& line, SR_Sampling* sampling) const
{
    const int row = line.GetRow();
    for (const std::unique_ptr<SR_Polygon>& polygon : m_polygons) {
        if (polygon->Contains(row))
            polygon->Shade(line, sampling);
    }
}
