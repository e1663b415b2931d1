#include "graphics/fill/GR_PaintOutlineContainment.h"

#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// About two curves a band, as many as a ray of the tallest outline a user draws meets a handful of.
constexpr std::size_t s_maxBands = 4096;

} // namespace

GR_PaintOutlineContainment::GR_PaintOutlineContainment(const GR_BezierPath2d& outline)
{
    if (outline.IsEmpty())
        return;
    m_box = outline.GetControlBox();
    const unsigned count = outline.GetNumBezier();
    m_curves.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
        GR_Bezier2d bezier = outline.GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed);
        Curve curve{bezier, bezier.GetPoint(0).x, bezier.GetPoint(0).x, bezier.GetPoint(0).y, bezier.GetPoint(0).y};
        for (unsigned i = 1; i <= bezier.GetDegree(); ++i) {
            const GR_Point2d& p = bezier.GetPoint(i);
            curve.lowX = std::min(curve.lowX, p.x);
            curve.highX = std::max(curve.highX, p.x);
            curve.lowY = std::min(curve.lowY, p.y);
            curve.highY = std::max(curve.highY, p.y);
        }
        m_curves.push_back(curve);
    }
    const std::size_t bands = std::clamp<std::size_t>(m_curves.size() / 2, 1, s_maxBands);
    m_bandsFrom = m_box.GetMin().y;
    const double height = m_box.GetMax().y - m_box.GetMin().y;
    m_bandHeight = height > 0.0 ? height / static_cast<double>(bands) : 1.0;
    // Counted, then laid out: one list for all the bands.
    m_firsts.assign(bands + 1, 0);
    for (const Curve& curve : m_curves)
        for (std::size_t b = BandOf(curve.lowY), last = BandOf(curve.highY); b <= last; ++b)
            ++m_firsts[b + 1];
    for (std::size_t b = 0; b < bands; ++b)
        m_firsts[b + 1] += m_firsts[b];
    m_members.resize(m_firsts[bands]);
    std::vector<uint32_t> next(m_firsts.begin(), m_firsts.end() - 1);
    for (uint32_t c = 0; c < m_curves.size(); ++c)
        for (std::size_t b = BandOf(m_curves[c].lowY), last = BandOf(m_curves[c].highY); b <= last; ++b)
            m_members[next[b]++] = c;
}

// Monotonic in y: a curve whose control points span a height is in the band of every point at that height.
std::size_t GR_PaintOutlineContainment::BandOf(double y) const
{
    const double at = std::floor((y - m_bandsFrom) / m_bandHeight);
    const std::size_t last = m_firsts.size() - 2;
    if (!(at > 0.0))
        return 0;
    return at >= static_cast<double>(last) ? last : static_cast<std::size_t>(at);
}

bool GR_PaintOutlineContainment::IsContaining(const GR_Point2d& point) const
{
    if (m_curves.empty() || !m_box.IsContaining(point))
        return false;
    // The ray of the whole count: to the right, certainly out of the box; each full crossing counts +-4.
    const double width = m_box.GetMax().x - m_box.GetMin().x;
    const GR_Segment2d ray(point, GR_Point2d(point.x + width + 1.0, point.y), GR_Constants::Closed,
                           GR_Constants::Closed);
    const double highX = point.x + width + 1.0;
    bool touched = false;
    double minT = std::numeric_limits<double>::max();
    int sum = 0;
    const std::size_t band = BandOf(point.y);
    for (uint32_t i = m_firsts[band]; i < m_firsts[band + 1]; ++i) {
        const Curve& curve = m_curves[m_members[i]];
        // The whole count passes over a curve whose control points all lie beyond one side of the ray.
        if (curve.highX < point.x || curve.lowX > highX || curve.highY < point.y || curve.lowY > point.y)
            continue;
        sum += curve.bezier.RecursiveCountDirectedIntersections(ray, touched, minT);
    }
    return sum != 0 && sum % 4 == 0;
}
