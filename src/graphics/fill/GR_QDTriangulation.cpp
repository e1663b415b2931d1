/*
 * Sweeps the points from highest to lowest, cutting the area with non-zero winding into monotone
 * polygons and collecting triangles as point indices. Triangulate drives it: crossings are
 * resolved first, then each vertex is classified by where its two path neighbours lie and passed
 * to the handler for a start or split, a regular step, or an end or merge. The handlers share two
 * sets of open polygons: the active list, kept in left-to-right order by rank, and the parked map,
 * keyed by the merge vertex where a right half waits for its left half. What is still open after
 * the last vertex is counted and recycled.
 */
#include "graphics/fill/GR_QDTriangulation.h"

#include "graphics/fill/GR_TriangulationLog.h"

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTriangulation, "qd.graphics.fill.triangulation")

namespace {

// Room reserved in the point collection of a new triangulator.
constexpr std::size_t kInitialPointCapacity = 4096;

// Twice the signed area of origin, a, b: positive when the turn from a to b around origin is
// counter-clockwise with y up, zero when the three are collinear.
double Cross(const GR_Point2d& origin, const GR_Point2d& a, const GR_Point2d& b)
{
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Whether p lies strictly to the right of the edge (y up, the edge running downwards: right means greater x).
bool IsStrictlyRightOf(const GR_Segment2d& edge, const GR_Point2d& p)
{
    const GR_Vector2d d = edge.m_end - edge.m_start;
    const GR_Vector2d w = p - edge.m_start;
    return d.x * w.y - d.y * w.x > 0.0;
}

} // namespace

bool GR_QDTriangulation::MonotonePolygonComp::operator()(const MonotonePolygon* a, const MonotonePolygon* b) const
{
    return a != b && a->m_rankKey < b->m_rankKey;
}

// The chain runs from the lowest left vertex up over the top and down to the lowest right one, so
// after this it reads left, top, right. Both edges begin as the top point alone, because the
// append methods use the old end of an edge as its new start. The winding is not touched here; the
// caller sets it.
void GR_QDTriangulation::MonotonePolygon::Init(int left, int top, int right)
{
    m_chain.clear();
    left = m_owner->Representative(left);
    top = m_owner->Representative(top);
    right = m_owner->Representative(right);
    m_chain.push_back(top);
    m_anchor = top;
    const GR_Point2d topPosition = m_owner->Position(top);
    m_leftEdge = GR_Segment2d(topPosition, topPosition, GR_Constants::Closed, GR_Constants::Closed);
    m_rightEdge = m_leftEdge;
    AppendOnLeftSide(left);
    AppendOnRightSide(right);
}

// Extends the left side downwards: the new vertex becomes the front of the chain, and the left
// edge moves on to the segment that ends there. The edge has to follow the chain front, since the
// search for the region around a point tests the edges, while the search by vertex tests the chain
// ends.
void GR_QDTriangulation::MonotonePolygon::AppendOnLeftSide(int index)
{
    index = m_owner->Representative(index);
    m_leftEdge.m_start = m_leftEdge.m_end;
    m_chain.push_front(index);
    m_leftEdge.m_end = m_owner->Position(index);
}

void GR_QDTriangulation::MonotonePolygon::AppendOnRightSide(int index)
{
    index = m_owner->Representative(index);
    m_rightEdge.m_start = m_rightEdge.m_end;
    m_chain.push_back(index);
    m_rightEdge.m_end = m_owner->Position(index);
}

GR_QDTriangulation::GR_QDTriangulation(TriangulationCallback* callback) : m_callback(callback)
{
    m_points.Reserve(kInitialPointCapacity);
}

GR_QDTriangulation::~GR_QDTriangulation() = default;

void GR_QDTriangulation::DumpState() const {}

// Does nothing when the polygon is not in the list, so callers need not know whether it is active
// or parked.
void GR_QDTriangulation::Sg_SafeErasePolygon(std::list<MonotonePolygon*>& list, MonotonePolygon* polygon)
{
    const auto it = std::find(list.begin(), list.end(), polygon);
    if (it != list.end())
        list.erase(it);
}

GR_Point2d GR_QDTriangulation::Position(int index) const
{
    const GR_TriangulationPoint& point = m_points[index];
    return GR_Point2d(point.m_x, point.m_y);
}

bool GR_QDTriangulation::IsAtSamePosition(int a, int b) const
{
    return GR_TriangulationPointCollection::IsAtSamePosition(m_points[a], m_points[b]);
}

bool GR_QDTriangulation::IsBelow(int a, int b) const
{
    return GR_TriangulationPointCollection::IsBefore(m_points[a], m_points[b]);
}

// Maps coincident points to one index, the last of their run in ascending order, so that chains
// refer to a shared position uniformly. If 4, 7 and 9 follow each other at one position and 4 and
// 7 are flagged coincident, all three yield 9. This relies on equal positions being neighbours in
// the ascending links, as the walk stops at the first different one.
int GR_QDTriangulation::Representative(int index) const
{
    if (!m_points[index].m_coincident)
        return index;
    int next = m_points[index].m_nextAscending;
    while (next >= 0 && IsAtSamePosition(next, index)) {
        index = next;
        next = m_points[index].m_nextAscending;
    }
    return index;
}

bool GR_QDTriangulation::Triangulate()
{
    m_outcome = Outcome();
    m_triangles.clear();
    const int count = m_points.Size();
    m_triangles.reserve(2 * static_cast<std::size_t>(count));
    // NaN or infinite coordinates would break the ordering and the side tests, so a single such
    // point rejects the whole input before any sweeping.
    for (const GR_TriangulationPoint& point : m_points.Points())
        if (!std::isfinite(point.m_x) || !std::isfinite(point.m_y))
            ++m_outcome.m_invalidPoints;
    if (m_outcome.m_invalidPoints > 0) {
        ReportOutcome();
        return false;
    }
    if (count <= 2)
        return true;
    if (count == 3) {
        // A single triangle is taken as given, whatever its orientation.
        if (m_callback) {
            std::vector<GR_Point2d>& container = m_callback->Container();
            container.clear();
            for (int i = 0; i < 3; ++i)
                container.push_back(Position(i));
            m_callback->PolygonReady();
        }
        AppendTriangle(0, 1, 2);
        return true;
    }

    ResolveIntersections();

    m_currentVertex = m_points.Tail();
    // Read after the crossings are resolved, so that it reflects the collection the sweep really
    // walks. It also bounds the loop should the links fail to reach a negative index.
    const int passes = m_points.Size();
    for (int pass = 0; pass < passes && m_currentVertex >= 0; ++pass) {
        if (m_points[m_currentVertex].m_coincident) {
            m_currentVertex = HandleDegeneratedVextex(m_currentVertex);
            continue;
        }
        ClassifyAndHandle(m_currentVertex);
        m_currentVertex = m_points[m_currentVertex].m_previousAscending;
    }
    // Has to come before the report and the return value, because the regions it finds still open
    // are part of the outcome.
    ReleaseOpenPolygons();
    ReportOutcome();
    return m_outcome.IsComplete();
}

// One neighbour above and one below makes v a regular vertex. With both on the same side, the
// cross product tells which is left: for v (0,10), p (-5,0), q (5,0) it is 100, so p is the lower
// left one. The path then climbs on the left and descends on the right, which adds -1 to the
// winding below v; the mirrored case adds +1. A product of 0 takes the second branch.
void GR_QDTriangulation::ClassifyAndHandle(int v)
{
    const int p = m_points[v].m_previousOnPath;
    const int q = m_points[v].m_nextOnPath;
    const bool pBelow = IsBelow(p, v);
    const bool qBelow = IsBelow(q, v);
    if (pBelow != qBelow) {
        if (pBelow)
            HandleRegularVertex(v, q, p);
        else
            HandleRegularVertex(v, p, q);
        return;
    }
    if (IsAtSamePosition(p, q)) {
        if (pBelow) {
            // The tip of a zero-width spike: it encloses nothing.
            m_points[p].m_nextOnPath = q;
            m_points[q].m_previousOnPath = p;
        } else {
            HandleDegeneratedEndVertex(v, p, q);
        }
        return;
    }
    const double z = Cross(Position(v), Position(p), Position(q));
    if (pBelow) {
        if (z > 0.0)
            HandleSplitOrStartVertex(v, p, q, -1);
        else
            HandleSplitOrStartVertex(v, q, p, +1);
    } else {
        if (z > 0.0)
            HandleMergeOrEndVertex(v, q, p);
        else
            HandleMergeOrEndVertex(v, p, q);
    }
}

// Regions of winding 0 enclose nothing to fill and are recycled without being counted. Park takes
// a polygon off the active list, which keeps the two sets apart and stops one polygon from
// entering the free list twice.
void GR_QDTriangulation::ReleaseOpenPolygons()
{
    for (auto& [vertex, polygon] : m_parkedPolygons) {
        if (polygon->m_winding != 0)
            ++m_outcome.m_openRegions;
        polygon->m_chain.clear();
        m_freePolygons.push_back(polygon);
    }
    for (MonotonePolygon* polygon : m_activePolygons) {
        if (polygon->m_winding != 0)
            ++m_outcome.m_openRegions;
        polygon->m_chain.clear();
        m_freePolygons.push_back(polygon);
    }
    m_parkedPolygons.clear();
    m_activePolygons.clear();
    m_currentVertex = m_points.Tail();
}

void GR_QDTriangulation::ReportOutcome() const
{
    if (m_outcome.IsComplete())
        return;
    qCWarning(lcTriangulation).nospace() << "triangulation of " << m_points.Size()
                                         << " points is incomplete: " << m_outcome.m_failedPolygons
                                         << " polygon(s) failed, " << m_outcome.m_openRegions
                                         << " region(s) left open, " << m_outcome.m_lostBreakPoints
                                         << " crossing(s) not broken, " << m_outcome.m_inconsistencies
                                         << " inconsistent step(s)"
                                         << (m_outcome.m_crossingsUnresolved ? ", crossings unresolved" : "");
}

// Reuses a released polygon before creating one. The store keeps ownership through unique
// pointers, so the raw pointers in the lists stay valid when it grows. Edges, chain, anchor and
// rank are not reset here and must be set by the caller.
GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::ObtainPolygon()
{
    MonotonePolygon* polygon = nullptr;
    if (!m_freePolygons.empty()) {
        polygon = m_freePolygons.back();
        m_freePolygons.pop_back();
    } else {
        m_polygonStore.push_back(std::make_unique<MonotonePolygon>(this));
        polygon = m_polygonStore.back().get();
    }
    polygon->m_owner = this;
    polygon->m_pendingMerge = 0;
    polygon->m_winding = 0;
    return polygon;
}

GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindParked(int vertex)
{
    const auto it = m_parkedPolygons.find(vertex);
    return it == m_parkedPolygons.end() ? nullptr : it->second;
}

// Moves a polygon out of the active list to wait at a merge vertex for the diagonal that will join
// it to the region on its left. Entries under other vertices are dropped first, so a polygon is
// parked under one key at a time; ReleasePolygon depends on that, as it stops at the first entry
// found.
void GR_QDTriangulation::Park(MonotonePolygon* polygon, int vertex)
{
    Sg_SafeErasePolygon(m_activePolygons, polygon);
    for (auto it = m_parkedPolygons.begin(); it != m_parkedPolygons.end();)
        it = it->second == polygon && it->first != vertex ? m_parkedPolygons.erase(it) : std::next(it);
    polygon->m_pendingMerge = 1;
    polygon->m_anchor = vertex;
    MonotonePolygon*& slot = m_parkedPolygons[vertex];
    if (slot && slot != polygon) {
        // Only one polygon can wait at a vertex; the one pushed out can no longer be finished.
        if (slot->m_winding != 0)
            ++m_outcome.m_openRegions;
        slot->m_chain.clear();
        m_freePolygons.push_back(slot);
    }
    slot = polygon;
}

// Finds the active region that contains the vertex, or null. The key receives the rank of the last
// polygon whose left edge is strictly left of the vertex, even if that polygon ends before it, and
// is the place after which new polygons are inserted; -1 means before all others. A vertex on a
// right edge counts as inside, one on a left edge as outside. Stopping at the first left edge that
// fails is valid because the list runs from left to right.
GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindEdgeDirectlyLeftOf(int vertex, int& key)
{
    key = -1;
    MonotonePolygon* result = nullptr;
    const GR_Point2d p = Position(vertex);
    for (MonotonePolygon* polygon : m_activePolygons) {
        if (!IsStrictlyRightOf(polygon->m_leftEdge, p))
            break;
        key = polygon->m_rankKey;
        const GR_Segment2d* rightEdge = &polygon->m_rightEdge;
        if (polygon->m_pendingMerge) {
            // Until the next diagonal the region extends over the partner parked at the merge vertex.
            const MonotonePolygon* partner = FindParked(polygon->m_anchor);
            if (!partner)
                continue;
            rightEdge = &partner->m_rightEdge;
        }
        if (!IsStrictlyRightOf(*rightEdge, p))
            result = polygon;
    }
    return result;
}

// Gives the polygon rank key + 1 and shifts the higher ranks up by one, so list order and rank
// order stay in step. With ranks 0, 1, 2 and key 0, the old ones become 0, 2, 3 and the new one
// gets 1. A polygon already in the list gets the new rank but keeps its place.
void GR_QDTriangulation::InsertPolygonInSetAfter(MonotonePolygon* polygon, int key)
{
    auto position = m_activePolygons.end();
    bool present = false;
    for (auto it = m_activePolygons.begin(); it != m_activePolygons.end(); ++it) {
        if ((*it)->m_rankKey > key) {
            if (position == m_activePolygons.end())
                position = it;
            ++(*it)->m_rankKey;
        }
        if (*it == polygon)
            present = true;
    }
    polygon->m_rankKey = key + 1;
    if (key < 0)
        position = m_activePolygons.begin();
    if (!present)
        m_activePolygons.insert(position, polygon);
}

// Cuts a region in two along the line from its anchor to the vertex, and returns the right part.
// If a merge is pending, the two halves already exist: both receive the vertex and the partner
// leaves the parked map. The caller must still set the anchor, the merge flag and the winding, and
// put the right part into the active list.
GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::InsertDiagonal(MonotonePolygon* polygon, int vertex)
{
    if (polygon->m_pendingMerge) {
        MonotonePolygon* partner = FindParked(polygon->m_anchor);
        polygon->AppendOnRightSide(vertex);
        if (!partner)
            return nullptr;
        m_parkedPolygons.erase(polygon->m_anchor);
        partner->AppendOnLeftSide(vertex);
        return partner;
    }
    MonotonePolygon* right = ObtainPolygon();
    right->m_rightEdge = polygon->m_rightEdge;
    const GR_Segment2d diagonal(Position(polygon->m_anchor), Position(vertex), GR_Constants::Closed,
                                GR_Constants::Closed);
    right->m_leftEdge = diagonal;
    polygon->m_rightEdge = diagonal;

    // The anchor belongs to both parts. With chain 7, 4, 2, 5, anchor 4 and vertex 9, the left
    // part becomes 7, 4, 9 and the right part 9, 4, 2, 5. The tail must be copied before the chain
    // is shortened.
    std::deque<int>& chain = polygon->m_chain;
    const auto anchor = std::find(chain.begin(), chain.end(), polygon->m_anchor);
    const std::size_t split = anchor == chain.end() ? 0 : static_cast<std::size_t>(anchor - chain.begin());
    right->m_chain.assign(chain.begin() + static_cast<std::ptrdiff_t>(split), chain.end());
    chain.resize(split + 1);

    const int representative = Representative(vertex);
    chain.push_back(representative);
    right->m_chain.push_front(representative);
    return right;
}

// Inside a region, v splits it by a diagonal, and the wedge between the two lower edges opens with
// its own winding. Outside, the region's winding is 0 and just the wedge starts. A clockwise
// contour in a region of winding 1 gives 1 - 1 = 0, a hole, while the same contour outside gives
// -1 and is filled.
void GR_QDTriangulation::HandleSplitOrStartVertex(int v, int lowerLeft, int lowerRight, int contribution)
{
    int key = -1;
    MonotonePolygon* around = FindEdgeDirectlyLeftOf(v, key);
    int winding = 0;
    if (around) {
        winding = around->m_winding;
        MonotonePolygon* right = InsertDiagonal(around, v);
        if (right) {
            around->m_anchor = v;
            around->m_pendingMerge = 0;
            right->m_winding = winding;
            around->AppendOnRightSide(lowerLeft);
            right->m_pendingMerge = 0;
            right->m_anchor = v;
            right->AppendOnLeftSide(lowerRight);
            InsertPolygonInSetAfter(right, key);
        } else {
            // The region waits for a partner that is not there: skip the split, keep the wedge.
            ++m_outcome.m_inconsistencies;
        }
    }
    if (winding + contribution == 0)
        return; // the wedge below v is a hole of the region around it, or outside everything
    MonotonePolygon* wedge = ObtainPolygon();
    wedge->m_winding = winding + contribution;
    wedge->Init(lowerLeft, v, lowerRight);
    // Uses the same key as the right part before it, which places the wedge between the two. If
    // the region around has rank 4, the right part first gets 5, then the wedge takes 5 and pushes
    // it to 6.
    InsertPolygonInSetAfter(wedge, key);
}

void GR_QDTriangulation::HandleRegularVertex(int v, int /*above*/, int below)
{
    // Both sides always run: a vertex between two regions of different non-zero windings ends the left edge of one
    // and the right edge of the other.
    if (MonotonePolygon* left = FindPolygonWithLeftSide(v)) {
        if (left->m_pendingMerge) {
            const int anchor = left->m_anchor;
            MonotonePolygon* partner = FindParked(anchor);
            if (partner == left) {
                // A polygon parked as its own partner: nothing sound can be done with it here.
                DumpState();
                ++m_outcome.m_inconsistencies;
            } else if (partner) {
                // Rank and anchor are read before the left half is given up, because its object
                // may be reused. The left half closes along the line from the merge vertex to v,
                // and the partner takes over its place in the order with v and the next vertex
                // below on its left side.
                const int key = left->m_rankKey;
                TriangulateAndReleasePolygon(left);
                m_parkedPolygons.erase(anchor);
                partner->AppendOnLeftSide(v);
                partner->AppendOnLeftSide(below);
                partner->m_anchor = v;
                partner->m_pendingMerge = 0;
                InsertPolygonInSetAfter(partner, key);
            }
        } else {
            left->AppendOnLeftSide(below);
            left->m_pendingMerge = 0;
            left->m_anchor = v;
        }
    }
    if (MonotonePolygon* right = FindPolygonWithRightSide(v)) {
        if (right->m_pendingMerge) {
            const int anchor = right->m_anchor;
            TriangulateAndReleasePolygon(right);
            // The mirrored case: the right half is finished, and the left half, whose right side
            // still ends at the merge vertex, continues down through v.
            if (MonotonePolygon* joined = FindPolygonWithRightSide(anchor)) {
                joined->AppendOnRightSide(v);
                joined->AppendOnRightSide(below);
                joined->m_pendingMerge = 0;
                joined->m_anchor = v;
            }
        } else {
            right->AppendOnRightSide(below);
            right->m_pendingMerge = 0;
            right->m_anchor = v;
        }
    }
}

// Two polygons can have their left side ending at v: the one that closes there and the one to the
// right of it. The first is finished, the other is parked at v. A polygon already parked at v
// fails the anchor tests, so meeting it again in the second pass changes nothing.
void GR_QDTriangulation::HandleMergeOrEndVertex(int v, int /*first*/, int /*second*/)
{
    for (int pass = 0; pass < 2; ++pass) {
        MonotonePolygon* polygon = FindPolygonWithLeftSide(v);
        if (!polygon)
            break;
        if (polygon->m_anchor != v && polygon->m_pendingMerge) {
            const int anchor = polygon->m_anchor;
            if (MonotonePolygon* partner = FindParked(anchor)) {
                TriangulateAndReleasePolygon(polygon);
                m_parkedPolygons.erase(anchor);
                partner->AppendOnLeftSide(v);
                // Positions are compared instead of indices, since coincident points can close a
                // polygon under different indices.
                if (!(Position(partner->m_chain.front()) == Position(partner->m_chain.back())))
                    Park(partner, v);
                else
                    TriangulateAndReleasePolygon(partner);
            }
        } else if (Position(polygon->m_chain.front()) == Position(polygon->m_chain.back())) {
            TriangulateAndReleasePolygon(polygon); // both chains end at v
        } else if (polygon->m_anchor != v) {
            Park(polygon, v);
        }
    }
    AnchorPendingMergeLeftOf(v);
}

// Makes the region left of v wait for a diagonal from v. If it was already waiting at an earlier
// merge vertex, that merge is settled first by a diagonal to v, which also completes the parked
// partner. The search succeeds for a region whose right edge ends at v, because a point on the
// right edge counts as inside.
void GR_QDTriangulation::AnchorPendingMergeLeftOf(int v)
{
    int key = -1;
    MonotonePolygon* left = FindEdgeDirectlyLeftOf(v, key);
    if (!left)
        return;
    if (left->m_pendingMerge) {
        left->AppendOnRightSide(v);
        if (MonotonePolygon* partner = FindParked(left->m_anchor)) {
            partner->AppendOnLeftSide(v);
            TriangulateAndReleasePolygon(partner);
        }
    }
    left->m_pendingMerge = 1;
    left->m_anchor = v;
}

// Looks for the exact index first, among active and then parked polygons, and falls back to the
// position just for coincident points. The order matters where several polygons touch one
// position: the one that really ends in this vertex wins.
GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindPolygonWithLeftSide(int vertex)
{
    for (MonotonePolygon* polygon : m_activePolygons)
        if (!polygon->m_chain.empty() && polygon->m_chain.front() == vertex)
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (!polygon->m_chain.empty() && polygon->m_chain.front() == vertex)
            return polygon;
    if (!m_points[vertex].m_coincident)
        return nullptr;
    const GR_Point2d position = Position(vertex);
    for (MonotonePolygon* polygon : m_activePolygons)
        if (!polygon->m_chain.empty() && Position(polygon->m_chain.front()) == position)
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (!polygon->m_chain.empty() && Position(polygon->m_chain.front()) == position)
            return polygon;
    return nullptr;
}

GR_QDTriangulation::MonotonePolygon* GR_QDTriangulation::FindPolygonWithRightSide(int vertex)
{
    for (MonotonePolygon* polygon : m_activePolygons)
        if (!polygon->m_chain.empty() && polygon->m_chain.back() == vertex)
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (!polygon->m_chain.empty() && polygon->m_chain.back() == vertex)
            return polygon;
    if (!m_points[vertex].m_coincident)
        return nullptr;
    const GR_Point2d position = Position(vertex);
    for (MonotonePolygon* polygon : m_activePolygons)
        if (!polygon->m_chain.empty() && Position(polygon->m_chain.back()) == position)
            return polygon;
    for (auto& [anchor, polygon] : m_parkedPolygons)
        if (!polygon->m_chain.empty() && Position(polygon->m_chain.back()) == position)
            return polygon;
    return nullptr;
}

// The object is not destroyed but goes back to the free list. Its chain is emptied, and callers
// must drop their pointer, since the next request may hand out the same object.
void GR_QDTriangulation::ReleasePolygon(MonotonePolygon* polygon)
{
    Sg_SafeErasePolygon(m_activePolygons, polygon);
    for (auto it = m_parkedPolygons.begin(); it != m_parkedPolygons.end(); ++it) {
        if (it->second == polygon) {
            m_parkedPolygons.erase(it);
            break;
        }
    }
    polygon->m_chain.clear();
    m_freePolygons.push_back(polygon);
}

// Keeps the corner order as passed in, without normalising the orientation. The values index the
// point collection, which can hold more points than were supplied once crossings are resolved.
void GR_QDTriangulation::AppendTriangle(int a, int b, int c)
{
    Triangle triangle;
    triangle.m_index[0] = a;
    triangle.m_index[1] = b;
    triangle.m_index[2] = c;
    m_triangles.push_back(triangle);
}
