#include "graphics/vector/GR_Segment2d.h"

#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool IsClosed(GR_Constants::Boundary kind)
{
    return kind != GR_Constants::Open;
}

bool IsZero(const GR_Vector2d& v)
{
    return v.x == 0.0 && v.y == 0.0;
}

// numerator / D, with a numerator equal to D giving exactly 1.
double Ratio(double numerator, double D)
{
    return numerator == D ? 1.0 : numerator / D;
}

// Whether a crossing numerator lies within [0, D], each bound included only at a closed end.
bool PassesEnds(double numerator, double D, GR_Constants::Boundary startKind, GR_Constants::Boundary endKind)
{
    if (IsClosed(startKind) ? numerator < 0.0 : numerator <= 0.0)
        return false;
    if (IsClosed(endKind) ? numerator > D : numerator >= D)
        return false;
    return true;
}

// Position a along S1 (scaled by |d1|^2) lies before S1's start; touching counts only between two closed ends.
bool IsBeforeStart(double a, bool bothClosed)
{
    return bothClosed ? a < 0.0 : a <= 0.0;
}

bool IsAfterEnd(double a, double L, bool bothClosed)
{
    return bothClosed ? a > L : a >= L;
}

// A position along a segment scaled by its squared length, turned into a parameter clamped to [0, 1].
double ClampedRatio(double position, double L)
{
    if (position <= 0.0)
        return 0.0;
    if (position >= L)
        return 1.0;
    return position / L;
}

// Whether two parallel, non-degenerate, collinear segments overlap, honouring the kinds of the ends that could
// touch. Both positions are those of S2's ends along S1.
bool CollinearOverlap(const GR_Segment2d& s1, const GR_Segment2d& s2, double a, double b, double L)
{
    const bool s1Start = IsClosed(s1.m_startKind);
    const bool s1End = IsClosed(s1.m_endKind);
    const bool s2Start = IsClosed(s2.m_startKind);
    const bool s2End = IsClosed(s2.m_endKind);
    if (IsBeforeStart(a, s1Start && s2Start) && IsBeforeStart(b, s1Start && s2End))
        return false;
    if (IsAfterEnd(a, L, s1End && s2Start) && IsAfterEnd(b, L, s1End && s2End))
        return false;
    return true;
}

// Parallel segments: true when they are collinear and neither has zero length, with S2's end positions along S1.
bool IsCollinearPair(const GR_Segment2d& s1, const GR_Segment2d& s2, const GR_Segment2d::CrossingTerms& terms,
                     double& a, double& b, double& L)
{
    const GR_Vector2d d1 = s1.GetDirection();
    if (IsZero(d1) || IsZero(s2.GetDirection()))
        return false;
    if (terms.m_tn != 0.0 || terms.m_sn != 0.0)
        return false;
    a = Dot(d1, s2.m_start - s1.m_start);
    b = Dot(d1, s2.m_end - s1.m_start);
    L = Dot(d1, d1);
    return true;
}

void FillPointInfo(GR_Segment2d::PointInfo& info, const GR_Segment2d& s, double t)
{
    const GR_Vector2d d = s.GetDirection();
    info.m_point = s.m_start + t * d;
    info.m_backward = t == 0.0 ? GR_Vector2d() : -d;
    info.m_forward = t == 1.0 ? GR_Vector2d() : d;
    info.m_t = t;
}

// Points and directions of a record.
void FillRecord(GR_Segment2d::Intersection& record, const GR_Segment2d& s1, const GR_Segment2d& s2, double t1,
                double t2)
{
    FillPointInfo(record.m_first, s1, t1);
    FillPointInfo(record.m_second, s2, t2);
    record.m_gapSq = 0.0;
    record.m_gapVector = GR_Vector2d();
}

// Moves a point onto the 1/1024 grid, each coordinate rounded away from the side of the line where the other gap
// end lies (`side` is the cross product of the line's direction with the other end).
GR_Point2d PushOntoGrid(const GR_Point2d& p, const GR_Vector2d& d, double side)
{
    const GR_Vector2d away = side < 0.0 ? GR_Vector2d(-d.y, d.x) : GR_Vector2d(d.y, -d.x);
    const auto round = [](double v, double direction) {
        const double scaled = v / GR_Grid::Step;
        return (direction <= 0.0 ? std::floor(scaled) : std::ceil(scaled)) * GR_Grid::Step;
    };
    return GR_Point2d(round(p.x, away.x), round(p.y, away.y));
}

void FillGapRecord(GR_Segment2d::Intersection& record, const GR_Segment2d& s1, const GR_Segment2d& s2, double t1,
                   double t2, double gapSq)
{
    FillRecord(record, s1, s2, t1, t2);
    record.m_gapSq = gapSq;
    if (!(gapSq > 0.0))
        return;
    if (t1 != 0.0 && t1 != 1.0) {
        const GR_Vector2d d1 = s1.GetDirection();
        record.m_first.m_point =
            PushOntoGrid(record.m_first.m_point, d1, Cross(d1, record.m_second.m_point - s1.m_start));
    }
    if (t2 != 0.0 && t2 != 1.0) {
        const GR_Vector2d d2 = s2.GetDirection();
        record.m_second.m_point =
            PushOntoGrid(record.m_second.m_point, d2, Cross(d2, record.m_first.m_point - s2.m_start));
    }
    record.m_gapVector = record.m_second.m_point - record.m_first.m_point;
}

// The candidate of a gap search: parameters on both segments and the squared distance.
struct Approach
{
    double t1 = 0.0;
    double t2 = 0.0;
    double gapSq = 0.0;
};

// The nearest point of S2 to one end of S1; when it is an end of S2, that end is projected back onto S1, so the
// pair is a true nearest pair.
Approach ApproachFromEnd(const GR_Segment2d& s1, const GR_Segment2d& s2, double t1)
{
    Approach result;
    result.t1 = t1;
    result.gapSq = s2.GetDistanceSq(t1 == 0.0 ? s1.m_start : s1.m_end, result.t2);
    if (result.t2 == 0.0)
        result.gapSq = s1.GetDistanceSq(s2.m_start, result.t1);
    else if (result.t2 == 1.0)
        result.gapSq = s1.GetDistanceSq(s2.m_end, result.t1);
    return result;
}

} // namespace

GR_Segment2d::CrossingTerms::CrossingTerms(const GR_Segment2d& first, const GR_Segment2d& second)
{
    const GR_Vector2d d1 = first.GetDirection();
    const GR_Vector2d d2 = second.GetDirection();
    const GR_Vector2d w = first.m_start - second.m_start;
    m_D = Cross(d1, d2);
    m_tn = Cross(d2, w);
    m_sn = Cross(d1, w);
    if (m_D < 0.0) {
        m_D = -m_D;
        m_tn = -m_tn;
        m_sn = -m_sn;
        m_flipped = true;
    }
}

double GR_Segment2d::CrossingTerms::GetT() const
{
    return Ratio(m_tn, m_D);
}

double GR_Segment2d::CrossingTerms::GetS() const
{
    return Ratio(m_sn, m_D);
}

bool GR_Segment2d::IsIntersecting(const GR_Segment2d& other) const
{
    const CrossingTerms terms(*this, other);
    if (terms.m_D != 0.0) {
        return PassesEnds(terms.m_tn, terms.m_D, m_startKind, m_endKind) &&
               PassesEnds(terms.m_sn, terms.m_D, other.m_startKind, other.m_endKind);
    }
    double a = 0.0;
    double b = 0.0;
    double L = 0.0;
    if (!IsCollinearPair(*this, other, terms, a, b, L))
        return false;
    return CollinearOverlap(*this, other, a, b, L);
}

int GR_Segment2d::GetIntersection(const GR_Segment2d& other, Intersection& a, Intersection& b) const
{
    const CrossingTerms terms(*this, other);
    if (terms.m_D != 0.0) {
        if (!PassesEnds(terms.m_tn, terms.m_D, m_startKind, m_endKind) ||
            !PassesEnds(terms.m_sn, terms.m_D, other.m_startKind, other.m_endKind))
            return 0;
        FillRecord(a, *this, other, terms.GetT(), terms.GetS());
        return 1;
    }
    double posA = 0.0;
    double posB = 0.0;
    double L = 0.0;
    if (!IsCollinearPair(*this, other, terms, posA, posB, L) || !CollinearOverlap(*this, other, posA, posB, L))
        return 0;
    // The overlap runs from lo to hi along this segment. Projecting this segment's ends onto the other and clamping
    // gives the matching parameters there: where the overlap begins or ends at an end of the other segment, the
    // clamp yields that end.
    const GR_Vector2d d2 = other.GetDirection();
    const double M = Dot(d2, d2);
    const double lo = std::min(posA, posB);
    const double hi = std::max(posA, posB);
    const double startOnOther = ClampedRatio(Dot(d2, m_start - other.m_start), M);
    const double endOnOther = ClampedRatio(Dot(d2, m_end - other.m_start), M);
    FillRecord(a, *this, other, ClampedRatio(lo, L), startOnOther);
    FillRecord(b, *this, other, ClampedRatio(hi, L), endOnOther);
    return 2;
}

bool GR_Segment2d::GetNonColinearIntersection(const GR_Segment2d& other, IntersectionType& result) const
{
    result.m_otherAtEnd = false;
    result.m_thisAtEnd = false;
    const CrossingTerms terms(*this, other);
    if (terms.m_D == 0.0)
        return false;
    // Count the strict passes; a numerator on a bound is accepted at a closed end and marks the crossing as lying
    // on that end.
    int passes = 0;
    const auto test = [&passes](bool strict, bool onBound, GR_Constants::Boundary kind, bool& atEnd) {
        if (strict) {
            ++passes;
            return true;
        }
        if (!IsClosed(kind) || !onBound)
            return false;
        atEnd = true;
        return true;
    };
    if (!test(terms.m_tn > 0.0, terms.m_tn == 0.0, m_startKind, result.m_thisAtEnd) ||
        !test(terms.m_tn < terms.m_D, terms.m_tn == terms.m_D, m_endKind, result.m_thisAtEnd) ||
        !test(terms.m_sn > 0.0, terms.m_sn == 0.0, other.m_startKind, result.m_otherAtEnd) ||
        !test(terms.m_sn < terms.m_D, terms.m_sn == terms.m_D, other.m_endKind, result.m_otherAtEnd))
        return false;
    result.m_kind = passes == 2 ? 1 : (passes == 3 ? 2 : 4);
    if (terms.m_flipped)
        result.m_kind = -result.m_kind;
    result.m_t1 = terms.GetT();
    result.m_t2 = terms.GetS();
    result.m_point = m_start + result.m_t1 * GetDirection();
    return true;
}

double GR_Segment2d::GetDistanceSq(const GR_Point2d& p, double& t) const
{
    const GR_Vector2d d = GetDirection();
    const GR_Vector2d fromStart = p - m_start;
    const double projection = Dot(fromStart, d);
    if (projection <= 0.0) {
        t = 0.0;
        return Dot(fromStart, fromStart);
    }
    const double L = Dot(d, d);
    if (projection >= L) {
        t = 1.0;
        const GR_Vector2d fromEnd = p - m_end;
        return Dot(fromEnd, fromEnd);
    }
    t = projection / L;
    const double c = Cross(fromStart, d);
    return c * c / L;
}

int GR_Segment2d::GetGap(const GR_Segment2d& other, const double& maxGapSq, Intersection& a, Intersection& b) const
{
    const CrossingTerms terms(*this, other);
    if (terms.m_D != 0.0) {
        const bool tLow = terms.m_tn < 0.0;
        const bool tOut = tLow || terms.m_tn > terms.m_D;
        const bool sLow = terms.m_sn < 0.0;
        const bool sOut = sLow || terms.m_sn > terms.m_D;
        Approach near;
        if (!tOut && !sOut) {
            near.t1 = terms.GetT();
            near.t2 = terms.GetS();
        } else if (!sOut) {
            near.t1 = tLow ? 0.0 : 1.0;
            near.gapSq = other.GetDistanceSq(tLow ? m_start : m_end, near.t2);
        } else if (!tOut) {
            near.t2 = sLow ? 0.0 : 1.0;
            near.gapSq = GetDistanceSq(sLow ? other.m_start : other.m_end, near.t1);
        } else {
            near = ApproachFromEnd(*this, other, tLow ? 0.0 : 1.0);
        }
        if (near.gapSq > maxGapSq)
            return 0;
        FillGapRecord(a, *this, other, near.t1, near.t2, near.gapSq);
        return 1;
    }
    if (IsZero(GetDirection()) || IsZero(other.GetDirection()))
        return 0;
    const Approach fromStart = ApproachFromEnd(*this, other, 0.0);
    if (fromStart.gapSq > maxGapSq)
        return 0;
    // Parallel segments come equally close along their common stretch; its far end is reported too.
    const Approach fromEnd = ApproachFromEnd(*this, other, 1.0);
    if (fromStart.t1 == fromEnd.t1) {
        FillGapRecord(a, *this, other, fromStart.t1, fromStart.t2, fromStart.gapSq);
        return 1;
    }
    FillGapRecord(b, *this, other, fromEnd.t1, fromEnd.t2, fromEnd.gapSq);
    FillGapRecord(a, *this, other, fromStart.t1, fromStart.t2, fromStart.gapSq);
    return 2;
}

// ---------------------------------------------------------------------------------------------------------------
// Intersection records

GR_Vector2d GR_Segment2d::Intersection::GetVector(Direction direction) const
{
    switch (direction) {
    case FirstForward:
        return m_first.m_forward;
    case SecondBackward:
        return m_second.m_backward;
    case SecondForward:
        return m_second.m_forward;
    case GapVector:
        return m_gapVector;
    case NoDirection:
        return GR_Vector2d();
    case FirstBackward:
    default:
        return m_first.m_backward;
    }
}

namespace {

using Direction = GR_Segment2d::Intersection::Direction;

// A fan being built on the stack: each entry with its vector, so that an insertion compares vectors without asking
// the record for each entry's vector. The order tests build one for almost every candidate of every search, so
// nothing in it is set before it is inserted: only the first m_count entries are ever read.
struct DirectionFan
{
    struct Entry
    {
        Direction m_direction;
        bool m_alignedWithNext;
        double m_x;
        double m_y;

        GR_Vector2d GetVector() const { return GR_Vector2d(m_x, m_y); }
    };
    Entry m_entries[4];
    int m_count = 0;

    // Inserts v, named `direction`, in signed-angle order, before entries of the same angle; zero vectors and a
    // full table are left out. The new entry is marked aligned with the entry after it at the time. Returns where
    // it went, or -1.
    int Insert(Direction direction, const GR_Vector2d& v)
    {
        if (IsZero(v) || m_count < 0 || m_count >= 4)
            return -1;
        const GR_Vector2d::VectorLessSignedAngle less;
        int index = m_count;
        while (index > 0 && !less(m_entries[index - 1].GetVector(), v)) {
            m_entries[index] = m_entries[index - 1];
            --index;
        }
        bool alignedWithNext = false;
        if (index < m_count) {
            const GR_Vector2d next = m_entries[index + 1].GetVector();
            alignedWithNext = Cross(next, v) == 0.0 && Dot(next, v) >= 0.0;
        }
        m_entries[index] = Entry{direction, alignedWithNext, v.x, v.y};
        ++m_count;
        return index;
    }

    // The table of a record whose vectors are these (a gap's fan has the gap vector in place of the second curve's
    // directions); the first curve's backward direction goes in last and its place is returned.
    int Build(bool gap, const GR_Vector2d& gapVector, const GR_Vector2d& secondBackward,
              const GR_Vector2d& secondForward, const GR_Vector2d& firstForward, const GR_Vector2d& firstBackward)
    {
        if (gap) {
            Insert(GR_Segment2d::Intersection::GapVector, gapVector);
        } else {
            Insert(GR_Segment2d::Intersection::SecondForward, secondForward);
            Insert(GR_Segment2d::Intersection::SecondBackward, secondBackward);
        }
        Insert(GR_Segment2d::Intersection::FirstForward, firstForward);
        return Insert(GR_Segment2d::Intersection::FirstBackward, firstBackward);
    }

    int Find(Direction direction) const
    {
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i].m_direction == direction)
                return i;
        }
        return -1;
    }

    // The first entry counter-clockwise from the one at `index` that does not point the same way; NoDirection for
    // no index or when every entry points the same way.
    Direction NextNonAligned(int index) const
    {
        if (index < 0)
            return GR_Segment2d::Intersection::NoDirection;
        const int last = m_count - 1;
        bool unalignedBefore = false;
        for (int i = 0; i < index; ++i)
            unalignedBefore = unalignedBefore || !m_entries[i].m_alignedWithNext;
        int stop = index;
        while (stop < last && m_entries[stop].m_alignedWithNext)
            ++stop;
        if (stop == last)
            return unalignedBefore ? m_entries[0].m_direction : GR_Segment2d::Intersection::NoDirection;
        return m_entries[stop + 1].m_direction;
    }

    // The entries without their vectors.
    GR_Segment2d::Intersection::DirectionTable GetTable() const
    {
        GR_Segment2d::Intersection::DirectionTable table;
        for (int i = 0; i < m_count; ++i)
            table.m_entries[i] = {m_entries[i].m_direction, m_entries[i].m_alignedWithNext};
        table.m_count = m_count;
        return table;
    }
};

DirectionFan MakeDirectionFan(const GR_Segment2d::Intersection& record)
{
    DirectionFan fan;
    fan.Build(record.m_gapSq > 0.0, record.m_gapVector, record.m_second.m_backward, record.m_second.m_forward,
              record.m_first.m_forward, record.m_first.m_backward);
    return fan;
}

} // namespace

GR_Segment2d::Intersection::DirectionTable GR_Segment2d::Intersection::GetDirectionTable() const
{
    return MakeDirectionFan(*this).GetTable();
}

void GR_Segment2d::Intersection::AddDirection(DirectionTable& table, Direction direction) const
{
    if (table.m_count < 0 || table.m_count >= 4)
        return;
    DirectionFan fan;
    fan.m_count = table.m_count;
    for (int i = 0; i < table.m_count; ++i) {
        const GR_Vector2d v = GetVector(table.m_entries[i].m_direction);
        fan.m_entries[i] = {table.m_entries[i].m_direction, table.m_entries[i].m_alignedWithNext, v.x, v.y};
    }
    fan.Insert(direction, GetVector(direction));
    table = fan.GetTable();
}

GR_Segment2d::Intersection::Direction GR_Segment2d::Intersection::GetNextDirection(Direction direction) const
{
    const DirectionFan fan = MakeDirectionFan(*this);
    const int index = fan.Find(direction);
    return index < 0 ? NoDirection : fan.m_entries[(index + 1) % fan.m_count].m_direction;
}

GR_Segment2d::Intersection::Direction GR_Segment2d::Intersection::GetNextNonAlignedDirection(Direction direction) const
{
    // Asked for nearly every candidate of every search: the fan stays on the stack, and the first curve's
    // backward direction, the one asked for most, goes in last, so its place is known without a search.
    DirectionFan fan;
    const int backward = fan.Build(m_gapSq > 0.0, m_gapVector, m_second.m_backward, m_second.m_forward,
                                   m_first.m_forward, m_first.m_backward);
    return fan.NextNonAligned(direction == FirstBackward ? backward : fan.Find(direction));
}

namespace {

bool IsSecondCurveDirection(GR_Segment2d::Intersection::Direction d)
{
    return d == GR_Segment2d::Intersection::SecondBackward || d == GR_Segment2d::Intersection::SecondForward ||
           d == GR_Segment2d::Intersection::GapVector;
}

} // namespace

GR_Segment2d::Intersection::Direction
GR_Segment2d::Intersection::OrderSides::GetLessSide(const Intersection& record) const
{
    if (m_less == s_unknown)
        m_less = record.GetNextNonAlignedDirection(FirstBackward);
    return static_cast<Direction>(m_less);
}

GR_Segment2d::Intersection::Direction
GR_Segment2d::Intersection::OrderSides::GetGreaterSide(const Intersection& record) const
{
    if (m_greater == s_unknown)
        m_greater = record.GetNextNonAlignedDirection(FirstForward);
    return static_cast<Direction>(m_greater);
}

bool GR_Segment2d::Intersection::IsLess(const Intersection& other) const
{
    const OrderSides otherSides;
    return IsLess(other, otherSides);
}

bool GR_Segment2d::Intersection::IsGreater(const Intersection& other) const
{
    const OrderSides otherSides;
    return IsGreater(other, otherSides);
}

bool GR_Segment2d::Intersection::IsLess(const Intersection& other, const OrderSides& otherSides) const
{
    if (m_first.m_t > other.m_first.m_t)
        return false;
    // Both sides would be worked out alike, and a side is never strictly between the first curve and itself.
    if (m_first.m_t == other.m_first.m_t && HasSameOrderKey(other))
        return false;
    const Direction mine = GetNextNonAlignedDirection(FirstBackward);
    if (!IsSecondCurveDirection(mine))
        return false;
    if (m_first.m_t < other.m_first.m_t)
        return true;
    const Direction theirs = otherSides.GetLessSide(other);
    if (!IsSecondCurveDirection(theirs))
        return true;
    return GR_Vector2d::VectorInBetweenAngle()(GetVector(FirstBackward), GetVector(mine), other.GetVector(theirs));
}

bool GR_Segment2d::Intersection::IsGreater(const Intersection& other, const OrderSides& otherSides) const
{
    if (m_first.m_t < other.m_first.m_t)
        return false;
    if (m_first.m_t == other.m_first.m_t && HasSameOrderKey(other))
        return false;
    const Direction mine = GetNextNonAlignedDirection(FirstForward);
    if (!IsSecondCurveDirection(mine))
        return false;
    if (m_first.m_t > other.m_first.m_t)
        return true;
    const Direction theirs = otherSides.GetGreaterSide(other);
    if (!IsSecondCurveDirection(theirs))
        return true;
    return GR_Vector2d::VectorInBetweenAngle()(GetVector(FirstForward), GetVector(mine), other.GetVector(theirs));
}

bool GR_Segment2d::Intersection::IsLessFrom() const
{
    if (m_gapSq > 0.0) {
        Intersection swapped = *this;
        swapped.Swap();
        return swapped.GetNextNonAlignedDirection(GapVector) == FirstBackward;
    }
    return GetNextNonAlignedDirection(FirstBackward) == SecondBackward;
}

bool GR_Segment2d::Intersection::IsGreaterFrom() const
{
    if (m_gapSq > 0.0) {
        Intersection swapped = *this;
        swapped.Swap();
        return swapped.GetNextNonAlignedDirection(GapVector) == FirstBackward;
    }
    return GetNextNonAlignedDirection(FirstForward) == SecondBackward;
}

void GR_Segment2d::Intersection::Swap()
{
    std::swap(m_first, m_second);
    m_gapVector = -m_gapVector;
}

GR_Box2d GR_Segment2d::GetBox() const
{
    GR_Box2d box;
    const auto add = [&box](const GR_Point2d& p, GR_Constants::Boundary kind) {
        if (kind == GR_Constants::Open)
            box.AddOpen(p);
        else
            box.AddClosed(p);
    };
    add(m_start, m_startKind);
    add(m_end, m_endKind);
    return box;
}
