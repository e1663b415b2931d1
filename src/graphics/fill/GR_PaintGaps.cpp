// Gap closing of the paint fill: which near misses are bridged, and which regions beyond a bridge join the fill.

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_SmallVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Outlines are measured on polylines that stay within this distance of the curves.
constexpr double s_measureTolerance = 0.2;
// How far along the gap axis, in gap lengths, the second cut looks for a narrower place.
constexpr double s_cutAxisReach = 1.5;
constexpr unsigned s_maxCutPointsPerSide = 20;
// The walks around the far side of a gap may cross this many other gap strokes.
constexpr int s_farSideCrossingLimit = 20;

void MakeGapPath(const GR_Point2d& a, const GR_Point2d& b, GR_BezierPath2d& path)
{
    path.Clear();
    path.Append(a, true);
    path.Append(b, true);
}

using FirstHits = std::vector<std::pair<const GR_BezierPath2d*, GR_Segment2d::Intersection>>;

void SetFirstHit(FirstHits& hits, const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting)
{
    for (auto& [known, hit] : hits) {
        if (known == path) {
            hit = meeting;
            return;
        }
    }
    hits.emplace_back(path, meeting);
}

// A point away from a curve's joints has its two directions pointing exactly opposite ways.
bool IsSmoothPoint(const GR_Segment2d::PointInfo& info)
{
    return Cross(info.m_backward, info.m_forward) == 0.0 && Dot(info.m_backward, info.m_forward) < 0.0;
}

// The polyline of the path into the list, in place of what it held.
void FlattenInto(const GR_BezierPath2d& path, std::vector<GR_Point2d>& points)
{
    const double tolerances[3] = {s_measureTolerance, s_measureTolerance, s_measureTolerance};
    const GR_BezierPathDiscretizer discretizer(1.0, tolerances);
    points.clear();
    // An outline of lines gives one point for each of its own (and the first again): one block instead of a list grown
    // four or five times for each region a click looks at.
    points.reserve(path.GetNumPoints() + 1);
    discretizer.Discretize(path, points);
    // A closed outline comes back with its first point repeated at the end.
    if (points.size() > 1 && points.front() == points.back())
        points.pop_back();
}

std::vector<GR_Point2d> Flatten(const GR_BezierPath2d& path)
{
    std::vector<GR_Point2d> points;
    FlattenInto(path, points);
    return points;
}

GR_Segment2d ClosedSegment(const GR_Point2d& a, const GR_Point2d& b)
{
    return GR_Segment2d(a, b, GR_Constants::Closed, GR_Constants::Closed);
}

bool SameSegment(const GR_Segment2d& a, const GR_Segment2d& b)
{
    return a.m_start == b.m_start && a.m_end == b.m_end;
}

// An end of a gap found between two polyline edges, kept off the edge's own corners so that the cut crosses the
// outline instead of running through one of its points.
GR_Point2d InsideEdge(const GR_Point2d& point, double t, const GR_Point2d& a, const GR_Point2d& b)
{
    if (t == 0.0)
        return a + 0.001 * (b - a);
    if (t == 1.0)
        return a + 0.999 * (b - a);
    return point;
}

// The signed area (counter-clockwise positive) of the polygon through the points as a path stores them, in single
// precision: the area a path made of them measures, without making the path for every room's far side.
double StoredPolygonArea(const std::vector<GR_Point2d>& points)
{
    if (points.size() < 3)
        return 0.0;
    const auto stored = [&points](std::size_t i) {
        return GR_Point2d(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    };
    const GR_Point2d origin = stored(0);
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        sum += Cross(stored(i) - origin, stored(i + 1) - origin);
    return sum * 0.5;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Gap test

GR_Paint::PaintGapTest::PaintGapTest(const GR_Paint* paint, const WalkedRanges* walkedRanges, PaintOutline* outline,
                                     const GR_BezierPath2d* pathA, const GR_BezierPath2d* pathB)
    : m_paint(paint), m_walkedRanges(walkedRanges), m_outline(outline), m_pathA(pathA), m_pathB(pathB),
      m_scratch(paint->m_gapTestScratch)
{
}

GR_Paint::PaintGapTest::~PaintGapTest() = default;

int GR_Paint::PaintGapTest::GetIntersections(const GR_BezierPath2d& p, const GR_BezierPath2d& q) const
{
    std::vector<GR_Segment2d::Intersection>& meetings = m_scratch.m_intersections;
    std::vector<uint32_t>& order = m_scratch.m_order;
    std::vector<GR_Segment2d::Intersection>& sorted = m_scratch.m_sortedIntersections;
    meetings.clear();
    sorted.clear();
    p.GetIntersections(q, true, meetings);
    order.resize(meetings.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorted by parameter, equal ones in the order found. A gap segment meets a path a few times, sorted in place;
    // a stable sort would ask for a buffer at every test.
    const auto byParameter = [&](uint32_t a, uint32_t b) {
        return meetings[a].m_second.m_t < meetings[b].m_second.m_t;
    };
    if (order.size() > 16) {
        std::stable_sort(order.begin(), order.end(), byParameter);
    } else {
        for (std::size_t i = 1; i < order.size(); ++i) {
            const uint32_t moving = order[i];
            std::size_t j = i;
            for (; j > 0 && byParameter(moving, order[j - 1]); --j)
                order[j] = order[j - 1];
            order[j] = moving;
        }
    }
    // Of the meetings at one parameter the last one found stands for them, at the parameter of the first.
    for (std::size_t run = 0; run < order.size();) {
        std::size_t end = run + 1;
        while (end < order.size() && !(meetings[order[run]].m_second.m_t < meetings[order[end]].m_second.m_t))
            ++end;
        const double parameter = meetings[order[run]].m_second.m_t;
        sorted.push_back(meetings[order[end - 1]]);
        GR_Segment2d::Intersection& copy = sorted.back();
        if (!IsSmoothPoint(copy.m_second))
            q.EvaluateAndRound(parameter, copy.m_second);
        run = end;
    }
    return static_cast<int>(sorted.size());
}

bool GR_Paint::PaintGapTest::TestRanges(const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting,
                                        bool inverse) const
{
    if (!m_walkedRanges->Has(path))
        return false;
    const GR_Segment2d::Intersection::Direction turn =
        meeting.GetNextNonAlignedDirection(GR_Segment2d::Intersection::FirstBackward);
    const GR_Segment2d::Intersection::Direction ascending =
        inverse ? GR_Segment2d::Intersection::SecondBackward : GR_Segment2d::Intersection::SecondForward;
    const GR_Segment2d::Intersection::Direction descending =
        inverse ? GR_Segment2d::Intersection::SecondForward : GR_Segment2d::Intersection::SecondBackward;
    const double t = meeting.m_second.m_t;
    return m_walkedRanges->Any(path, [&](double from, double to) {
        return (from <= t && t <= to && turn == ascending) || (to <= t && t <= from && turn == descending);
    });
}

bool GR_Paint::PaintGapTest::RangeTest(const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting) const
{
    return TestRanges(path, meeting, false);
}

bool GR_Paint::PaintGapTest::InverseRangeTest(const GR_BezierPath2d* path,
                                              const GR_Segment2d::Intersection& meeting) const
{
    return TestRanges(path, meeting, true);
}

bool GR_Paint::PaintGapTest::MeetEnds(const GR_BezierPath2d& segment, GR_Segment2d::Intersection& nearMeeting,
                                      GR_Segment2d::Intersection& farMeeting) const
{
    const bool samePath = m_pathA == m_pathB;
    const std::vector<GR_Segment2d::Intersection>& sorted = m_scratch.m_sortedIntersections;
    // The gap segment must leave the walked stroke once (a stroke curled back to itself: once at each end).
    if (GetIntersections(segment, *m_pathA) != (samePath ? 2 : 1))
        return false;
    if (samePath) {
        const GR_Segment2d::Intersection& a = sorted[0];
        const GR_Segment2d::Intersection& b = sorted[1];
        nearMeeting = a.m_first.m_t <= b.m_first.m_t ? a : b;
        farMeeting = a.m_first.m_t <= b.m_first.m_t ? b : a;
        return true;
    }
    nearMeeting = sorted[0];
    if (GetIntersections(segment, *m_pathB) != 1)
        return false;
    farMeeting = sorted[0];
    return true;
}

bool GR_Paint::PaintGapTest::MeetEndsOnce(const GR_BezierPath2d& segment, const GR_Point2d& nearPoint,
                                          const GR_Point2d& farPoint, GR_Segment2d::Intersection& nearMeeting,
                                          GR_Segment2d::Intersection& farMeeting) const
{
    GapTestScratch::EndMeetings& last = m_scratch.m_lastEnds;
    // The same bits, not equal values: a zero of the other sign makes another segment as far as its records go.
    const auto same = [](const GR_Point2d& a, const GR_Point2d& b) {
        return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
               std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
    };
    if (m_scratch.m_inWalk && m_scratch.m_hasLastEnds && last.m_pathA == m_pathA && last.m_pathB == m_pathB &&
        same(last.m_near, nearPoint) && same(last.m_far, farPoint)) {
        nearMeeting = last.m_nearMeeting;
        farMeeting = last.m_farMeeting;
        return last.m_isBridge;
    }
    const bool isBridge = MeetEnds(segment, nearMeeting, farMeeting);
    if (m_scratch.m_inWalk) {
        last.m_pathA = m_pathA;
        last.m_pathB = m_pathB;
        last.m_near = nearPoint;
        last.m_far = farPoint;
        last.m_isBridge = isBridge;
        if (isBridge) {
            last.m_nearMeeting = nearMeeting;
            last.m_farMeeting = farMeeting;
        }
        m_scratch.m_hasLastEnds = true;
    }
    return isBridge;
}

const GR_Box2d& GR_Paint::PaintGapTest::GetAccessReach(const GR_BezierPath2d& accessPath) const
{
    if (!m_scratch.m_inWalk) {
        m_scratch.m_accessReach = GetReachableBox(accessPath);
        return m_scratch.m_accessReach;
    }
    if (m_scratch.m_reachPath != &accessPath) {
        m_scratch.m_accessReach = GetReachableBox(accessPath);
        m_scratch.m_reachPath = &accessPath;
    }
    return m_scratch.m_accessReach;
}

bool GR_Paint::PaintGapTest::IsValid(GR_Segment2d::Intersection& gap) const
{
    if (!(gap.m_gapSq > 0.0))
        return true;
    const GR_Point2d nearPoint = gap.m_first.m_point;
    const GR_Point2d farPoint = gap.m_second.m_point;
    GR_BezierPath2d& segment = m_scratch.m_segment;
    MakeGapPath(nearPoint, farPoint, segment);
    const std::vector<GR_Segment2d::Intersection>& sorted = m_scratch.m_sortedIntersections;
    FirstHits& firstHits = m_scratch.m_firstHits;

    GR_Segment2d::Intersection nearMeeting;
    GR_Segment2d::Intersection farMeeting;
    if (!MeetEndsOnce(segment, nearPoint, farPoint, nearMeeting, farMeeting))
        return false;
    firstHits.clear();
    firstHits.emplace_back(m_pathB, farMeeting);

    // The first boundary walked so far that the segment meets becomes its far end.
    const GR_BezierPath2d* accessPath = m_outline ? &m_outline->m_accessPath : nullptr;
    // Only walked paths that share a cell of the grid index with the segment, and whose boxes meet its box, can
    // meet it.
    std::vector<GR_VectorStroke*>& nearSegment = m_scratch.m_nearSegment;
    const GR_Box2d segmentBox = GetWholeSearchBox(segment);
    m_paint->QueryGroups(segment, 0.0, nearSegment, false, &segmentBox);
    for (const GR_VectorStroke* near : nearSegment) {
        const GR_BezierPath2d* path = &near->GetPath();
        if (path == m_pathA || path == m_pathB || path == accessPath || !m_walkedRanges->Has(path))
            continue;
        GR_Segment2d::Intersection meeting;
        meeting.m_first.m_t = static_cast<double>(segment.GetNumBoundaries());
        if (!segment.GetMinIntersection(*path, nearMeeting, meeting))
            continue;
        if (farMeeting.IsLess(meeting))
            continue;
        if (meeting.IsLess(farMeeting)) {
            firstHits.clear();
            farMeeting = meeting;
        }
        SetFirstHit(firstHits, path, meeting);
    }

    // The shot path: crossing it toward the click and back again is neutral; leaving through a walked stretch is not.
    int balance = 0;
    // Most gaps lie far from the shot: a segment that does not meet the shot's box meets it nowhere.
    if (accessPath && segmentBox.IsIntersecting(GetAccessReach(*accessPath))) {
        if (GetIntersections(segment, *accessPath) > 2)
            return false;
        // Nothing in the loop searches again: the sorted meetings stay as they are.
        for (const GR_Segment2d::Intersection& meeting : sorted) {
            if (meeting.m_first.m_t < farMeeting.m_first.m_t) {
                if (RangeTest(accessPath, meeting))
                    ++balance;
                if (InverseRangeTest(accessPath, meeting))
                    --balance;
            } else if (meeting.m_first.m_t == farMeeting.m_first.m_t && meeting.IsLess(farMeeting)) {
                firstHits.clear();
                farMeeting = meeting;
                firstHits.emplace_back(accessPath, meeting);
            }
        }
    }
    if (balance != -1 && balance != 0)
        return false;
    // The order of the paths does not matter: the balance only grows here.
    for (const auto& [path, meeting] : firstHits) {
        if (RangeTest(path, meeting) && ++balance > 0)
            return false;
    }

    gap.m_second = farMeeting.m_second;
    GR_Point2d& end = gap.m_second.m_point;
    if (IsSmoothPoint(gap.m_second)) {
        // Push a far end inside a curve onto the grid away from the near end, so that the gap stroke crosses it.
        const GR_Vector2d d = gap.m_second.m_forward;
        const GR_Vector2d normal = Cross(d, nearPoint - end) < 0.0 ? GR_Vector2d(-d.y, d.x) : GR_Vector2d(d.y, -d.x);
        end.x = normal.x <= 0.0 ? std::floor(end.x / GR_Grid::Step) * GR_Grid::Step
                                : std::ceil(end.x / GR_Grid::Step) * GR_Grid::Step;
        end.y = normal.y <= 0.0 ? std::floor(end.y / GR_Grid::Step) * GR_Grid::Step
                                : std::ceil(end.y / GR_Grid::Step) * GR_Grid::Step;
    }
    gap.m_gapVector = end - nearPoint;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Regions beyond gap strokes

GR_Paint::PaintOutline GR_Paint::MakeFarSideOutline(const PaintOutline& outline, std::size_t i) const
{
    PaintOutline far;
    StartFarSideOutline(far, outline, i);
    return far;
}

void GR_Paint::StartFarSideOutline(PaintOutline& far, const PaintOutline& outline, std::size_t i) const
{
    const std::size_t count = outline.m_walk.size();
    const StrokeHit& onto = outline.m_walk[i];
    // As a new outline, keeping the room of the lists and paths.
    far.m_accessPath.Clear();
    far.m_startHit.first = outline.m_walk[(i + 1) % count].first;
    far.m_startHit.first.Swap();
    far.m_startHit.second = onto.second.GetOtherEnd();
    far.m_walk.clear();
    far.m_strokes.clear();
    far.m_bezierOutline.Clear();
    far.m_box = GR_Box2d();
    far.m_pieceLengths.clear();
    far.m_isHole = false;
}

bool GR_Paint::FollowContourWithCrossingLimit(PaintOutline& outline, int limit)
{
    const int saved = m_maxGapStrokeCrossings;
    m_maxGapStrokeCrossings = limit;
    const bool closed = FollowContour(outline, false);
    m_maxGapStrokeCrossings = saved;
    return closed;
}

void GR_Paint::FilterGaps(PaintOutline& outline)
{
    if (!IsGapClosingOn())
        return;
    outline.m_strokes.clear();
    for (std::size_t i = 0, count = outline.m_walk.size(); i < count; ++i) {
        GR_VectorStroke* stroke = outline.m_walk[i].second.GetStroke();
        if (!IsGapStroke(stroke)) {
            outline.m_strokes.push_back(stroke);
            continue;
        }
        // One outline serves the far side of every gap of a click: thousands of rooms, each a walk, would otherwise
        // each allocate its lists and path again.
        PaintOutline& far = m_farSide;
        StartFarSideOutline(far, outline, i);
        if (!FollowContour(far, false)) {
            StartFarSideOutline(far, outline, i);
            const PaintOutline start = far;
            if (!FollowContourWithCrossingLimit(far, s_farSideCrossingLimit) ||
                !FollowContourAfterInsertingStroke(far, start)) {
                outline.m_strokes.push_back(stroke);
                continue;
            }
        } else {
            const GR_Vector2d gap = far.m_startHit.first.m_first.m_point - outline.m_walk[i].first.m_first.m_point;
            double area = 0.0;
            // Measured and searched for a cut on the same polyline, flattened once into a list kept for its room:
            // every room beyond a gap of a click is flattened here.
            std::vector<GR_Point2d>& flat = m_farSidePoints;
            FlattenInto(far.m_bezierOutline, flat);
            if (IsFlatOutlineUseful(far, flat, Length(gap), area)) {
                // A region of its own: at most the part up to a shorter cut near the gap joins the fill. The walk
                // just made is the one a raised crossing limit would make: a limit only ever stops a walk.
                if (!CutNearGapAndFollow(far, MakeFarSideOutline(outline, i), flat)) {
                    outline.m_strokes.push_back(stroke);
                    continue;
                }
            }
        }
        for (GR_VectorStroke* bounding : far.m_strokes) {
            if (bounding != stroke && !IsGapStroke(bounding))
                outline.m_strokes.push_back(bounding);
        }
    }
    SortByCreation(outline.m_strokes);
}

bool GR_Paint::FollowContourAfterInsertingStroke(PaintOutline& outline, const PaintOutline& start)
{
    return CutNearGapAndFollow(outline, start, Flatten(outline.m_bezierOutline));
}

bool GR_Paint::CutNearGapAndFollow(PaintOutline& outline, const PaintOutline& start,
                                   const std::vector<GR_Point2d>& points)
{
    const GR_BezierPath2d& gapPath = outline.m_startHit.second.GetStroke()->GetPath();
    if (gapPath.GetNumBoundaries() < 2)
        return false;
    const GR_Point2d g0 = gapPath.GetBoundaryPoint(0);
    const GR_Point2d g1 = gapPath.GetBoundaryPoint(gapPath.GetNumBoundaries() - 1);
    const GR_Segment2d gapSegment = ClosedSegment(g0, g1);

    const std::size_t n = points.size();
    if (n == 0)
        return false;
    const auto at = [&](std::ptrdiff_t i) {
        const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(n);
        return points[static_cast<std::size_t>(((i % size) + size) % size)];
    };
    std::ptrdiff_t k = -1;
    for (std::size_t i = 0; i < n && k < 0; ++i) {
        const GR_Point2d a = points[i];
        const GR_Point2d b = points[(i + 1) % n];
        if ((a == g0 && b == g1) || (a == g1 && b == g0))
            k = static_cast<std::ptrdiff_t>(i);
    }
    for (std::size_t i = 0; i < n && k < 0; ++i) {
        if (points[i] == g0 || points[i] == g1)
            k = static_cast<std::ptrdiff_t>(i);
    }
    if (k < 0)
        return false;

    // The outline near the gap on both sides, as far as a point lies within reach along the gap axis.
    const GR_Vector2d axis = g1 - g0;
    const double axisLengthSq = Dot(axis, axis);
    const auto axisPosition = [&](const GR_Point2d& p) {
        return axisLengthSq == 0.0 ? 0.0 : Dot(p - g0, axis) / axisLengthSq;
    };
    const auto withinReach = [&](const GR_Point2d& p) {
        const double s = axisPosition(p);
        return s <= s_cutAxisReach && s >= -s_cutAxisReach;
    };
    // At most s_maxCutPointsPerSide each, inside the lists: asked for every room beyond a gap.
    GR_SmallVector<GR_Point2d, s_maxCutPointsPerSide> forward;
    GR_SmallVector<GR_Point2d, s_maxCutPointsPerSide> backward;
    const std::ptrdiff_t perSide = std::min<std::ptrdiff_t>(s_maxCutPointsPerSide, static_cast<std::ptrdiff_t>(n / 2));
    for (std::ptrdiff_t j = 0; j < perSide; ++j) {
        const GR_Point2d f = at(k + 1 + j);
        if (!withinReach(f))
            break;
        forward.push_back(f);
        const GR_Point2d b = at(k - 1 - j);
        if (!withinReach(b))
            break;
        backward.push_back(b);
    }
    if (forward.empty() || backward.empty())
        return false;

    GR_Segment2d cut = gapSegment;
    const auto offer = [&](const GR_Point2d& a, const GR_Point2d& b) {
        const GR_Segment2d candidate = ClosedSegment(a, b);
        if (Length(b - a) < Length(cut.GetDirection()) && !SameSegment(candidate, gapSegment) &&
            !candidate.IsIntersecting(gapSegment))
            cut = candidate;
    };
    if (forward.size() == 1 || backward.size() == 1) {
        for (const GR_Point2d& f : forward) {
            for (const GR_Point2d& b : backward)
                offer(f, b);
        }
    } else {
        for (std::size_t u = 0; u + 1 < forward.size(); ++u) {
            for (std::size_t v = 0; v + 1 < backward.size(); ++v) {
                const GR_Segment2d edgeF = ClosedSegment(forward[u], forward[u + 1]);
                const GR_Segment2d edgeB = ClosedSegment(backward[v], backward[v + 1]);
                const double limitSq = Dot(cut.GetDirection(), cut.GetDirection());
                GR_Segment2d::Intersection gaps[2];
                const int found = edgeF.GetGap(edgeB, limitSq, gaps[0], gaps[1]);
                for (int g = 0; g < found; ++g) {
                    const GR_Point2d a =
                        InsideEdge(gaps[g].m_first.m_point, gaps[g].m_first.m_t, forward[u], forward[u + 1]);
                    const GR_Point2d b =
                        InsideEdge(gaps[g].m_second.m_point, gaps[g].m_second.m_t, backward[v], backward[v + 1]);
                    offer(a, b);
                }
            }
        }
    }
    if (!SameSegment(cut, gapSegment) && cut.m_start != cut.m_end) {
        // Reach a little past the outline on both sides, so that the cut stroke crosses it.
        const GR_Vector2d d = cut.m_end - cut.m_start;
        cut = ClosedSegment(cut.m_start - 0.125 * d, cut.m_start + 1.125 * d);
    }
    if (SameSegment(cut, gapSegment) || cut.IsIntersecting(gapSegment) || cut.m_start == cut.m_end)
        return false;
    GR_Segment2d::Intersection cutRecord;
    cutRecord.m_first.m_point = cut.m_start;
    cutRecord.m_second.m_point = cut.m_end;
    if (!CreateGapStroke(cutRecord, false))
        return false;

    outline = start;
    if (!FollowContourWithCrossingLimit(outline, s_farSideCrossingLimit))
        return false;
    double area = 0.0;
    return !IsOutlineUseful(outline, Length(g1 - g0), area);
}

bool GR_Paint::IsOutlineUseful(PaintOutline& outline, double gapLength, double& area) const
{
    return IsFlatOutlineUseful(outline, Flatten(outline.m_bezierOutline), gapLength, area);
}

bool GR_Paint::IsFlatOutlineUseful(const PaintOutline& outline, const std::vector<GR_Point2d>& points, double gapLength,
                                   double& area) const
{
    const double threshold = gapLength * gapLength + 2.0 * m_epsilon * m_epsilon + m_minGapArea;
    area = -StoredPolygonArea(points);
    // A counter-clockwise outline is the outside of what it walked around.
    if (area < 0.0)
        return true;
    if (area < threshold)
        return false;

    // Thin regions are ink between two lines rather than places to fill.
    const double count = static_cast<double>(points.size());
    double meanX = 0.0;
    double meanY = 0.0;
    for (const GR_Point2d& p : points) {
        meanX += p.x;
        meanY += p.y;
    }
    meanX /= count;
    meanY /= count;
    double varX = 0.0;
    double varY = 0.0;
    double cov = 0.0;
    for (const GR_Point2d& p : points) {
        varX += (p.x - meanX) * (p.x - meanX);
        varY += (p.y - meanY) * (p.y - meanY);
        cov += (p.x - meanX) * (p.y - meanY);
    }
    varX /= count;
    varY /= count;
    cov /= count;
    const double trace = varX + varY;
    const double discriminant = std::max(0.0, trace * trace - 4.0 * (varX * varY - cov * cov));
    const double sigma1 = std::sqrt(std::abs((trace + std::sqrt(discriminant)) / 2.0));
    const double sigma2 = std::sqrt(std::abs((trace - std::sqrt(discriminant)) / 2.0));
    if (sigma1 < 2.0 * m_epsilon || sigma2 < 2.0 * m_epsilon)
        return false;

    // The lines themselves cover part of the area.
    double ink = 0.0;
    double perimeter = 0.0;
    for (std::size_t i = 0, walkCount = outline.m_walk.size(); i < walkCount && i < outline.m_pieceLengths.size();
         ++i) {
        ink += GetGroupThickness(outline.m_walk[i].second.GetStroke()) * outline.m_pieceLengths[i];
        perimeter += outline.m_pieceLengths[i];
    }
    const double circlePerimeter = 2.0 * std::sqrt(area * std::numbers::pi);
    if (perimeter > 0.0 && circlePerimeter < perimeter)
        ink *= circlePerimeter / perimeter;
    return threshold <= area - ink;
}
