// Intersections, containment, closest point, boxes and polygon measures of GR_BezierPath2d.
//
// Every curve-level computation is done by GR_Bezier2d on curve k with its range set to [k, k + 1], so the
// parameters that come back are path parameters. The path level only decides which curves meet, in which order and
// with which end kinds: ranges of curves are halved at their middle boundary and pruned by their control boxes.

#include "graphics/vector/GR_BezierPath2d.h"

#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsIntegerParameter(double t)
{
    return std::floor(t) == t;
}

unsigned CurveCount(const GR_BezierPath2d::Interval& range)
{
    return static_cast<unsigned>(range.m_last - range.m_first);
}

GR_BezierPath2d::Interval WholePath(const GR_BezierPath2d& path)
{
    GR_BezierPath2d::Interval range;
    range.m_first = 0;
    range.m_last = static_cast<uint16_t>(path.GetNumBezier());
    range.m_startKind = GR_Constants::Closed;
    range.m_endKind = GR_Constants::Closed;
    return range;
}

// The left half keeps the range's start kind and gets a closed end; the right half starts with `rightStart`.
void Halve(const GR_BezierPath2d::Interval& range, GR_Constants::Boundary rightStart, GR_BezierPath2d::Interval& left,
           GR_BezierPath2d::Interval& right)
{
    const uint16_t mid = static_cast<uint16_t>((range.m_first + range.m_last) / 2);
    left = range;
    left.m_last = mid;
    left.m_endKind = GR_Constants::Closed;
    right = range;
    right.m_first = mid;
    right.m_startKind = rightStart;
}

// Runs `visit` over the pairs of a range search in their binding order (both ranges halved when both hold more than
// one curve, otherwise the one that does; left halves first), each range with its box: each half is visited with both
// halves of the other range, and a search that tests the boxes works each out once. A range that is not halved keeps
// the box it came with. Every pair is visited; the results are or-ed.
template <class Box, class Visit>
bool VisitPathHalvesWithBoxes(GR_BezierPath2d::Interval& a, Box& aBox, GR_BezierPath2d::Interval& b, Box& bBox,
                              Visit visit)
{
    GR_BezierPath2d::Interval a1, a2, b1, b2;
    const bool splitA = CurveCount(a) > 1;
    const bool splitB = CurveCount(b) > 1;
    bool found = false;
    if (splitA && splitB) {
        Halve(a, GR_Constants::Closed, a1, a2);
        Halve(b, GR_Constants::Closed, b1, b2);
        Box a1Box = aBox.Half(&a1);
        Box a2Box = aBox.Half(&a2);
        Box b1Box = bBox.Half(&b1);
        Box b2Box = bBox.Half(&b2);
        found = visit(a1, a1Box, b1, b1Box);
        found = visit(a1, a1Box, b2, b2Box) || found;
        found = visit(a2, a2Box, b1, b1Box) || found;
        found = visit(a2, a2Box, b2, b2Box) || found;
    } else if (splitA) {
        Halve(a, GR_Constants::Closed, a1, a2);
        Box a1Box = aBox.Half(&a1);
        Box a2Box = aBox.Half(&a2);
        found = visit(a1, a1Box, b, bBox);
        found = visit(a2, a2Box, b, bBox) || found;
    } else {
        Halve(b, GR_Constants::Closed, b1, b2);
        Box b1Box = bBox.Half(&b1);
        Box b2Box = bBox.Half(&b2);
        found = visit(a, aBox, b1, b1Box);
        found = visit(a, aBox, b2, b2Box) || found;
    }
    return found;
}

// Runs `visit` over the pairs of a range search in their binding order: both ranges halved when both hold more than
// one curve, otherwise the one that does; left halves first. Every pair is visited; the results are or-ed.
template <class Visit> bool VisitPathHalves(GR_BezierPath2d::Interval& a, GR_BezierPath2d::Interval& b, Visit visit)
{
    struct NoBox
    {
        const GR_BezierPath2d* m_path;
        GR_BezierPath2d::Interval* m_range;

        NoBox Half(GR_BezierPath2d::Interval* half) const { return NoBox{m_path, half}; }
    };
    NoBox aBox{nullptr, &a};
    NoBox bBox{nullptr, &b};
    return VisitPathHalvesWithBoxes(
        a, aBox, b, bBox,
        [&](GR_BezierPath2d::Interval& x, NoBox&, GR_BezierPath2d::Interval& y, NoBox&) { return visit(x, y); });
}

bool SamePoint(const GR_BezierPath2d::Point& p, const GR_BezierPath2d::Point& q)
{
    return p.x == q.x && p.y == q.y;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Intersections

int GR_BezierPath2d::GetIntersections(const GR_Segment2d& segment,
                                      std::vector<GR_Segment2d::Intersection>& result) const
{
    // A line through a stroke meets few of its curves: a curve whose control box misses the segment's, the first
    // test the curve's own search makes, is passed without being made.
    const GR_Box2d reach = segment.GetBox();
    int count = 0;
    for (unsigned k = 0, curves = GetNumBezier(); k < curves; ++k) {
        const CurveSpan span = GetCurveSpan(k);
        GR_Box2d controls;
        for (unsigned i = span.first; i <= span.last; ++i)
            controls.AddClosed(GetPoint(i));
        if (!reach.IsIntersecting(controls))
            continue;
        const GR_Bezier2d bezier = GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed);
        count += bezier.GetIntersections(segment, result);
    }
    return count;
}

bool GR_BezierPath2d::IsIntersecting(const GR_Segment2d& segment) const
{
    for (unsigned k = 0, curves = GetNumBezier(); k < curves; ++k) {
        if (GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed).IsIntersecting(segment))
            return true;
    }
    return false;
}

struct GR_BezierPath2d::RangeBox
{
    RangeBox(const GR_BezierPath2d* path, Interval* range) : m_path(path), m_range(range) {}

    const GR_BezierPath2d* m_path;
    Interval* m_range;
    GR_Box2d m_box;
    bool m_known = false;

    RangeBox Half(Interval* half) const { return RangeBox{m_path, half}; }

    const GR_Box2d& Get()
    {
        if (!m_known) {
            m_box = m_path->GetBox(*m_range);
            m_known = true;
        }
        return m_box;
    }
};

struct GR_BezierPath2d::KeptRangeBox
{
    KeptRangeBox(const GR_BezierPath2d* path, Interval* range, HalvedBox* kept, unsigned node = 0)
        : m_path(path), m_range(range), m_kept(kept), m_node(node)
    {
    }

    const GR_BezierPath2d* m_path;
    Interval* m_range;
    GR_Box2d m_box;
    bool m_known = false;
    // The kept boxes of the path's halving and this range's place among them, ranges in the order of a walk that
    // takes a range before its left half and its left half before its right half: the left half of the range at
    // `m_node` is the next one, its right half follows the left half's 2 * (its curves) - 1 ranges.
    HalvedBox* m_kept;
    unsigned m_node;

    KeptRangeBox Half(Interval* half) const
    {
        const unsigned node =
            half->m_first == m_range->m_first ? m_node + 1 : m_node + 2 * (half->m_first - m_range->m_first);
        return KeptRangeBox{m_path, half, m_kept, node};
    }

    const GR_Box2d& Get()
    {
        if (!m_known) {
            if (m_kept && m_range->m_startKind == GR_Constants::Closed && m_range->m_endKind == GR_Constants::Closed) {
                HalvedBox& kept = m_kept[m_node];
                if (!kept.m_known) {
                    kept.m_box = m_path->GetBox(*m_range);
                    kept.m_known = true;
                }
                m_box = kept.m_box;
            } else {
                m_box = m_path->GetBox(*m_range);
            }
            m_known = true;
        }
        return m_box;
    }
};

int GR_BezierPath2d::GetIntersections(const GR_BezierPath2d& other, bool includeEnds,
                                      std::vector<GR_Segment2d::Intersection>& result) const
{
    return GetIntersections(other, includeEnds, result, nullptr, nullptr);
}

int GR_BezierPath2d::GetIntersections(const GR_BezierPath2d& other, bool includeEnds,
                                      std::vector<GR_Segment2d::Intersection>& result, HalvedBox* boxes,
                                      HalvedBox* otherBoxes) const
{
    if (GetNumBezier() == 0 || other.GetNumBezier() == 0)
        return 0;
    Interval range = WholePath(*this);
    Interval otherRange = WholePath(other);
    if (!includeEnds) {
        // Ends shared with the other path are where strokes are joined, not where they cross.
        const Point& first = m_points.front();
        const Point& last = m_points.back();
        const Point& otherFirst = other.m_points.front();
        const Point& otherLast = other.m_points.back();
        if (SamePoint(first, otherFirst) || SamePoint(first, otherLast))
            range.m_startKind = GR_Constants::Open;
        if (SamePoint(last, otherFirst) || SamePoint(last, otherLast))
            range.m_endKind = GR_Constants::Open;
    }
    KeptRangeBox box{this, &range, boxes};
    KeptRangeBox otherBox{&other, &otherRange, otherBoxes};
    return GetIntersections(other, range, otherRange, box, otherBox, result);
}

int GR_BezierPath2d::GetIntersections(const GR_BezierPath2d& other, Interval& range, Interval& otherRange,
                                      std::vector<GR_Segment2d::Intersection>& result) const
{
    KeptRangeBox box{this, &range, nullptr};
    KeptRangeBox otherBox{&other, &otherRange, nullptr};
    return GetIntersections(other, range, otherRange, box, otherBox, result);
}

int GR_BezierPath2d::GetIntersections(const GR_BezierPath2d& other, Interval& range, Interval& otherRange,
                                      KeptRangeBox& box, KeptRangeBox& otherBox,
                                      std::vector<GR_Segment2d::Intersection>& result) const
{
    if (!box.Get().IsIntersecting(otherBox.Get()))
        return 0;
    if (CurveCount(range) > 1 || CurveCount(otherRange) > 1) {
        int count = 0;
        VisitPathHalvesWithBoxes(range, box, otherRange, otherBox,
                                 [&](Interval& a, KeptRangeBox& aBox, Interval& b, KeptRangeBox& bBox) {
                                     count += GetIntersections(other, a, b, aBox, bBox, result);
                                     return false;
                                 });
        return count;
    }
    const GR_Bezier2d a = GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
    const GR_Bezier2d b = other.GetRangeBezier(otherRange.m_first, otherRange.m_startKind, otherRange.m_endKind);
    return a.GetIntersections(b, result);
}

int GR_BezierPath2d::GetIntersections(Interval& range, std::vector<GR_Segment2d::Intersection>& result) const
{
    if (CurveCount(range) == 0)
        return 0;
    if (CurveCount(range) == 1) {
        const GR_Bezier2d bezier = GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
        return bezier.GetIntersections(result);
    }
    // The right half starts open so that the point the halves share is not taken for a crossing.
    Interval left, right;
    Halve(range, GR_Constants::Open, left, right);
    int count = GetIntersections(left, result);
    count += GetIntersections(right, result);
    count += GetIntersections(*this, left, right, result);
    return count;
}

// ---------------------------------------------------------------------------------------------------------------
// First and last intersections and gaps

namespace {

using RangeSearch = bool (*)(GR_BezierPath2d::Interval&, GR_BezierPath2d::Interval&,
                             GR_BezierPath2d::IntersectionInfo&);

GR_BezierPath2d::IntersectionInfo StartSearch(const GR_BezierPath2d& path, const GR_BezierPath2d& other,
                                              const GR_Segment2d::Intersection& from, GR_Segment2d::Intersection& best)
{
    return GR_BezierPath2d::IntersectionInfo{.m_path1 = &path,
                                             .m_path2 = &other,
                                             .m_from = &from,
                                             .m_best = best,
                                             .m_bestSides = {},
                                             .m_gapTest = nullptr,
                                             .m_gapDistance = {0.0, 0.0},
                                             .m_cumulativeLength = {},
                                             .m_samePath = false,
                                             .m_oneOffer = false,
                                             .m_lineChords = nullptr};
}

GR_BezierPath2d::IntersectionInfo StartGapSearch(const GR_BezierPath2d& path, const GR_BezierPath2d& other,
                                                 const GR_Segment2d::Intersection& from, double distance,
                                                 const GR_Bezier2d::GapTest& test, GR_Segment2d::Intersection& best,
                                                 bool samePath)
{
    GR_BezierPath2d::IntersectionInfo info = StartSearch(path, other, from, best);
    info.m_gapTest = &test;
    info.m_gapDistance[0] = distance;
    info.m_gapDistance[1] = 2.0 * distance;
    info.m_samePath = samePath;
    return info;
}

// A path finds no gap between parts of itself that lie close together along it, and the one curve of a path lies at
// no distance from itself: searched against itself, or against a path of the same shape, it can only come back empty
// (a walk searches every wall it leaves against itself).
bool IsOneCurveAgainstItself(const GR_BezierPath2d& path, bool samePath, double distance)
{
    return samePath && path.GetNumBezier() == 1 && 0.0 <= 2.0 * distance;
}

// Searches the whole of both paths; the best changes only when the search finds something better than it.
bool SearchWholePaths(GR_BezierPath2d::IntersectionInfo& info, RangeSearch search)
{
    if (info.m_path1->GetNumBezier() == 0 || info.m_path2->GetNumBezier() == 0)
        return false;
    GR_BezierPath2d::Interval range = WholePath(*info.m_path1);
    GR_BezierPath2d::Interval otherRange = WholePath(*info.m_path2);
    return search(range, otherRange, info);
}

enum class Window
{
    After,  // after the from parameter, up to the best
    Before, // before the from parameter, down to the best
};

bool IsSingleLine(const GR_BezierPath2d& path)
{
    return path.GetNumPoints() == 2 && path.GetNumBoundaries() == 2;
}

// What the chords' records of two single lines tell of a search between them.
enum class LineVerdict
{
    NoBetterRecord,
    OneOffer, // the curve search can accept one record at most, tested against the best as given
    AnyRecord,
};

// A search between two single lines halves neither: the curve search goes straight to their chords and offers only
// the chords' own records, mapped through the range [0, 1] of curve 0 and windowed on the from parameter moved into
// that range. When none of them falls in the window, the search can only come back empty, and it need not be set up
// (a walk searches thousands of walls that share the end it leaves from, where the only record lies). Nor when the
// only one in it reads as the best in the order tests: the walk's joint, met again on the wall it turns onto. A line
// evaluated at its own end has the chord's directions, so the chord's record reads as the offered one does; and the
// first record offered is tested against the best as given, the second too when the first cannot win. So is a second
// record that reads as the first, for it cannot beat it. The chords' records are left in `chords` (none when the
// paths are not two single lines): the curve search offers them as they are, the chords being its own.
LineVerdict MayLinesBeatBest(const GR_BezierPath2d& path, const GR_BezierPath2d& other,
                             const GR_Segment2d::Intersection& from, const GR_Segment2d::Intersection& best,
                             const double* gapDistance, Window window, GR_Bezier2d::ChordRecords& chords)
{
    chords.m_count = 0;
    if (&path == &other || !IsSingleLine(path) || !IsSingleLine(other))
        return LineVerdict::AnyRecord;
    const GR_Segment2d chord(path.GetPoint(0), path.GetPoint(1), GR_Constants::Closed, GR_Constants::Closed);
    const GR_Segment2d otherChord(other.GetPoint(0), other.GetPoint(1), GR_Constants::Closed, GR_Constants::Closed);
    GR_Segment2d::Intersection* records = chords.m_records;
    chords.m_count = gapDistance ? chord.GetGap(otherChord, *gapDistance * *gapDistance, records[0], records[1])
                                 : chord.GetIntersection(otherChord, records[0], records[1]);
    const int count = chords.m_count;
    const double bound = best.m_first.m_t;
    int mayWin = 0;
    for (int i = 0; i < count; ++i) {
        // A path of one curve runs over [0, 1]: the chord's parameter is the path's.
        const double t = records[i].m_first.m_t;
        const bool inWindow = window == Window::After ? std::max(from.m_first.m_t, 0.0) < t && t <= bound
                                                      : bound <= t && t < std::min(from.m_first.m_t, 1.0);
        if (inWindow && !records[i].HasSameOrderKey(best))
            ++mayWin;
    }
    if (mayWin == 0)
        return LineVerdict::NoBetterRecord;
    // Lines that touch end to end along one direction meet twice at the same point.
    const bool twiceTheSame =
        count == 2 && records[1].m_second.m_t == records[0].m_second.m_t && records[1].HasSameOrderKey(records[0]);
    return mayWin == 1 || twiceTheSame ? LineVerdict::OneOffer : LineVerdict::AnyRecord;
}

// The chords' records MayLinesBeatBest left, when it worked them out (a search it lets run has one at least).
GR_Bezier2d::ChordRecords* LineChordsOf(GR_Bezier2d::ChordRecords& chords)
{
    return chords.m_count > 0 ? &chords : nullptr;
}

} // namespace

bool GR_BezierPath2d::GetMinIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                                         GR_Segment2d::Intersection& result) const
{
    GR_Bezier2d::ChordRecords chords;
    const LineVerdict verdict = MayLinesBeatBest(*this, other, from, result, nullptr, Window::After, chords);
    if (verdict == LineVerdict::NoBetterRecord)
        return false;
    IntersectionInfo info = StartSearch(*this, other, from, result);
    info.m_oneOffer = verdict == LineVerdict::OneOffer;
    info.m_lineChords = LineChordsOf(chords);
    return SearchWholePaths(info, &GR_BezierPath2d::GetMinIntersection);
}

bool GR_BezierPath2d::GetMinIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                                         GR_Segment2d::Intersection& result, HalvedBox* boxes,
                                         HalvedBox* otherBoxes) const
{
    GR_Bezier2d::ChordRecords chords;
    const LineVerdict verdict = MayLinesBeatBest(*this, other, from, result, nullptr, Window::After, chords);
    if (verdict == LineVerdict::NoBetterRecord)
        return false;
    if (GetNumBezier() == 0 || other.GetNumBezier() == 0)
        return false;
    IntersectionInfo info = StartSearch(*this, other, from, result);
    info.m_oneOffer = verdict == LineVerdict::OneOffer;
    info.m_lineChords = LineChordsOf(chords);
    Interval range = WholePath(*this);
    Interval otherRange = WholePath(other);
    // Every range the search halves the whole paths into is closed at both ends: each has its place among the kept.
    KeptRangeBox box{this, &range, boxes};
    KeptRangeBox otherBox{&other, &otherRange, otherBoxes};
    return GetMinIntersection(range, otherRange, info, box, otherBox);
}

bool GR_BezierPath2d::GetMaxIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                                         GR_Segment2d::Intersection& result) const
{
    GR_Bezier2d::ChordRecords chords;
    const LineVerdict verdict = MayLinesBeatBest(*this, other, from, result, nullptr, Window::Before, chords);
    if (verdict == LineVerdict::NoBetterRecord)
        return false;
    IntersectionInfo info = StartSearch(*this, other, from, result);
    info.m_oneOffer = verdict == LineVerdict::OneOffer;
    info.m_lineChords = LineChordsOf(chords);
    return SearchWholePaths(info, &GR_BezierPath2d::GetMaxIntersection);
}

bool GR_BezierPath2d::GetMinGap(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                                const double& distance, const GR_Bezier2d::GapTest& test,
                                GR_Segment2d::Intersection& result) const
{
    GR_Bezier2d::ChordRecords chords;
    if (MayLinesBeatBest(*this, other, from, result, &distance, Window::After, chords) == LineVerdict::NoBetterRecord)
        return false;
    const bool samePath = *this == other;
    if (IsOneCurveAgainstItself(*this, samePath, distance))
        return false;
    IntersectionInfo info = StartGapSearch(*this, other, from, distance, test, result, samePath);
    info.m_lineChords = LineChordsOf(chords);
    return SearchWholePaths(info, &GR_BezierPath2d::GetMinGap);
}

bool GR_BezierPath2d::GetMaxGap(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                                const double& distance, const GR_Bezier2d::GapTest& test,
                                GR_Segment2d::Intersection& result) const
{
    GR_Bezier2d::ChordRecords chords;
    if (MayLinesBeatBest(*this, other, from, result, &distance, Window::Before, chords) == LineVerdict::NoBetterRecord)
        return false;
    const bool samePath = *this == other;
    if (IsOneCurveAgainstItself(*this, samePath, distance))
        return false;
    IntersectionInfo info = StartGapSearch(*this, other, from, distance, test, result, samePath);
    info.m_lineChords = LineChordsOf(chords);
    return SearchWholePaths(info, &GR_BezierPath2d::GetMaxGap);
}

namespace {

// EvaluateAndRound at a boundary of a single line: the end on the grid, and the line itself as the direction that
// leaves it along the path. The general evaluation makes a curve for each side of the boundary, and most walls and
// every gap stroke are single lines.
void EvaluateAtBoundary(const GR_BezierPath2d& path, double t, GR_Segment2d::PointInfo& info)
{
    if (!IsSingleLine(path)) {
        path.EvaluateAndRound(t, info);
        return;
    }
    const GR_Point2d start = path.GetPoint(0);
    const GR_Point2d end = path.GetPoint(1);
    const bool atEnd = std::clamp(t, 0.0, 1.0) == 1.0;
    info.m_point = GR_Grid::Snap(atEnd ? end : start);
    info.m_backward = atEnd ? -(end - start) : GR_Vector2d();
    info.m_forward = atEnd ? GR_Vector2d() : end - start;
    info.m_t = t;
}

// At a boundary the curve-level record only knows the piece it came from; the path knows both curves that meet.
void RecomputeBoundaryRecords(const GR_BezierPath2d::IntersectionInfo& info, GR_Segment2d::Intersection& candidate,
                              bool secondToo)
{
    if (IsIntegerParameter(candidate.m_first.m_t))
        EvaluateAtBoundary(*info.m_path1, candidate.m_first.m_t, candidate.m_first);
    if (secondToo && IsIntegerParameter(candidate.m_second.m_t))
        EvaluateAtBoundary(*info.m_path2, candidate.m_second.m_t, candidate.m_second);
}

// Recomputes the boundary records of the record a crossing search returned, and tells whether it sorts before
// (`less`) or after the best. The curve search asked that already of a record it offered alone against this very
// best: when the recomputed record reads as the offered one did, the answer stands.
bool RecomputeAndTestOrder(const GR_BezierPath2d::IntersectionInfo& info, GR_Segment2d::Intersection& candidate,
                           bool less)
{
    if (info.m_oneOffer) {
        const GR_Segment2d::Intersection offered = candidate;
        RecomputeBoundaryRecords(info, candidate, true);
        if (candidate.HasSameOrderKey(offered))
            return true;
    } else {
        RecomputeBoundaryRecords(info, candidate, true);
    }
    return less ? candidate.IsLess(info.m_best, info.m_bestSides) : candidate.IsGreater(info.m_best, info.m_bestSides);
}

} // namespace

bool GR_BezierPath2d::GetMinIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info)
{
    RangeBox box{info.m_path1, &range};
    RangeBox otherBox{info.m_path2, &otherRange};
    return GetMinIntersection(range, otherRange, info, box, otherBox);
}

template <class Box>
bool GR_BezierPath2d::GetMinIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info, Box& box,
                                         Box& otherBox)
{
    if (info.m_from->m_first.m_t >= range.m_last || range.m_first > info.m_best.m_first.m_t)
        return false;
    if (CurveCount(range) > 1 || CurveCount(otherRange) > 1) {
        if (!box.Get().IsIntersecting(otherBox.Get()))
            return false;
        return VisitPathHalvesWithBoxes(
            range, box, otherRange, otherBox,
            [&](Interval& a, Box& aBox, Interval& b, Box& bBox) { return GetMinIntersection(a, b, info, aBox, bBox); });
    }
    // The curve search would test the boxes of the two curves first, which are the boxes of their ranges: most pairs
    // of curves end there, and the curves need not be made for it.
    if (!box.Get().IsIntersecting(otherBox.Get()))
        return false;
    const GR_Bezier2d a = info.m_path1->GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
    const GR_Bezier2d b =
        info.m_path2->GetRangeBezier(otherRange.m_first, otherRange.m_startKind, otherRange.m_endKind);
    GR_Segment2d::Intersection candidate = info.m_best;
    if (!a.GetMinIntersection(b, *info.m_from, candidate, info.m_lineChords) ||
        !RecomputeAndTestOrder(info, candidate, true))
        return false;
    info.m_best = candidate;
    info.m_bestSides.Forget();
    return true;
}

bool GR_BezierPath2d::GetMaxIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info)
{
    if (info.m_from->m_first.m_t <= range.m_first || range.m_last < info.m_best.m_first.m_t)
        return false;
    if (CurveCount(range) > 1 || CurveCount(otherRange) > 1) {
        if (!info.m_path1->GetBox(range).IsIntersecting(info.m_path2->GetBox(otherRange)))
            return false;
        return VisitPathHalves(range, otherRange,
                               [&](Interval& a, Interval& b) { return GetMaxIntersection(a, b, info); });
    }
    // The curve search tests the boxes of the two curves first, which are the boxes of their ranges.
    const GR_Bezier2d a = info.m_path1->GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
    const GR_Bezier2d b =
        info.m_path2->GetRangeBezier(otherRange.m_first, otherRange.m_startKind, otherRange.m_endKind);
    GR_Segment2d::Intersection candidate = info.m_best;
    if (!a.GetMaxIntersection(b, *info.m_from, candidate, info.m_lineChords) ||
        !RecomputeAndTestOrder(info, candidate, false))
        return false;
    info.m_best = candidate;
    info.m_bestSides.Forget();
    return true;
}

namespace {

bool GapBoxesMeet(const GR_BezierPath2d::IntersectionInfo& info, GR_BezierPath2d::Interval& range,
                  GR_BezierPath2d::Interval& otherRange)
{
    GR_Box2d box = info.m_path1->GetBox(range);
    const double distance = info.m_gapDistance[0];
    if (!box.IsEmpty() && distance > 0.0)
        box.Inflate(distance);
    return box.IsIntersecting(info.m_path2->GetBox(otherRange));
}

} // namespace

bool GR_BezierPath2d::GetMinGap(Interval& range, Interval& otherRange, IntersectionInfo& info)
{
    if (info.m_from->m_first.m_t >= range.m_last || range.m_first > info.m_best.m_first.m_t)
        return false;
    if (CurveCount(range) > 1 || CurveCount(otherRange) > 1) {
        if (!GapBoxesMeet(info, range, otherRange))
            return false;
        return VisitPathHalves(range, otherRange, [&](Interval& a, Interval& b) { return GetMinGap(a, b, info); });
    }
    // A path finds no gap between parts of itself that lie close together along it. The grown boxes of the two
    // curves are left to the curve search, which tests them first: they are the boxes of the two ranges.
    if (info.m_samePath && GetIntervalDistance(range, otherRange, info) <= info.m_gapDistance[1])
        return false;
    const GR_Bezier2d a = info.m_path1->GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
    const GR_Bezier2d b =
        info.m_path2->GetRangeBezier(otherRange.m_first, otherRange.m_startKind, otherRange.m_endKind);
    GR_Segment2d::Intersection candidate = info.m_best;
    if (!a.GetMinGap(b, *info.m_from, info.m_gapDistance[0], *info.m_gapTest, candidate, info.m_lineChords))
        return false;
    RecomputeBoundaryRecords(info, candidate, !(candidate.m_gapSq > 0.0));
    if (!candidate.IsLess(info.m_best, info.m_bestSides))
        return false;
    info.m_best = candidate;
    info.m_bestSides.Forget();
    return true;
}

bool GR_BezierPath2d::GetMaxGap(Interval& range, Interval& otherRange, IntersectionInfo& info)
{
    if (info.m_from->m_first.m_t <= range.m_first || range.m_last < info.m_best.m_first.m_t)
        return false;
    if (CurveCount(range) > 1 || CurveCount(otherRange) > 1) {
        if (!GapBoxesMeet(info, range, otherRange))
            return false;
        return VisitPathHalves(range, otherRange, [&](Interval& a, Interval& b) { return GetMaxGap(a, b, info); });
    }
    if (info.m_samePath && GetIntervalDistance(range, otherRange, info) <= info.m_gapDistance[1])
        return false;
    const GR_Bezier2d a = info.m_path1->GetRangeBezier(range.m_first, range.m_startKind, range.m_endKind);
    const GR_Bezier2d b =
        info.m_path2->GetRangeBezier(otherRange.m_first, otherRange.m_startKind, otherRange.m_endKind);
    GR_Segment2d::Intersection candidate = info.m_best;
    if (!a.GetMaxGap(b, *info.m_from, info.m_gapDistance[0], *info.m_gapTest, candidate, info.m_lineChords))
        return false;
    RecomputeBoundaryRecords(info, candidate, !(candidate.m_gapSq > 0.0));
    if (!candidate.IsGreater(info.m_best, info.m_bestSides))
        return false;
    info.m_best = candidate;
    info.m_bestSides.Forget();
    return true;
}

double GR_BezierPath2d::GetIntervalDistance(const Interval& range, const Interval& otherRange, IntersectionInfo& info)
{
    // Overlapping ranges lie at no distance along the path: the lengths are not needed for them.
    if (!(range.m_last < otherRange.m_first) && !(otherRange.m_last < range.m_first))
        return 0.0;
    std::vector<double>& lengths = info.m_cumulativeLength;
    if (lengths.empty()) {
        const GR_BezierPath2d& path = *info.m_path1;
        double length = 0.0;
        for (unsigned i = 0, count = path.GetNumPoints(); i < count; ++i) {
            if (i > 0) {
                const GR_Vector2d edge = path.GetPoint(i) - path.GetPoint(i - 1);
                length += std::sqrt(Dot(edge, edge));
            }
            if (path.IsBoundary(i))
                lengths.push_back(length);
        }
    }
    if (range.m_last < otherRange.m_first)
        return lengths[otherRange.m_first] - lengths[range.m_last];
    if (otherRange.m_last < range.m_first)
        return lengths[range.m_first] - lengths[otherRange.m_last];
    return 0.0;
}

// ---------------------------------------------------------------------------------------------------------------
// Containment

int GR_BezierPath2d::CountDirectedIntersections(const GR_Segment2d& segment, bool& touched, double& minT) const
{
    touched = false;
    int sum = 0;
    // A curve lies in the box of its control points. One whose points all lie beyond a side of the segment's box
    // meets it nowhere, which the count tells at its first step, but only after copying the curve out: the many
    // containment tests of a contour against thousands of points meet few of its curves.
    const double lowX = std::min(segment.m_start.x, segment.m_end.x);
    const double highX = std::max(segment.m_start.x, segment.m_end.x);
    const double lowY = std::min(segment.m_start.y, segment.m_end.y);
    const double highY = std::max(segment.m_start.y, segment.m_end.y);
    const auto liesBeyond = [&](const CurveSpan& span) {
        bool left = true, right = true, below = true, above = true;
        for (unsigned i = span.first; i <= span.last; ++i) {
            const GR_Point2d& p = GetPoint(i);
            left = left && p.x < lowX;
            right = right && p.x > highX;
            below = below && p.y < lowY;
            above = above && p.y > highY;
        }
        return left || right || below || above;
    };
    for (unsigned k = 0, curves = GetNumBezier(); k < curves; ++k) {
        if (liesBeyond(GetCurveSpan(k)))
            continue;
        const GR_Bezier2d bezier = GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed);
        sum += bezier.RecursiveCountDirectedIntersections(segment, touched, minT);
    }
    return sum;
}

bool GR_BezierPath2d::IsContaining(const GR_Point2d& point, GR_Constants::FillType fill) const
{
    if (IsEmpty())
        return false;
    const GR_Box2d box = GetControlBox();
    if (!box.IsContaining(point))
        return false;
    // A ray to the right that certainly leaves the box. Each full crossing counts +-4 (a crossing through a point
    // where two curves meet counts +-2 on each), so the sum is four times the winding number.
    const double width = box.GetMax().x - box.GetMin().x;
    const GR_Segment2d ray(point, GR_Point2d(point.x + width + 1.0, point.y), GR_Constants::Closed,
                           GR_Constants::Closed);
    bool touched = false;
    double minT = std::numeric_limits<double>::max();
    const int sum = CountDirectedIntersections(ray, touched, minT);
    if (fill == GR_Constants::EvenOdd) {
        const int remainder = sum % 8;
        return remainder == 4 || remainder == -4;
    }
    return sum != 0 && sum % 4 == 0;
}

bool GR_BezierPath2d::IsInside(const GR_BezierPath2d& other, GR_Constants::FillType fill) const
{
    if (IsEmpty() || other.IsEmpty())
        return false;
    if (!other.GetControlBox().IsContaining(GetBoundaryBox()))
        return false;
    if (!other.IsContaining(GetPoint(0), fill))
        return false;
    std::vector<GR_Segment2d::Intersection> intersections;
    return GetIntersections(other, true, intersections) == 0;
}

bool GR_BezierPath2d::IsOutside(const GR_BezierPath2d& other, GR_Constants::FillType fill) const
{
    if (IsEmpty() || other.IsEmpty())
        return false;
    if (!GetControlBox().IsIntersecting(other.GetControlBox()))
        return true;
    if (other.IsContaining(GetPoint(0), fill))
        return false;
    std::vector<GR_Segment2d::Intersection> intersections;
    return GetIntersections(other, true, intersections) == 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Closest point, boxes and measures

bool GR_BezierPath2d::GetClosestPoint(const GR_Point2d& point, double& distanceSq, double& t) const
{
    const unsigned curves = GetNumBezier();
    if (curves == 0)
        return false;
    if (distanceSq <= GetControlBox().GetDistanceSq(point))
        return false;
    bool found = false;
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k < curves; ++k) {
        GetBezier(k, bezier);
        double localT = 0.0;
        if (bezier.GetClosestPoint(point, distanceSq, localT)) {
            t = localT + k;
            found = true;
        }
    }
    return found;
}

GR_Box2d GR_BezierPath2d::GetBox(Interval& range) const
{
    GR_Box2d box;
    if (range.m_first >= GetNumBoundaries() || range.m_last >= GetNumBoundaries())
        return box;
    const unsigned first = GetBoundaryIndex(range.m_first);
    const unsigned last = GetBoundaryIndex(range.m_last);
    if (first >= last)
        return box;
    const Point* points = m_points.data();
    const auto add = [&box, points](unsigned index, GR_Constants::Boundary kind) {
        const GR_Point2d point(points[index].x, points[index].y);
        if (kind == GR_Constants::Open)
            box.AddOpen(point);
        else
            box.AddClosed(point);
    };
    add(first, range.m_startKind);
    box.AddClosedRun(points + first + 1, last - first - 1);
    add(last, range.m_endKind);
    return box;
}

GR_Box2d GR_BezierPath2d::GetBoundaryBox() const
{
    GR_Box2d box;
    for (unsigned k = 0, count = GetNumBoundaries(); k < count; ++k)
        box.AddClosed(GetBoundaryPoint(k));
    return box;
}

double GR_BezierPath2d::GetPolygonLength() const
{
    double length = 0.0;
    for (unsigned i = 1, count = GetNumPoints(); i < count; ++i) {
        const GR_Vector2d edge = GetPoint(i) - GetPoint(i - 1);
        length += std::sqrt(Dot(edge, edge));
    }
    return length;
}

double GR_BezierPath2d::GetPolygonArea() const
{
    const unsigned count = GetNumPoints();
    if (count < 3)
        return 0.0;
    const GR_Point2d origin = GetPoint(0);
    double sum = 0.0;
    for (unsigned i = 1; i + 1 < count; ++i)
        sum += Cross(GetPoint(i) - origin, GetPoint(i + 1) - origin);
    return sum * 0.5;
}
