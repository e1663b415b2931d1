/*
 * Intersects pairs of segments and stores points. The intersection functions share the terms from
 * TermsOf: m_D is 0 for parallel segments, and otherwise m_tn and m_sn are the crossing's
 * positions on the two segments, scaled by m_D. Hit or miss is therefore decided before GetT is
 * called to compute the point.
 */
#include "graphics/vector/GR_Point2d.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/GR_Segment2d.h"
#include "graphics/vector/GR_Vector2d.h"

namespace {

// Both segments are passed as closed; whether their ends count is decided by the callers'
// comparisons.
GR_Segment2d::CrossingTerms TermsOf(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                    const GR_Point2d& q2)
{
    return GR_Segment2d::CrossingTerms(GR_Segment2d(p1, p2, GR_Constants::Closed, GR_Constants::Closed),
                                       GR_Segment2d(q1, q2, GR_Constants::Closed, GR_Constants::Closed));
}

} // namespace

bool GR_Point2d::GetNonColinearClosedIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                                  const GR_Point2d& q2, GR_Point2d& out)
{
    const GR_Segment2d::CrossingTerms c = TermsOf(p1, p2, q1, q2);
    if (c.m_D == 0.0)
        return false;
    // These range tests need a positive m_D, as with a negative one every value would fail. A hit
    // on an end, such as m_tn equal to m_D, counts.
    if (c.m_tn < 0.0 || c.m_tn > c.m_D || c.m_sn < 0.0 || c.m_sn > c.m_D)
        return false;
    out = p1 + c.GetT() * (p2 - p1);
    return true;
}

bool GR_Point2d::GetNonColinearOpenIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                                const GR_Point2d& q2, GR_Point2d& out)
{
    const GR_Segment2d::CrossingTerms c = TermsOf(p1, p2, q1, q2);
    if (c.m_D == 0.0)
        return false;
    // A crossing at an end of either segment is a miss here, so segments that share only an end do
    // not meet.
    if (c.m_tn <= 0.0 || c.m_tn >= c.m_D || c.m_sn <= 0.0 || c.m_sn >= c.m_D)
        return false;
    out = p1 + c.GetT() * (p2 - p1);
    return true;
}

bool GR_Point2d::GetClosedIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                       const GR_Point2d& q2, GR_Segment2d& out)
{
    const GR_Segment2d::CrossingTerms c = TermsOf(p1, p2, q1, q2);
    if (c.m_D != 0.0) {
        GR_Point2d point;
        if (!GetNonColinearClosedIntersection(p1, p2, q1, q2, point))
            return false;
        out.m_start = out.m_end = point;
        return true;
    }
    const GR_Vector2d d1 = p2 - p1;
    const GR_Vector2d d2 = q2 - q1;
    const bool degenerate = (d1.x == 0.0 && d1.y == 0.0) || (d2.x == 0.0 && d2.y == 0.0);
    // Nonzero terms mean parallel lines that lie apart. A segment of zero length is refused too,
    // even when it lies on the other.
    if (degenerate || c.m_tn != 0.0 || c.m_sn != 0.0)
        return false;
    // Collinear: a and b are the positions of q1 and q2 along p1 -> p2, scaled by L.
    const double a = Dot(d1, q1 - p1);
    // For p from (0, 0) to (4, 0), q1 = (6, 0) and q2 = (1, 0), a is 24, b is 4 and L is 16: q1
    // lies past p2 and q2 inside, so the common part runs from q2 to p2.
    const double b = Dot(d1, q2 - p1);
    const double L = Dot(d1, d1);
    const auto set = [&out](const GR_Point2d& start, const GR_Point2d& end) {
        out.m_start = start;
        out.m_end = end;
    };
    // The comparisons with 0 and L are strict, so segments that only touch still give a result,
    // with both ends at the shared point.
    if (a < 0.0) {
        if (b < 0.0)
            return false;
        b > L ? set(p1, p2) : set(p1, q2);
    } else if (a > L) {
        if (b > L)
            return false;
        b < 0.0 ? set(p1, p2) : set(q2, p2);
    } else if (b < 0.0) {
        set(p1, q1);
    } else if (b > L) {
        set(q1, p2);
    } else {
        a < b ? set(q1, q2) : set(q2, q1);
    }
    return true;
}

CPersistentStore& operator<<(CPersistentStore& store, const GR_Point2d& p)
{
    // The record has no tag, so this order must match the one in operator>>.
    return store << p.x << p.y;
}

CPersistentStore& operator>>(CPersistentStore& store, GR_Point2d& p)
{
    GR_Point2d read;
    store >> read.x >> read.y;
    p = read;
    return store;
}
