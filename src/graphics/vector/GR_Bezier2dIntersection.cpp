// Intersections of curves with curves and segments, and the first/last meeting and gap searches.
//
// Every computation here follows one scheme: compare control boxes, split large curves in half (split point on the
// grid), and let the chords of small curves meet through GR_Segment2d. Parameters of the leaf records are mapped
// through the ranges of the pieces, so results are range parameters of the curves given.

#include "graphics/vector/GR_Bezier2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using Intersection = GR_Segment2d::Intersection;

namespace {

GR_Bezier2d MakeHalf(const GR_Bezier2d& curve)
{
    return GR_Bezier2d(curve.GetDegree(), GR_Constants::Closed, GR_Constants::Closed);
}

// A curve as a subdivision sees it: the piece, how many halvings made it and the halvings its search may still do.
// Both bound the recursion on curves far larger than any drawing.
struct Piece
{
    const GR_Bezier2d& m_curve;
    unsigned m_depth;
    unsigned& m_splitsLeft;
};

// Runs `visit` over the pairs of halves of a and b when either splits: (a1, b1), (a1, b2), (a2, b1), (a2, b2) when
// both do, the two halves of the one that does (left first) otherwise. Every pair is visited, in that order. Returns
// false when neither splits (the caller then works on the chords).
// Whether SplitForSearch could halve the piece at all. Most pieces a search meets are chords, and their halves need
// not be made only to be left unused.
// A line is never large: most pieces are lines, and they need not ask.
bool MaySplit(const Piece& piece)
{
    return piece.m_depth < GR_Bezier2d::s_maxSplitDepth && piece.m_splitsLeft != 0 && piece.m_curve.GetDegree() >= 2 &&
           piece.m_curve.IsLarge();
}

template <typename Visit> bool VisitHalves(const Piece& a, const Piece& b, Visit&& visit)
{
    const bool mayA = MaySplit(a);
    const bool mayB = MaySplit(b);
    if (!mayA && !mayB)
        return false;
    GR_Bezier2d a1 = MakeHalf(a.m_curve), a2 = MakeHalf(a.m_curve), b1 = MakeHalf(b.m_curve), b2 = MakeHalf(b.m_curve);
    // SplitForSearch would turn down a piece that may not split on the same tests.
    const bool aSplit = mayA && a.m_curve.SplitForSearch(a.m_depth, a.m_splitsLeft, a1, a2);
    const bool bSplit = mayB && b.m_curve.SplitForSearch(b.m_depth, b.m_splitsLeft, b1, b2);
    const Piece pa1{a1, a.m_depth + 1, a.m_splitsLeft}, pa2{a2, a.m_depth + 1, a.m_splitsLeft};
    const Piece pb1{b1, b.m_depth + 1, b.m_splitsLeft}, pb2{b2, b.m_depth + 1, b.m_splitsLeft};
    if (aSplit && bSplit) {
        visit(pa1, pb1);
        visit(pa1, pb2);
        visit(pa2, pb1);
        visit(pa2, pb2);
    } else if (aSplit) {
        visit(pa1, b);
        visit(pa2, b);
    } else if (bSplit) {
        visit(a, pb1);
        visit(a, pb2);
    }
    return aSplit || bSplit;
}

// Which way a search runs along the first curve.
enum class SearchDirection
{
    First, // after m_fromT, up to m_best
    Last,  // before m_fromT, down to m_best
};

// Whether a piece of the first curve can hold a candidate of the search window.
bool IsPieceInWindow(const GR_Bezier2d& piece, const GR_Bezier2d::IntersectionInfo& info, SearchDirection direction)
{
    const double from = info.m_fromT;
    const double bound = info.m_best.m_first.m_t;
    if (direction == SearchDirection::First)
        return !(piece.GetTTo() <= from || piece.GetTFrom() > bound);
    return !(piece.GetTFrom() >= from || piece.GetTTo() < bound);
}

// Offers one leaf record (chord parameters) of pieces a and b to the search. It is mapped to range parameters,
// windowed, given the directions of the whole curves where it lies on a piece boundary (so that a meeting at a
// subdivision point sees the curves, not the chords of two pieces), and must then sort before the best so far; a
// gap search finally asks its test. Returns whether the candidate became the new best. The leaf's record is worked
// on in place: it is offered once.
bool OfferCandidate(const GR_Bezier2d& a, const GR_Bezier2d& b, Intersection& candidate,
                    GR_Bezier2d::IntersectionInfo& info, SearchDirection direction, bool askGapTest)
{
    const double chordT1 = candidate.m_first.m_t;
    const double chordT2 = candidate.m_second.m_t;
    const double t1 = a.MapParameter(chordT1);
    const double t2 = b.MapParameter(chordT2);
    const double from = info.m_fromT;
    const double bound = info.m_best.m_first.m_t;
    const bool inWindow = direction == SearchDirection::First ? (from < t1 && t1 <= bound) : (bound <= t1 && t1 < from);
    if (!inWindow)
        return false;
    candidate.m_first.m_t = t1;
    candidate.m_second.m_t = t2;
    if (chordT1 == 0.0 || chordT1 == 1.0)
        info.m_bezier1->EvaluateAndRound(t1, candidate.m_first);
    if (chordT2 == 0.0 || chordT2 == 1.0)
        info.m_bezier2->EvaluateAndRound(t2, candidate.m_second);
    const bool sortsFirst = direction == SearchDirection::First ? candidate.IsLess(info.m_best, info.m_bestSides)
                                                                : candidate.IsGreater(info.m_best, info.m_bestSides);
    if (!sortsFirst)
        return false;
    if (askGapTest && !info.m_gapTest->IsValid(candidate))
        return false;
    info.m_best = candidate;
    info.m_bestSides.Forget();
    return true;
}

bool SearchMeetingPieces(const Piece& a, const Piece& b, GR_Bezier2d::IntersectionInfo& info, SearchDirection direction,
                         bool gapSearch);

// The leaf of a search: offers the records of the chords of pieces a and b in their order.
bool OfferChordRecords(const GR_Bezier2d& a, const GR_Bezier2d& b, GR_Bezier2d::ChordRecords& chords,
                       GR_Bezier2d::IntersectionInfo& info, SearchDirection direction, bool gapSearch)
{
    bool found = false;
    for (int i = 0; i < chords.m_count; ++i) {
        if (OfferCandidate(a, b, chords.m_records[i], info, direction, gapSearch))
            found = true;
    }
    return found;
}

// The recursion shared by the four workers.
bool SearchPieces(const Piece& a, const Piece& b, GR_Bezier2d::IntersectionInfo& info, SearchDirection direction,
                  bool gapSearch)
{
    if (!IsPieceInWindow(a.m_curve, info, direction))
        return false;
    GR_Box2d box = a.m_curve.GetBox();
    if (gapSearch)
        box.Inflate(info.m_gapDistance);
    if (!box.IsIntersecting(b.m_curve.GetBox()))
        return false;
    return SearchMeetingPieces(a, b, info, direction, gapSearch);
}

// SearchPieces on pieces in the window whose boxes (the first grown for gaps) meet.
bool SearchMeetingPieces(const Piece& a, const Piece& b, GR_Bezier2d::IntersectionInfo& info, SearchDirection direction,
                         bool gapSearch)
{
    bool found = false;
    // Earlier halves first, so that a good best found early narrows the window for the rest; later halves are still
    // visited because they can hold a candidate that sorts first at an equal parameter.
    const bool split = VisitHalves(a, b, [&](const Piece& pa, const Piece& pb) {
        if (SearchPieces(pa, pb, info, direction, gapSearch))
            found = true;
    });
    if (split)
        return found;
    GR_Bezier2d::ChordRecords chords;
    const GR_Segment2d chordA = a.m_curve.GetChord();
    const GR_Segment2d chordB = b.m_curve.GetChord();
    Intersection* records = chords.m_records;
    chords.m_count = gapSearch ? chordA.GetGap(chordB, info.m_gapDistanceSq, records[0], records[1])
                               : chordA.GetIntersection(chordB, records[0], records[1]);
    return OfferChordRecords(a.m_curve, b.m_curve, chords, info, direction, gapSearch);
}

// The state of a member search: the from parameter is moved into the curve's range.
GR_Bezier2d::IntersectionInfo MakeInfo(const GR_Bezier2d& curve, const GR_Bezier2d& other, const Intersection& from,
                                       Intersection& best, const GR_Bezier2d::GapTest& test, double distance,
                                       SearchDirection direction)
{
    GR_Bezier2d::IntersectionInfo info{.m_bezier1 = &curve,
                                       .m_bezier2 = &other,
                                       .m_gapTest = &test,
                                       .m_gapDistance = distance,
                                       .m_gapDistanceSq = distance * distance,
                                       .m_fromT = from.m_first.m_t,
                                       .m_best = best,
                                       .m_bestSides = {}};
    if (direction == SearchDirection::First && info.m_fromT < curve.GetTFrom())
        info.m_fromT = curve.GetTFrom();
    if (direction == SearchDirection::Last && info.m_fromT > curve.GetTTo())
        info.m_fromT = curve.GetTTo();
    return info;
}

// Whether the window of a member search overlaps the curve's range at all.
bool IsWindowOnCurve(const GR_Bezier2d& curve, const Intersection& from, const Intersection& best,
                     SearchDirection direction)
{
    if (direction == SearchDirection::First)
        return !(from.m_first.m_t >= curve.GetTTo() || best.m_first.m_t < curve.GetTFrom());
    return !(from.m_first.m_t <= curve.GetTFrom() || best.m_first.m_t > curve.GetTTo());
}

// The control points of a curve of degree 1 to 3, less the end `from` that it shares, in order away from that end.
struct Fan
{
    GR_Vector2d m_legs[3];
    unsigned m_count = 0;
};

Fan MakeFan(const GR_Bezier2d& curve, bool fromStart)
{
    Fan fan;
    const unsigned degree = curve.GetDegree();
    const GR_Point2d& from = fromStart ? curve.GetFirstPoint() : curve.GetLastPoint();
    for (unsigned i = 1; i <= degree; ++i)
        fan.m_legs[fan.m_count++] = curve.GetPoint(fromStart ? i : degree - i) - from;
    return fan;
}

// How far a subdivision's points may stray from the exact curve: each halving puts one point on the 1/1024 grid,
// which moves it by at most sqrt(2) / 2048, and the proof allows for 32 halvings with room to spare for rounding.
constexpr double s_strayBound = 1.0 / 16.0;
constexpr unsigned s_proofDepth = 32;
// Beyond this the rounding of the subdivision's arithmetic is no longer far below the stray bound.
constexpr double s_proofCoordinateBound = 16777216.0;

// The span of the pieces a search makes of a curve by the depth where they are all small, so that none is halved
// further; 0 when that depth is beyond the proof's allowance for stray. A piece of a halving at depth k spans 2^-k
// of the curve, its legs are 2^-k times mixes of the curve's legs, so its box has a perimeter of at most
// 2 * degree * 2^-k * (largest |leg x| + largest |leg y|), and it is not halved once that is below the large size.
double SmallPieceSpan(const GR_Bezier2d& curve)
{
    const unsigned degree = curve.GetDegree();
    double legX = 0.0, legY = 0.0;
    for (unsigned i = 0; i < degree; ++i) {
        const GR_Vector2d leg = curve.GetPoint(i + 1) - curve.GetPoint(i);
        legX = std::max(legX, std::fabs(leg.x));
        legY = std::max(legY, std::fabs(leg.y));
    }
    double span = 1.0;
    unsigned depth = 0;
    while (!(2.0 * degree * span * (legX + legY) + 8.0 * s_strayBound < GR_Bezier2d::s_largeSize)) {
        if (++depth > s_proofDepth)
            return 0.0;
        span *= 0.5;
    }
    return span;
}

// A lower bound of the share of the fan (the weight off the shared end) in every point of every piece of a search
// that does not hold the shared end, and in the far end of the piece that does; 0 when no bound is proven: a piece
// away from the end starts at the small pieces' span or later.
double NearEndShare(const GR_Bezier2d& curve)
{
    if (curve.GetDegree() < 2)
        return 1.0; // never halved: the one piece is the whole line
    const double span = SmallPieceSpan(curve);
    if (span == 0.0)
        return 0.0;
    double nearEndWeight = 1.0;
    for (unsigned i = 0; i < curve.GetDegree(); ++i)
        nearEndWeight *= 1.0 - span;
    return 1.0 - nearEndWeight;
}

bool IsFanWithinBound(const Fan& fan)
{
    for (unsigned i = 0; i < fan.m_count; ++i) {
        if (!(std::fabs(fan.m_legs[i].x) <= s_proofCoordinateBound &&
              std::fabs(fan.m_legs[i].y) <= s_proofCoordinateBound))
            return false;
    }
    return true;
}

// Whether every point of the fan's pieces away from the shared end lies farther from it than `reach`: along the
// direction of the fan's sum, every leg has at least the least projection, weighted by at least the share.
bool IsFanBeyond(const Fan& fan, double share, double reach)
{
    GR_Vector2d sum;
    for (unsigned i = 0; i < fan.m_count; ++i)
        sum = sum + fan.m_legs[i];
    const double length = std::sqrt(Dot(sum, sum));
    if (!(length > 0.0))
        return false;
    double least = std::numeric_limits<double>::infinity();
    for (unsigned i = 0; i < fan.m_count; ++i)
        least = std::min(least, Dot(sum, fan.m_legs[i]) / length);
    return least * share > reach;
}

double LongestLeg(const Fan& fan)
{
    double longest = 0.0;
    for (unsigned i = 0; i < fan.m_count; ++i)
        longest = std::max(longest, std::sqrt(Dot(fan.m_legs[i], fan.m_legs[i])));
    return longest;
}

// A search on the pieces of two curves that leave a shared point works on chords from that point. When every leg of
// one fan is at least a right angle from every leg of the other, two points of the fans lie at least as far apart as
// either lies from the shared point, less the stray of both; so only pieces that come within the gap distance of
// that point can give a record. When, besides, every pair of legs turns the same way, strictly, by enough to outweigh
// the stray, the two chords from the point are never parallel, and the one record they give is the point itself.
// `fromStart` names the end of `curve` at the point; the geometry does not depend on the way a curve runs.
bool ProveOnlyTheSharedPointMeets(const GR_Bezier2d& curve, bool fromStart, const GR_Bezier2d& other, double distance,
                                  bool& otherFromStart)
{
    const unsigned degree = curve.GetDegree();
    const unsigned otherDegree = other.GetDegree();
    if (degree < 1 || otherDegree < 1 || (degree < 2 && otherDegree < 2) || !(distance >= 0.0))
        return false;
    const GR_Point2d& shared = fromStart ? curve.GetFirstPoint() : curve.GetLastPoint();
    otherFromStart = other.GetFirstPoint() == shared;
    if (!otherFromStart && other.GetLastPoint() != shared)
        return false;
    if (!(std::fabs(shared.x) <= s_proofCoordinateBound && std::fabs(shared.y) <= s_proofCoordinateBound))
        return false;
    const Fan fan = MakeFan(curve, fromStart);
    const Fan otherFan = MakeFan(other, otherFromStart);
    if (!IsFanWithinBound(fan) || !IsFanWithinBound(otherFan))
        return false;
    double leastTurn = std::numeric_limits<double>::infinity();
    double mostTurn = -std::numeric_limits<double>::infinity();
    for (unsigned i = 0; i < fan.m_count; ++i) {
        for (unsigned j = 0; j < otherFan.m_count; ++j) {
            if (!(Dot(fan.m_legs[i], otherFan.m_legs[j]) <= 0.0))
                return false;
            const double turn = Cross(fan.m_legs[i], otherFan.m_legs[j]);
            leastTurn = std::min(leastTurn, turn);
            mostTurn = std::max(mostTurn, turn);
        }
    }
    const double turn = leastTurn > 0.0 ? leastTurn : mostTurn < 0.0 ? -mostTurn : 0.0;
    const double share = NearEndShare(curve);
    const double otherShare = NearEndShare(other);
    const double reach = distance + 4.0 * s_strayBound;
    if (degree >= 2 && !IsFanBeyond(fan, share, reach))
        return false;
    if (otherDegree >= 2 && !IsFanBeyond(otherFan, otherShare, reach))
        return false;
    const double longest = LongestLeg(fan);
    const double otherLongest = LongestLeg(otherFan);
    const double stray = s_strayBound * (longest + otherLongest + s_strayBound) + 1e-9 * longest * otherLongest;
    return turn * share * otherShare > stray;
}

// Beyond this, products of coordinate differences on the 1/1024 grid may no longer be exact.
constexpr double s_exactGridBound = 32767.0;

bool IsOnGrid(const GR_Point2d& p)
{
    const double x = p.x * 1024.0;
    const double y = p.y * 1024.0;
    return std::floor(x) == x && std::floor(y) == y;
}

// The chords of a curve's pieces run between its ends and split points, which are snapped, and stay within its
// control points' box.
bool HasExactChords(const GR_Bezier2d& curve)
{
    for (unsigned i = 0; i <= curve.GetDegree(); ++i) {
        const GR_Point2d& p = curve.GetPoint(i);
        if (!(std::fabs(p.x) <= s_exactGridBound && std::fabs(p.y) <= s_exactGridBound))
            return false;
    }
    return IsOnGrid(curve.GetFirstPoint()) && IsOnGrid(curve.GetLastPoint());
}

// The chord parameters of the record that two chords meeting at a shared end give, when they come out exactly at
// their ends. From one start (w = 0), or from the first chord's start to the second's end (w = d2), or from the
// first's end to the second's start (w = -d1), the crossing terms are exact as they stand. Two chords that end at one
// point give an exact record only where the products of their differences are: every chord end on the 1/1024 grid
// and within s_exactGridBound.
bool GetExactSharedPointRecord(const GR_Bezier2d& curve, bool fromStart, const GR_Bezier2d& other, bool otherFromStart,
                               Intersection& record)
{
    if (!fromStart && !otherFromStart && !(HasExactChords(curve) && HasExactChords(other)))
        return false;
    record.m_first.m_t = fromStart ? 0.0 : 1.0;
    record.m_second.m_t = otherFromStart ? 0.0 : 1.0;
    return true;
}

// A gap search between two curves that share an end, one of them bowed, when the proof holds: the subdivision would
// give one record at most, the shared point met by the chords of the two pieces that hold it. That record is made
// here as the leaf would make it and offered the same way, without the halvings. False when the proof, or the
// exactness of that record, does not hold: the search must then run.
bool DecideBySharedPoint(const GR_Bezier2d& curve, const GR_Bezier2d& other, GR_Bezier2d::IntersectionInfo& info,
                         SearchDirection direction, bool& found)
{
    const double distance = info.m_gapDistance;
    bool otherFromStart = false;
    bool fromStart = true;
    if (!ProveOnlyTheSharedPointMeets(curve, true, other, distance, otherFromStart)) {
        fromStart = false;
        if (!ProveOnlyTheSharedPointMeets(curve, false, other, distance, otherFromStart))
            return false;
    }
    Intersection record;
    if (!GetExactSharedPointRecord(curve, fromStart, other, otherFromStart, record))
        return false;
    const double t = curve.MapParameter(record.m_first.m_t);
    const double from = info.m_fromT;
    const double bound = info.m_best.m_first.m_t;
    const bool inWindow = direction == SearchDirection::First ? (from < t && t <= bound) : (bound <= t && t < from);
    if (!inWindow) {
        found = false;
        return true;
    }
    // Every box on the way to the two pieces holds the shared point; grown by a distance, the first meets the
    // second. Without one, boxes that only touch there may be kept apart by an open end.
    if (!(distance > 0.0))
        return false;
    found = OfferCandidate(curve, other, record, info, direction, true);
    return true;
}

// Whether a polynomial given by its coefficients in the Bernstein basis (degree at most 3) stays above `floor` over
// [0, 1]: on each part of a few halvings it is at least the least of that part's coefficients, and its first and last
// coefficients are its values at the ends.
bool StaysAbove(const double* coefficients, unsigned degree, double floor, unsigned halvingsLeft)
{
    if (*std::min_element(coefficients, coefficients + degree + 1) > floor)
        return true;
    if (!(coefficients[0] > floor && coefficients[degree] > floor) || halvingsLeft == 0)
        return false;
    double left[4];
    double right[4];
    double triangle[4];
    std::copy(coefficients, coefficients + degree + 1, triangle);
    left[0] = triangle[0];
    right[degree] = triangle[degree];
    for (unsigned level = 1; level <= degree; ++level) {
        for (unsigned j = 0; j + level <= degree; ++j)
            triangle[j] = 0.5 * (triangle[j] + triangle[j + 1]);
        left[level] = triangle[0];
        right[degree - level] = triangle[degree - level];
    }
    return StaysAbove(left, degree, floor, halvingsLeft - 1) && StaysAbove(right, degree, floor, halvingsLeft - 1);
}

// Beyond this the rounding of the chords' crossing terms is no longer far below the stray bound.
constexpr double s_apartCoordinateBound = 1048576.0;
constexpr unsigned s_apartHalvings = 3;

bool IsWithinApartBound(const GR_Point2d& p)
{
    return std::fabs(p.x) <= s_apartCoordinateBound && std::fabs(p.y) <= s_apartCoordinateBound;
}

// Whether a search between a line and a bowed curve can give no record: the whole curve lies beyond the distance
// from the line, on one side of its supporting line or before its start or past its end along it. The chords of the
// curve's pieces run between points of the curve, which the halvings put within the stray bound of it, so every
// chord lies in that half-plane and farther than the distance from the line: neither a crossing nor a gap can come of
// it. A bowed wall beside the next room's walls is boxed within reach only by its control points.
bool ProveApart(const GR_Bezier2d& line, const GR_Bezier2d& curve, double distance)
{
    const unsigned degree = curve.GetDegree();
    if (line.GetDegree() != 1 || degree < 2 || !(distance >= 0.0))
        return false;
    const GR_Point2d& start = line.GetFirstPoint();
    const GR_Point2d& end = line.GetLastPoint();
    const GR_Vector2d direction = end - start;
    const double length = std::sqrt(Dot(direction, direction));
    if (!(length > 0.0) || !IsWithinApartBound(start) || !IsWithinApartBound(end))
        return false;
    double across[4];
    double along[4];
    for (unsigned i = 0; i <= degree; ++i) {
        const GR_Point2d& p = curve.GetPoint(i);
        if (!IsWithinApartBound(p))
            return false;
        across[i] = Cross(direction, p - start) / length;
        along[i] = Dot(direction, p - start) / length;
    }
    const double sign = across[0] < 0.0 ? -1.0 : 1.0;
    for (unsigned i = 0; i <= degree; ++i)
        across[i] *= sign;
    const double floor = distance + 4.0 * s_strayBound;
    bool apart = StaysAbove(across, degree, floor, s_apartHalvings);
    if (!apart) {
        // Before the start along the line, or past its end.
        const double side = along[0] < 0.0 ? -1.0 : 1.0;
        const double shift = along[0] < 0.0 ? 0.0 : -length;
        for (unsigned i = 0; i <= degree; ++i)
            along[i] = side * along[i] + shift;
        apart = StaysAbove(along, degree, floor, s_apartHalvings);
    }
    // The stray bound holds only where the halvings stop soon enough.
    return apart && SmallPieceSpan(curve) != 0.0;
}

// A worker's search on the whole curves, whose boxes are tested here once for the worker's first level; its window
// test stays, on the from parameter moved into the curve's range.
bool RunSearch(const GR_Bezier2d& curve, const GR_Bezier2d& other, const Intersection& from, const double distance,
               const GR_Bezier2d::GapTest& test, Intersection& best, SearchDirection direction, bool gapSearch,
               GR_Bezier2d::ChordRecords* chords)
{
    if (!IsWindowOnCurve(curve, from, best, direction))
        return false;
    GR_Box2d box = curve.GetBox();
    if (gapSearch)
        box.Inflate(distance);
    if (!box.IsIntersecting(other.GetBox()))
        return false;
    GR_Bezier2d::IntersectionInfo info = MakeInfo(curve, other, from, best, test, distance, direction);
    if (!IsPieceInWindow(curve, info, direction))
        return false;
    // Walls that share an end: the proof spares the halvings that would show the shared point to be all there is.
    bool found = false;
    if (gapSearch && curve.GetDegree() + other.GetDegree() > 2 &&
        DecideBySharedPoint(curve, other, info, direction, found))
        return found;
    // A line and a bowed curve boxed within reach of each other only by the curve's control points.
    const bool oneLine = (curve.GetDegree() == 1) != (other.GetDegree() == 1);
    if (oneLine && (ProveApart(curve, other, distance) || ProveApart(other, curve, distance)))
        return false;
    // Two lines are never halved: their chords' records, when the caller has them, are all the search offers.
    const bool twoLines = curve.GetDegree() == 1 && other.GetDegree() == 1;
    unsigned splitsLeft = GR_Bezier2d::s_maxSplits;
    if (chords && twoLines)
        return OfferChordRecords(curve, other, *chords, info, direction, gapSearch);
    return SearchMeetingPieces(Piece{curve, 0, splitsLeft}, Piece{other, 0, splitsLeft}, info, direction, gapSearch);
}

int CollectIntersections(const Piece& a, const Piece& b, std::vector<Intersection>& result)
{
    if (!a.m_curve.GetBox().IsIntersecting(b.m_curve.GetBox()))
        return 0;
    int count = 0;
    const bool split =
        VisitHalves(a, b, [&](const Piece& pa, const Piece& pb) { count += CollectIntersections(pa, pb, result); });
    if (split)
        return count;
    Intersection records[2];
    count = a.m_curve.GetChord().GetIntersection(b.m_curve.GetChord(), records[0], records[1]);
    for (int i = 0; i < count; ++i) {
        records[i].m_first.m_t = a.m_curve.MapParameter(records[i].m_first.m_t);
        records[i].m_second.m_t = b.m_curve.MapParameter(records[i].m_second.m_t);
        result.push_back(records[i]);
    }
    return count;
}

// `reach` is the segment's box, taken once for the whole descent.
int CollectSegmentIntersections(const GR_Bezier2d& curve, unsigned depth, unsigned& splitsLeft,
                                const GR_Segment2d& segment, const GR_Box2d& reach, std::vector<Intersection>& result)
{
    if (!reach.IsIntersecting(curve.GetBox()))
        return 0;
    GR_Bezier2d left = MakeHalf(curve), right = MakeHalf(curve);
    if (curve.SplitForSearch(depth, splitsLeft, left, right)) {
        const int fromLeft = CollectSegmentIntersections(left, depth + 1, splitsLeft, segment, reach, result);
        return fromLeft + CollectSegmentIntersections(right, depth + 1, splitsLeft, segment, reach, result);
    }
    Intersection records[2];
    const int count = curve.GetChord().GetIntersection(segment, records[0], records[1]);
    for (int i = 0; i < count; ++i) {
        records[i].m_first.m_t = curve.MapParameter(records[i].m_first.m_t);
        result.push_back(records[i]);
    }
    return count;
}

int CollectSelfIntersections(const GR_Bezier2d& curve, unsigned depth, unsigned& splitsLeft,
                             std::vector<Intersection>& result)
{
    if (curve.GetDegree() < 2 || curve.GetCurveCharacteristic() != 4)
        return 0;
    GR_Bezier2d left = MakeHalf(curve), right = MakeHalf(curve);
    if (!curve.SplitForSearch(depth, splitsLeft, left, right))
        return 0;
    // The halves share the split point; opening the right one there keeps that point from counting as a crossing.
    right.SetStartKind(GR_Constants::Open);
    if (const int count = CollectSelfIntersections(left, depth + 1, splitsLeft, result); count > 0)
        return count;
    if (const int count = CollectSelfIntersections(right, depth + 1, splitsLeft, result); count > 0)
        return count;
    return CollectIntersections(Piece{left, depth + 1, splitsLeft}, Piece{right, depth + 1, splitsLeft}, result);
}

bool AnyIntersection(const Piece& a, const Piece& b)
{
    if (!a.m_curve.GetBox().IsIntersecting(b.m_curve.GetBox()))
        return false;
    bool found = false;
    const bool split = VisitHalves(a, b, [&](const Piece& pa, const Piece& pb) {
        if (!found)
            found = AnyIntersection(pa, pb);
    });
    if (split)
        return found;
    return a.m_curve.GetChord().IsIntersecting(b.m_curve.GetChord());
}

bool AnySegmentIntersection(const GR_Bezier2d& curve, unsigned depth, unsigned& splitsLeft, const GR_Segment2d& segment)
{
    if (!segment.GetBox().IsIntersecting(curve.GetBox()))
        return false;
    GR_Bezier2d left = MakeHalf(curve), right = MakeHalf(curve);
    if (curve.SplitForSearch(depth, splitsLeft, left, right))
        return AnySegmentIntersection(left, depth + 1, splitsLeft, segment) ||
               AnySegmentIntersection(right, depth + 1, splitsLeft, segment);
    return curve.GetChord().IsIntersecting(segment);
}

int CountDirected(const GR_Bezier2d& curve, unsigned depth, unsigned& splitsLeft, const GR_Segment2d& segment,
                  bool& touched, double& minT)
{
    if (!segment.GetBox().IsIntersecting(curve.GetBox()))
        return 0;
    GR_Bezier2d left = MakeHalf(curve), right = MakeHalf(curve);
    if (curve.SplitForSearch(depth, splitsLeft, left, right)) {
        const int fromLeft = CountDirected(left, depth + 1, splitsLeft, segment, touched, minT);
        return fromLeft + CountDirected(right, depth + 1, splitsLeft, segment, touched, minT);
    }
    GR_Segment2d::IntersectionType crossing;
    if (!segment.GetNonColinearIntersection(curve.GetChord(), crossing))
        return 0;
    if (crossing.m_thisAtEnd)
        touched = true;
    if (crossing.m_t1 < minT)
        minT = crossing.m_t1;
    return crossing.m_kind;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Collecting and testing

int GR_Bezier2d::GetIntersections(const GR_Bezier2d& other, std::vector<Intersection>& result) const
{
    unsigned splitsLeft = s_maxSplits;
    return CollectIntersections(Piece{*this, 0, splitsLeft}, Piece{other, 0, splitsLeft}, result);
}

int GR_Bezier2d::GetIntersections(const GR_Segment2d& segment, std::vector<Intersection>& result) const
{
    unsigned splitsLeft = s_maxSplits;
    return CollectSegmentIntersections(*this, 0, splitsLeft, segment, segment.GetBox(), result);
}

int GR_Bezier2d::GetIntersections(std::vector<Intersection>& result) const
{
    unsigned splitsLeft = s_maxSplits;
    return CollectSelfIntersections(*this, 0, splitsLeft, result);
}

bool GR_Bezier2d::IsIntersecting(const GR_Bezier2d& other) const
{
    unsigned splitsLeft = s_maxSplits;
    return AnyIntersection(Piece{*this, 0, splitsLeft}, Piece{other, 0, splitsLeft});
}

bool GR_Bezier2d::IsIntersecting(const GR_Segment2d& segment) const
{
    unsigned splitsLeft = s_maxSplits;
    return AnySegmentIntersection(*this, 0, splitsLeft, segment);
}

int GR_Bezier2d::RecursiveCountDirectedIntersections(const GR_Segment2d& segment, bool& touched, double& minT) const
{
    unsigned splitsLeft = s_maxSplits;
    return CountDirected(*this, 0, splitsLeft, segment, touched, minT);
}

// ---------------------------------------------------------------------------------------------------------------
// First and last meetings

bool GR_Bezier2d::ProvesNoGapAfterSharedStart(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance)
{
    bool otherFromStart = false;
    return ProveOnlyTheSharedPointMeets(curve, true, other, distance, otherFromStart);
}

bool GR_Bezier2d::ProvesApart(const GR_Bezier2d& line, const GR_Bezier2d& curve, double distance)
{
    return ProveApart(line, curve, distance);
}

bool GR_Bezier2d::ProvesOnlyTheSharedPointMeets(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance)
{
    bool otherFromStart = false;
    for (const bool fromStart : {true, false}) {
        Intersection record;
        if (ProveOnlyTheSharedPointMeets(curve, fromStart, other, distance, otherFromStart))
            return GetExactSharedPointRecord(curve, fromStart, other, otherFromStart, record);
    }
    return false;
}

bool GR_Bezier2d::GetMinIntersection(const GR_Bezier2d& other, const Intersection& from, Intersection& best,
                                     ChordRecords* chords) const
{
    const GapTest acceptAll;
    return RunSearch(*this, other, from, 0.0, acceptAll, best, SearchDirection::First, false, chords);
}

bool GR_Bezier2d::GetMaxIntersection(const GR_Bezier2d& other, const Intersection& from, Intersection& best,
                                     ChordRecords* chords) const
{
    const GapTest acceptAll;
    return RunSearch(*this, other, from, 0.0, acceptAll, best, SearchDirection::Last, false, chords);
}

bool GR_Bezier2d::GetMinGap(const GR_Bezier2d& other, const Intersection& from, const double& distance,
                            const GapTest& test, Intersection& best, ChordRecords* chords) const
{
    return RunSearch(*this, other, from, distance, test, best, SearchDirection::First, true, chords);
}

bool GR_Bezier2d::GetMaxGap(const GR_Bezier2d& other, const Intersection& from, const double& distance,
                            const GapTest& test, Intersection& best, ChordRecords* chords) const
{
    return RunSearch(*this, other, from, distance, test, best, SearchDirection::Last, true, chords);
}

// The workers start a subdivision of their own: the pieces they are given count as unsplit curves.

bool GR_Bezier2d::GetMinIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info)
{
    unsigned splitsLeft = s_maxSplits;
    return SearchPieces(Piece{a, 0, splitsLeft}, Piece{b, 0, splitsLeft}, info, SearchDirection::First, false);
}

bool GR_Bezier2d::GetMaxIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info)
{
    unsigned splitsLeft = s_maxSplits;
    return SearchPieces(Piece{a, 0, splitsLeft}, Piece{b, 0, splitsLeft}, info, SearchDirection::Last, false);
}

bool GR_Bezier2d::GetMinGap(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info)
{
    unsigned splitsLeft = s_maxSplits;
    return SearchPieces(Piece{a, 0, splitsLeft}, Piece{b, 0, splitsLeft}, info, SearchDirection::First, true);
}

bool GR_Bezier2d::GetMaxGap(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info)
{
    unsigned splitsLeft = s_maxSplits;
    return SearchPieces(Piece{a, 0, splitsLeft}, Piece{b, 0, splitsLeft}, info, SearchDirection::Last, true);
}
