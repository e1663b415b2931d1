/*
 * Answers questions about a box: whether it holds a point or another box, how far a point lies
 * from it, and how it converts to other rectangle types. The containment tests honour open and
 * closed sides; distances, clamping and conversions use the corners alone, so a point on an open
 * side is outside yet at distance 0. GetGapTo does the per-axis work for both distance methods,
 * which test for an empty box first because it does not.
 */
#include "graphics/vector/GR_Box2d.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/vector/GR_IntegerCoord.h"
#include "graphics/vector/GR_Rect2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <algorithm>
#include <cmath>

bool GR_Box2d::IsContaining(const GR_Point2d& p) const
{
    if (m_empty)
        return false;
    if (m_minXClosed ? p.x < m_min.x : p.x <= m_min.x)
        return false;
    if (m_minYClosed ? p.y < m_min.y : p.y <= m_min.y)
        return false;
    if (m_maxXClosed ? p.x > m_max.x : p.x >= m_max.x)
        return false;
    if (m_maxYClosed ? p.y > m_max.y : p.y >= m_max.y)
        return false;
    return true;
}

bool GR_Box2d::IsContaining(const GR_Box2d& b) const
{
    // An empty box neither contains a box nor lies in one. The comparisons below are negated so
    // that a NaN coordinate gives false.
    if (m_empty || b.m_empty)
        return false;
    // A closed side of b against an open side of this box must stay strictly inside.
    if ((b.m_minXClosed && !m_minXClosed) ? !(b.m_min.x > m_min.x) : !(b.m_min.x >= m_min.x))
        return false;
    if ((b.m_minYClosed && !m_minYClosed) ? !(b.m_min.y > m_min.y) : !(b.m_min.y >= m_min.y))
        return false;
    if ((b.m_maxXClosed && !m_maxXClosed) ? !(b.m_max.x < m_max.x) : !(b.m_max.x <= m_max.x))
        return false;
    if ((b.m_maxYClosed && !m_maxYClosed) ? !(b.m_max.y < m_max.y) : !(b.m_max.y <= m_max.y))
        return false;
    return true;
}

double GR_Box2d::GetDistanceSq(const GR_Point2d& p) const
{
    if (m_empty)
        return 0.0;
    const GR_Vector2d gap = GetGapTo(p);
    return gap.x * gap.x + gap.y * gap.y;
}

double GR_Box2d::GetDistance(const GR_Point2d& p) const
{
    if (m_empty)
        return 0.0;
    const GR_Vector2d gap = GetGapTo(p);
    // Beside the box only one gap counts and needs no root.
    if (gap.x == 0.0)
        return gap.y;
    if (gap.y == 0.0)
        return gap.x;
    return std::sqrt(gap.x * gap.x + gap.y * gap.y);
}

GR_Vector2d GR_Box2d::GetGapTo(const GR_Point2d& p) const
{
    GR_Vector2d gap;
    if (p.x < m_min.x)
        gap.x = m_min.x - p.x;
    else if (p.x > m_max.x)
        gap.x = p.x - m_max.x;
    if (p.y < m_min.y)
        gap.y = m_min.y - p.y;
    else if (p.y > m_max.y)
        gap.y = p.y - m_max.y;
    return gap;
}

GR_Point2d GR_Box2d::GetCenter() const
{
    return GR_Point2d((m_min.x + m_max.x) * 0.5, (m_min.y + m_max.y) * 0.5);
}

GR_Point2d GR_Box2d::GetClip(const GR_Point2d& p) const
{
    // Without this test a cleared box would clamp every point to the origin.
    if (m_empty)
        return p;
    return GR_Point2d(std::clamp(p.x, m_min.x, m_max.x), std::clamp(p.y, m_min.y, m_max.y));
}

GR_Rect2d GR_Box2d::GetRect() const
{
    // Rounds to the nearest float, so a side can move slightly inwards or outwards.
    const auto narrow = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return GR_Rect2d(GR_Point2d(narrow(m_min.x), narrow(m_min.y)), GR_Point2d(narrow(m_max.x), narrow(m_max.y)));
}

UT_Rect GR_Box2d::GetIntegerRect() const
{
    // Within the 32-bit range, rounding outwards keeps the whole box covered: sides at -0.25 and
    // 2.1 become -1 and 3.
    return UT_Rect(GR_IntegerCoord::Floor(m_min.x), GR_IntegerCoord::Floor(m_min.y), GR_IntegerCoord::Ceil(m_max.x),
                   GR_IntegerCoord::Ceil(m_max.y));
}
