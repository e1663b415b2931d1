// Crossing resolution before the sweep, and groups of coincident vertices during it.

#include "graphics/fill/GR_QDTriangulation.h"

#include "graphics/fill/GR_TriangulationLog.h"

#include <algorithm>
#include <cmath>

namespace {

// Breaking crossings can create new ones when a crossing point snaps off its segment; this many passes are made at
// most.
constexpr int kMaximumResolutionPasses = 21;

// Uses the collection's own Snap, so crossing points are rounded by the rule the point collection
// provides and not by a second one kept here.
double SnapToGrid(double value)
{
    return GR_TriangulationPointCollection::Snap(value);
}

GR_Point2d SnapToGrid(const GR_Point2d& point)
{
    return GR_Point2d(SnapToGrid(point.x), SnapToGrid(point.y));
}

// Direction and end kinds count: an edge from (1,2) to (3,0) does not match one from (3,0) to
// (1,2). Callers must therefore build the edge they look for from its upper to its lower end with
// both ends closed, or the search misses.
bool IsSameSegment(const GR_Segment2d& a, const GR_Segment2d& b)
{
    return a.m_start == b.m_start && a.m_end == b.m_end && a.m_startKind == b.m_startKind && a.m_endKind == b.m_endKind;
}

// A direction whose far point comes later in sweep order than the group's position.
bool IsDownward(const GR_Vector2d& direction)
{
    // At equal height the point further right comes later, so (1,0) is downward and (-1,0) is not.
    // A zero vector is not downward either.
    return direction.y < 0.0 || (direction.y == 0.0 && direction.x > 0.0);
}

} // namespace

bool GR_QDTriangulation::Intersection::operator<(const Intersection& other) const
{
    // Segment first, then parameter: BreakRecordedIntersections() relies on this order to walk
    // each segment from its upper end to its lower one.
    if (m_upper != other.m_upper)
        return m_upper < other.m_upper;
    if (m_lower != other.m_lower)
        return m_lower < other.m_lower;
    if (m_parameter != other.m_parameter)
        return m_parameter < other.m_parameter;
    // The point breaks the last tie, so records that differ only in their point are still ordered
    // and equal ones end up adjacent, which std::unique needs after the sort.
    if (m_point.x != other.m_point.x)
        return m_point.x < other.m_point.x;
    return m_point.y < other.m_point.y;
}

bool GR_QDTriangulation::Intersection::operator==(const Intersection& other) const
{
    // The parameter is compared exactly. Two records of one crossing whose parameters differ
    // slightly both survive; the second is then turned away by BreakSegment() when its point is
    // the end just created.
    return m_upper == other.m_upper && m_lower == other.m_lower && m_parameter == other.m_parameter &&
           m_point == other.m_point;
}

bool GR_QDTriangulation::DegeneratedSegmentComp::operator()(const DegeneratedSegment& a,
                                                            const DegeneratedSegment& b) const
{
    // The swapped arguments turn an ascending angle order into a descending one: (-1,0), (0,1),
    // (1,0), (0,-1). As a result all directions that are not downward come before all downward
    // ones.
    return GR_Vector2d::VectorLessSignedAngle()(b.m_direction, a.m_direction);
}

// Each pass walks the points from the highest down, only recording crossings, and breaks them
// afterwards, so the path links and the point count stay fixed during the walk. A pass that finds
// nothing ends the loop, because breaking one crossing can create another.
void GR_QDTriangulation::ResolveIntersections()
{
    for (int pass = 1;; ++pass) {
        ClearSegments();
        m_intersections.clear();
        int v = m_points.Tail();
        const int steps = m_points.Size();
        for (int step = 0; step < steps && v >= 0; ++step) {
            // Segments ending here leave before those starting here are added, so neighbours that
            // merely join at this position are not tested against each other.
            RemoveSegmentsEndingAt(v);
            for (int neighbour : {m_points[v].m_previousOnPath, m_points[v].m_nextOnPath}) {
                // An edge is entered from its upper end: for an edge from 3 down to 7, vertex 3
                // accepts neighbour 7 while vertex 7 rejects neighbour 3. Coincident neighbours
                // are accepted as well.
                if (IsBelow(neighbour, v) || IsAtSamePosition(neighbour, v))
                    InsertInSetAndTestIntersections(v, neighbour);
            }
            v = m_points[v].m_previousAscending;
        }
        const bool found = !m_intersections.empty();
        if (found)
            BreakRecordedIntersections();
        // The breaks of the last allowed pass have been made, but no further pass tests their
        // result, so finding any crossing in that pass already counts as unresolved.
        if (pass >= kMaximumResolutionPasses) {
            if (found) {
                qCWarning(lcTriangulation) << "Warning.... infinite loop detected in triangulation.";
                m_outcome.m_crossingsUnresolved = true;
            }
            break;
        }
        if (!found)
            break;
    }
    ClearSegments();
    m_intersections.clear();
}

void GR_QDTriangulation::ClearSegments()
{
    // Both indexes hold iterators into m_segments, so the three containers must be emptied
    // together. The width starts again at zero because it describes the segments of one pass only.
    m_segments.clear();
    m_segmentsByLeft.clear();
    m_segmentsByLowerEnd.clear();
    m_widestSegment = 0.0;
}

// Segments whose lower end has the vertex's position leave the sweep line there.
void GR_QDTriangulation::RemoveSegmentsEndingAt(int vertex)
{
    const GR_Point2d position = Position(vertex);
    // The exact comparison works because the key was built from the same lower-end coordinates, y
    // first, when the segment was inserted.
    const auto [first, last] = m_segmentsByLowerEnd.equal_range({position.y, position.x});
    for (auto it = first; it != last; ++it) {
        const SegmentSet::const_iterator segment = it->second;
        const GR_Point2d& a = segment->m_segment.m_start;
        const GR_Point2d& b = segment->m_segment.m_end;
        // Several segments can share one left x, so the entry is picked by its iterator and not by
        // the key alone. The key must be computed just as it was on insertion.
        const auto [from, to] = m_segmentsByLeft.equal_range(std::min(a.x, b.x));
        for (auto entry = from; entry != to; ++entry) {
            if (entry->second == segment) {
                m_segmentsByLeft.erase(entry);
                break;
            }
        }
        // This ends the life of a and b and of the iterator stored in the lower-end index, so it
        // comes after the search above. The stale index entries are not dereferenced again and go
        // in one step after the loop; erasing from a set leaves its other iterators valid.
        m_segments.erase(segment);
    }
    m_segmentsByLowerEnd.erase(first, last);
}

void GR_QDTriangulation::BreakRecordedIntersections()
{
    // A record found twice (from both segments of a crossing, or at a shared crossing of several) breaks once.
    std::sort(m_intersections.begin(), m_intersections.end(), IntersectionComp());
    m_intersections.erase(std::unique(m_intersections.begin(), m_intersections.end()), m_intersections.end());
    // Records come grouped by segment and ordered along it: each break cuts the part left below the previous one.
    int upper = -1;
    int lower = -1;
    // The upper end of the piece still to be cut. With records at 0.25 and 0.75 on segment (5, 9),
    // the first break creates, say, point 20, and the second must cut (20, 9): 5 and 9 are no
    // longer neighbours, so breaking (5, 9) again would be refused.
    int start = -1;
    for (const Intersection& record : m_intersections) {
        if (record.m_upper != upper || record.m_lower != lower) {
            upper = record.m_upper;
            lower = record.m_lower;
            start = upper;
        }
        // A refused break leaves start as it was, so the next record is tried on the same
        // remaining piece.
        const int created = BreakSegment(start, lower, record.m_point);
        if (created >= 0)
            start = created;
    }
}

// Tests the new segment against those already in the set and only then adds it, so it never meets
// itself. A crossing gives a record for each of the two segments, each with its own parameter.
void GR_QDTriangulation::InsertInSetAndTestIntersections(int upper, int lower)
{
    GR_QDTriangulationSegment added;
    added.m_segment = GR_Segment2d(Position(upper), Position(lower), GR_Constants::Closed, GR_Constants::Closed);
    added.m_upper = upper;
    added.m_lower = lower;

    const auto record = [this](int recordUpper, int recordLower, double parameter, const GR_Point2d& point) {
        Intersection intersection;
        intersection.m_upper = recordUpper;
        intersection.m_lower = recordLower;
        intersection.m_parameter = parameter;
        intersection.m_point = point;
        m_intersections.push_back(intersection);
    };

    // Every segment of the set spans the sweep line, so only x separates them: closed segments whose x ranges do not
    // meet cannot meet, and only the others are tested. The reach covers the widest segment with room for rounding.
    const GR_Point2d& a = added.m_segment.m_start;
    const GR_Point2d& b = added.m_segment.m_end;
    const double minX = std::min(a.x, b.x);
    const double maxX = std::max(a.x, b.x);
    const auto end = m_segmentsByLeft.upper_bound(maxX);
    // A segment is filed under its left end, so one that reaches minX may start well to the left.
    // If the widest is 4 and the new segment spans 10 to 12, keys from 2 to 12 are visited; a
    // segment from 3 to 7 is then skipped because 7 is less than 10. Removing segments does not
    // shrink the width, which costs extra visits but loses no crossing.
    for (auto it = m_segmentsByLeft.lower_bound(minX - 2.0 * m_widestSegment); it != end; ++it) {
        const GR_QDTriangulationSegment& other = *it->second;
        const GR_Point2d& c = other.m_segment.m_start;
        const GR_Point2d& d = other.m_segment.m_end;
        if (std::max(c.x, d.x) < minX)
            continue;
        GR_Segment2d::Intersection records[2];
        // In each record m_first belongs to the segment already in the set and m_second to the new
        // one.
        const int count = other.m_segment.GetIntersection(added.m_segment, records[0], records[1]);
        for (int i = 0; i < count && i < 2; ++i) {
            GR_Segment2d::Intersection& r = records[i];
            // Only the point is rounded; the parameter keeps its value, so records stay ordered by
            // where the crossing was found along the segment.
            r.m_first.m_point = SnapToGrid(r.m_first.m_point);
            r.m_second.m_point = SnapToGrid(r.m_second.m_point);
            // Meeting at an end of a segment breaks nothing.
            if (r.m_first.m_t > 0.0 && r.m_first.m_t < 1.0)
                record(other.m_upper, other.m_lower, r.m_first.m_t, r.m_first.m_point);
            // The two tests are independent: where the new segment starts in the middle of the
            // other one, with parameters 0 and 0.5, only the other one is recorded and broken.
            if (r.m_second.m_t > 0.0 && r.m_second.m_t < 1.0)
                record(upper, lower, r.m_second.m_t, r.m_second.m_point);
        }
    }

    // A path of two points names the same neighbour as previous and next, so a pair can arrive
    // twice. The early return keeps one entry per segment in each index, which
    // RemoveSegmentsEndingAt() counts on when it erases just one.
    const auto [inserted, isNew] = m_segments.insert(added);
    if (!isNew)
        return;
    m_segmentsByLeft.emplace(minX, inserted);
    m_segmentsByLowerEnd.emplace(std::pair{b.y, b.x}, inserted);
    m_widestSegment = std::max(m_widestSegment, maxX - minX);
}

int GR_QDTriangulation::BreakSegment(int a, int b, const GR_Point2d& point)
{
    const int count = m_points.Size();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return -1;
    // Breaking at an end would only add an edge of zero length.
    if (point == Position(a) || point == Position(b))
        return -1;
    // The path may run from a to b or from b to a, and the new point must keep that direction. If
    // b is both neighbours of a, as in a path of two points, the edge from b to a is broken and
    // the one from a to b stays.
    const bool bIsPrevious = m_points[a].m_previousOnPath == b;
    if (!bIsPrevious && m_points[a].m_nextOnPath != b)
        return -1; // the edge no longer exists

    // A path of its own, so that the new point is not chained to the last point added.
    m_points.BeginPath();
    GR_TriangulationPoint added(point.x, point.y);
    m_points.AddPoint(added);
    // The links below assume that exactly one point was appended, with the old size as its index.
    // If the size says otherwise there is no index to link, so the crossing is counted as lost.
    if (m_points.Size() != count + 1) {
        qCWarning(lcTriangulation) << "QDTriangulation::BreakSegment error";
        ++m_outcome.m_lostBreakPoints;
        return -1;
    }
    const int n = count;
    const int previous = bIsPrevious ? b : a;
    const int next = bIsPrevious ? a : b;
    // All four links change together. For a path edge from 5 to 9 and a new point 20, the path
    // becomes 5, 20, 9 in both directions.
    m_points[n].m_previousOnPath = previous;
    m_points[n].m_nextOnPath = next;
    m_points[previous].m_nextOnPath = n;
    m_points[next].m_previousOnPath = n;
    return n;
}

GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindPolygonWithLeftSide(const GR_Segment2d& edge)
{
    // The match is by exact edge, and active regions win over parked ones. Parked regions must be
    // searched too, since they are off the active list while they wait at a merge vertex.
    for (MonotonePolygon* polygon : m_activePolygons)
        if (IsSameSegment(polygon->m_leftEdge, edge))
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (IsSameSegment(polygon->m_leftEdge, edge))
            return polygon;
    return nullptr;
}

GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindPolygonWithRightSide(const GR_Segment2d& edge)
{
    // Searches in the same order as its left-side counterpart, active before parked; null means
    // that no region is bounded on its right by this edge.
    for (MonotonePolygon* polygon : m_activePolygons)
        if (IsSameSegment(polygon->m_rightEdge, edge))
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (IsSameSegment(polygon->m_rightEdge, edge))
            return polygon;
    return nullptr;
}

GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindCompletePolygonWithLeftSide(const GR_Segment2d& edge)
{
    // Only the edge's lower end is used. A region is complete when both ends of its chain lie at
    // that position, whatever their indices, so coincident vertices count as one.
    const GR_Point2d end = edge.m_end;
    for (MonotonePolygon* polygon : m_activePolygons) {
        if (polygon->m_chain.empty() || !(Position(polygon->m_chain.front()) == end))
            continue;
        if (Position(polygon->m_chain.back()) == end)
            return polygon;
        // A region waiting at a merge vertex shares its area with the partner parked there: its
        // own left side and the partner's right side bound the whole. Both reaching the position
        // completes the pair, and the waiting region is returned for it.
        if (polygon->m_pendingMerge) {
            const MonotonePolygon* partner = FindParked(polygon->m_anchor);
            if (partner && !partner->m_chain.empty() && Position(partner->m_chain.back()) == end)
                return polygon;
        }
    }
    for (auto& [anchor, polygon] : m_parkedPolygons) {
        if (!polygon->m_chain.empty() && Position(polygon->m_chain.front()) == end &&
            Position(polygon->m_chain.back()) == end)
            return polygon;
    }
    return nullptr;
}

// Gathers all vertices at one position, sorts their edges by angle and handles the sectors between
// neighbouring edges one after another. Every path returns the first vertex below the group, or a
// negative index at the end, from which the sweep can go on.
int GR_QDTriangulation::HandleDegeneratedVextex(int g)
{
    int after = m_points[g].m_previousAscending;
    std::vector<int> group{g};
    while (after >= 0 && IsAtSamePosition(after, g)) {
        group.push_back(after);
        after = m_points[after].m_previousAscending;
    }
    const GR_Point2d position = Position(g);

    int key = -1;
    const MonotonePolygon* around = FindEdgeDirectlyLeftOf(g, key);
    // The walk over the sorted edges starts to the left of the group, so it begins with the
    // winding number of the region there, or 0 outside all regions.
    int winding = around ? around->m_winding : 0;

    // The edges at the group, clockwise from the -x direction; entries of equal angle keep the later one first.
    std::vector<DegeneratedSegment> directions;
    const DegeneratedSegmentComp comesFirst;
    const auto insert = [&](const DegeneratedSegment& entry) {
        auto it = directions.begin();
        while (it != directions.end() && comesFirst(*it, entry))
            ++it;
        directions.insert(it, entry);
    };
    // Runs from the far point down to the group, the orientation that IsSameSegment() needs, and
    // so suits upward edges only.
    const auto edgeFrom = [&](int far) {
        return GR_Segment2d(Position(far), position, GR_Constants::Closed, GR_Constants::Closed);
    };
    for (int u : group) {
        const int p = m_points[u].m_previousOnPath;
        const int q = m_points[u].m_nextOnPath;
        if (IsAtSamePosition(p, q) && IsBelow(p, u)) {
            // The tip of a zero-width spike pointing up: it encloses nothing and no region reaches it yet. (A spike
            // pointing down has regions on both sides that end at its tip; its two edges form one entry below.)
            m_points[q].m_previousOnPath = p;
            // The path now skips the tip. With path 3, 4, 5 and tip 4, points 3 and 5 become
            // neighbours at one position, and the edge between them is dropped below for its zero
            // direction once their group is reached.
            m_points[p].m_nextOnPath = q;
            continue;
        }
        for (const auto& farAndContribution : {std::pair{q, -1}, std::pair{p, +1}}) {
            const int far = farAndContribution.first;
            const int contribution = farAndContribution.second;
            auto same = std::find_if(directions.begin(), directions.end(), [&](const DegeneratedSegment& entry) {
                return IsAtSamePosition(entry.m_far, far);
            });
            if (same != directions.end()) {
                // Opposite edges cancel: -1 and +1 leave an entry with contribution 0, which still
                // separates two sectors but does not change the winding number across it.
                same->m_contribution += contribution;
                continue;
            }
            DegeneratedSegment entry;
            entry.m_direction = Position(far) - position;
            entry.m_vertex = u;
            entry.m_far = far;
            entry.m_contribution = contribution;
            // A neighbour at the same position gives an edge without an angle, which cannot be
            // sorted.
            if (entry.m_direction == GR_Vector2d())
                continue;
            if (IsDownward(entry.m_direction)) {
                insert(entry);
            } else {
                // An upward edge counts only when it bounds a region that reaches the group.
                const GR_Segment2d edge = edgeFrom(far);
                if (FindPolygonWithRightSide(edge) || FindPolygonWithLeftSide(edge))
                    insert(entry);
            }
        }
    }

    if (directions.size() == 1 && !IsDownward(directions.front().m_direction)) {
        const DegeneratedSegment& entry = directions.front();
        HandleDegeneratedEndVertex(entry.m_vertex, entry.m_far, entry.m_far);
        return after;
    }
    // A single downward entry comes from edges folded onto one line below the group, so no sector
    // opens here.
    if (directions.size() < 2)
        return after;

    // Starting from the last entry makes the pairs cyclic. Upward edges sort first, so only the
    // first pair can lead from a downward edge to an upward one, and a first pair with both edges
    // upward means that the group has no downward edge at all.
    const DegeneratedSegment* previous = &directions.back();
    bool firstPair = true;
    for (const DegeneratedSegment& current : directions) {
        const bool previousDown = IsDownward(previous->m_direction);
        const bool currentDown = IsDownward(current.m_direction);
        const GR_Vector2d& a = previous->m_direction;
        const GR_Vector2d& b = current.m_direction;
        // Positive when current lies less than half a turn clockwise from previous. For (1,0)
        // followed by (0,-1) it is 1, a real wedge; the first pair in the reverse order gives -1
        // and goes to the split case.
        const double z = b.x * a.y - b.y * a.x;
        if (previousDown && currentDown && z > 0.0) {
            // A wedge opening below the group.
            if (winding != 0) {
                // At the top left corner of a counter-clockwise square the winding starts at 0.
                // Passing the edge to the right, towards the previous point, adds 1, so the wedge
                // before the edge going down is filled; that edge then takes the 1 away again.
                MonotonePolygon* wedge = ObtainPolygon();
                wedge->m_winding = winding;
                wedge->Init(current.m_far, g, previous->m_far);
                // The wedge belongs directly right of the region that already has the wedge's left
                // edge as its right side. That region exists when the left neighbour was moved
                // past the group earlier in this walk; otherwise the rank comes from a search at
                // the group.
                int rank = -1;
                if (const MonotonePolygon* neighbour = FindPolygonWithRightSide(
                        GR_Segment2d(position, Position(current.m_far), GR_Constants::Closed, GR_Constants::Closed)))
                    rank = neighbour->m_rankKey;
                else
                    FindEdgeDirectlyLeftOf(g, rank);
                InsertPolygonInSetAfter(wedge, rank);
            }
        } else if (previousDown && currentDown) {
            // Every direction points down: the group splits the region above it.
            int splitKey = -1;
            MonotonePolygon* left = FindEdgeDirectlyLeftOf(g, splitKey);
            if (!left) {
                winding = 0;
            } else {
                // The diagonal to the group cuts the surrounding region in two. The left part
                // continues down the leftmost edge, which is previous in this first pair, and the
                // right part down the rightmost. Filled wedges between them are added by the later
                // pairs.
                winding = left->m_winding;
                MonotonePolygon* right = InsertDiagonal(left, g);
                if (right) {
                    right->m_winding = winding;
                    left->m_pendingMerge = 0;
                    left->m_anchor = g;
                    left->AppendOnRightSide(previous->m_far);
                    right->m_pendingMerge = 0;
                    right->m_anchor = g;
                    right->AppendOnLeftSide(current.m_far);
                    InsertPolygonInSetAfter(right, splitKey);
                } else {
                    ++m_outcome.m_inconsistencies;
                }
            }
        } else if (!previousDown && currentDown) {
            // The region to the right, whose left side passes the group.
            if (MonotonePolygon* polygon = FindPolygonWithLeftSide(edgeFrom(previous->m_far))) {
                if (polygon->m_pendingMerge) {
                    // Rank and anchor are copied first because the next call gives the polygon
                    // back. The partner then takes over its place in the sweep, with its left side
                    // running through the group.
                    const int rank = polygon->m_rankKey;
                    const int anchor = polygon->m_anchor;
                    TriangulateAndReleasePolygon(polygon);
                    if (MonotonePolygon* partner = FindParked(anchor)) {
                        partner->AppendOnLeftSide(g);
                        // The partner leaves the parked map before it joins the active list, so it
                        // is never held in both.
                        m_parkedPolygons.erase(anchor);
                        partner->m_anchor = g;
                        partner->m_pendingMerge = 0;
                        InsertPolygonInSetAfter(partner, rank);
                        partner->AppendOnLeftSide(current.m_far);
                    }
                } else {
                    polygon->AppendOnLeftSide(current.m_far);
                    polygon->m_pendingMerge = 0;
                    polygon->m_anchor = g;
                }
            }
        } else if (previousDown && !currentDown) {
            // The region to the left, whose right side passes the group.
            MonotonePolygon* polygon = FindPolygonWithRightSide(edgeFrom(current.m_far));
            if (polygon && polygon->m_pendingMerge) {
                // Mirror of the case above: the region found closes at the group, and the one
                // whose right side ends at the old merge vertex continues through the group
                // instead.
                const int anchor = polygon->m_anchor;
                TriangulateAndReleasePolygon(polygon);
                polygon = FindPolygonWithRightSide(anchor);
                if (polygon)
                    polygon->AppendOnRightSide(g);
            }
            if (polygon) {
                polygon->AppendOnRightSide(previous->m_far);
                polygon->m_pendingMerge = 0;
                polygon->m_anchor = g;
            }
        } else {
            CloseRegionsAtGroup(g, *previous, current, firstPair);
        }
        // Added only after the pair is handled: until then winding describes the sector between
        // previous and current, not the one beyond current.
        winding += current.m_contribution;
        previous = &current;
        firstPair = false;
    }
    return after;
}

void GR_QDTriangulation::CloseRegionsAtGroup(int g, const DegeneratedSegment& previous,
                                             const DegeneratedSegment& current, bool firstPair)
{
    const GR_Point2d position = Position(g);
    const auto edgeFrom = [&](int far) {
        return GR_Segment2d(Position(far), position, GR_Constants::Closed, GR_Constants::Closed);
    };
    // Closes a polygon that waits at a merge vertex and hands its place in the active list to the partner parked
    // there, which continues through the group. Returns the partner, or the polygon itself when it has none.
    const auto joinPartner = [&](MonotonePolygon* polygon) {
        // A region with no merge pending, or without a separate partner, needs no joining and is
        // returned unchanged.
        if (!polygon->m_pendingMerge)
            return polygon;
        const int anchor = polygon->m_anchor;
        MonotonePolygon* partner = FindParked(anchor);
        if (!partner || partner == polygon)
            return polygon;
        const int rank = polygon->m_rankKey;
        TriangulateAndReleasePolygon(polygon);
        m_parkedPolygons.erase(anchor);
        partner->AppendOnLeftSide(g);
        partner->m_pendingMerge = 0;
        partner->m_anchor = g;
        InsertPolygonInSetAfter(partner, rank);
        return partner;
    };

    if (firstPair) {
        int key = -1;
        MonotonePolygon* left = FindEdgeDirectlyLeftOf(g, key);
        // The region to the left still waits at an earlier merge vertex, whose partner ends here.
        // Both get the group on their facing sides, the partner is triangulated, and the region
        // then waits at the group. The old anchor is read first because it is overwritten before
        // the lookup.
        if (left && left->m_pendingMerge) {
            const int anchor = left->m_anchor;
            left->AppendOnRightSide(g);
            left->m_pendingMerge = 1;
            left->m_anchor = g;
            if (MonotonePolygon* partner = FindParked(anchor)) {
                partner->AppendOnLeftSide(g);
                TriangulateAndReleasePolygon(partner);
            }
        }
    }
    // A completed pair takes two steps: joinPartner() triangulates the waiting region, and the
    // partner it returns, now closed at the group, is triangulated here.
    if (MonotonePolygon* complete = FindCompletePolygonWithLeftSide(edgeFrom(previous.m_far)))
        TriangulateAndReleasePolygon(joinPartner(complete));
    if (!firstPair)
        return;

    // Every direction points up: the group is a merge or end position of the regions below it.
    if (MonotonePolygon* arriving = FindPolygonWithLeftSide(edgeFrom(previous.m_far)))
        Park(joinPartner(arriving), g);
    // Where two peaks of an M meet at the notch, the right peak's region has just been parked
    // under the group, and the left peak's region stays active with the group as anchor for the
    // next diagonal.
    if (MonotonePolygon* waiting = FindPolygonWithRightSide(edgeFrom(current.m_far))) {
        waiting->m_pendingMerge = 1;
        waiting->m_anchor = g;
    }
}

// Handles a group whose only edge leads upward. The region to the right of that edge is found by
// its left side; without one nothing happens, not even to the region on the left.
void GR_QDTriangulation::HandleDegeneratedEndVertex(int v, int /*a*/, int /*b*/)
{
    MonotonePolygon* polygon = FindPolygonWithLeftSide(v);
    if (!polygon)
        return;
    if (polygon->m_pendingMerge) {
        const int anchor = polygon->m_anchor;
        MonotonePolygon* partner = FindParked(anchor);
        if (partner && partner != polygon) {
            // The waiting region ends here, and its partner inherits the left side through v and
            // is parked again under the new vertex, so the old entry has to go.
            TriangulateAndReleasePolygon(polygon);
            m_parkedPolygons.erase(anchor);
            partner->AppendOnLeftSide(v);
            Park(partner, v);
            polygon = partner;
        }
    } else {
        Park(polygon, v);
    }
    // If the right side has come down to the same position too, the region is finished; otherwise
    // it stays parked until a later vertex joins it.
    if (Position(polygon->m_chain.front()) == Position(polygon->m_chain.back()))
        TriangulateAndReleasePolygon(polygon);
    AnchorPendingMergeLeftOf(v);
}
