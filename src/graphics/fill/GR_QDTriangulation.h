#pragma once

#include "graphics/fill/GR_TriangulationPointCollection.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

// Fills closed polygonal outlines under the non-zero winding rule.
//
// The caller fills the point collection with one or more closed paths (the flattened outlines of a filled region and
// of its holes) and calls Triangulate(). Crossing segments are first broken at their crossings; one sweep from the
// highest point down then cuts the area of each winding number into y-monotone polygons, and every finished polygon
// is triangulated and, when a callback is installed, reported to it as an outline. Coordinates are model units with
// y up; "above" means greater y.
//
// Triangles are triples of indices into the point collection, which by then also holds the points added at crossings.
// Triangulate() tells whether every region was triangulated; the screen (the triangles) and the callback always see
// the same polygons, so an exporter never writes a region that is not drawn.
class GR_QDTriangulation
{
public:
    struct Triangle
    {
        int m_index[3] = {0, 0, 0};
    };

    // Receives the outline of every finished monotone polygon, counter-clockwise with y up.
    class TriangulationCallback
    {
    public:
        virtual ~TriangulationCallback() = default;
        // The vector into which the triangulator writes one polygon before calling PolygonReady().
        virtual std::vector<GR_Point2d>& Container() = 0;
        virtual void PolygonReady() = 0;
    };

    // What went wrong in the last run; everything zero when the triangles cover the whole filled area.
    struct Outcome
    {
        // Breaking crossings did not settle within the pass limit; the sweep ran on crossing paths.
        bool m_crossingsUnresolved = false;
        // Crossings at which no point could be inserted.
        int m_lostBreakPoints = 0;
        // Finished monotone polygons that could not be triangulated; they were neither drawn nor reported.
        int m_failedPolygons = 0;
        // Regions still open when the sweep ended; they were neither drawn nor reported.
        int m_openRegions = 0;
        // Steps of the sweep that found the state inconsistent (a polygon waiting for a partner that is not there).
        int m_inconsistencies = 0;
        // Points whose coordinates are not finite; such input is refused as a whole and gives no triangles.
        int m_invalidPoints = 0;

        bool IsComplete() const
        {
            return !m_crossingsUnresolved && m_lostBreakPoints == 0 && m_failedPolygons == 0 && m_openRegions == 0 &&
                   m_inconsistencies == 0 && m_invalidPoints == 0;
        }
    };

    class MonotonePolygon;

    // Orders polygons by their rank key (left to right along the sweep line).
    struct MonotonePolygonComp
    {
        bool operator()(const MonotonePolygon* a, const MonotonePolygon* b) const;
    };

    // A region of the sweep under construction. The chain runs from the lowest vertex of the left chain up to the
    // top and down the right chain: its front is always the lower end of the current left edge, its back the lower
    // end of the current right edge. Every index pushed is its coincident group's representative.
    class MonotonePolygon
    {
    public:
        explicit MonotonePolygon(GR_QDTriangulation* owner) : m_owner(owner) {}

        void Init(int left, int top, int right);
        void AppendOnLeftSide(int index);
        void AppendOnRightSide(int index);

        GR_QDTriangulation* m_owner;
        int m_rankKey = -1;
        std::deque<int> m_chain;
        // The vertex from which the next diagonal into this region starts.
        int m_anchor = -1;
        // 1 when the anchor is a merge vertex whose lower side this polygon shares with a partner parked there.
        int m_pendingMerge = 0;
        GR_Segment2d m_leftEdge;
        GR_Segment2d m_rightEdge;
        int m_winding = 0;
    };

    // One segment of the crossing search, from its upper to its lower point.
    struct GR_QDTriangulationSegment
    {
        GR_Segment2d m_segment;
        int m_upper = -1;
        int m_lower = -1;
    };
    struct GR_QDTriangulationSegmentComp
    {
        bool operator()(const GR_QDTriangulationSegment& a, const GR_QDTriangulationSegment& b) const
        {
            return a.m_upper != b.m_upper ? a.m_upper < b.m_upper : a.m_lower < b.m_lower;
        }
    };

    // A place where the segment (upper, lower) must be broken; the parameter runs from 0 at upper to 1 at lower.
    struct Intersection
    {
        int m_upper = -1;
        int m_lower = -1;
        double m_parameter = 0.0;
        GR_Point2d m_point;

        bool operator<(const Intersection& other) const;
        bool operator==(const Intersection& other) const;
    };
    struct IntersectionComp
    {
        bool operator()(const Intersection& a, const Intersection& b) const { return a < b; }
    };

    // One edge direction at a group of coincident vertices.
    struct DegeneratedSegment
    {
        GR_Vector2d m_direction; // far point minus the group's position
        int m_vertex = -1;       // the group member whose edge this is
        int m_far = -1;
        // -1 for an edge towards the member's next point, +1 towards its previous point; edges of several members
        // that end at one far position share one entry with the sum.
        int m_contribution = 0;
    };
    // Clockwise from the -x direction: a comes first when its angle in (-pi, pi] is the greater.
    struct DegeneratedSegmentComp
    {
        bool operator()(const DegeneratedSegment& a, const DegeneratedSegment& b) const;
    };

    explicit GR_QDTriangulation(TriangulationCallback* callback = nullptr);
    ~GR_QDTriangulation();
    GR_QDTriangulation(const GR_QDTriangulation&) = delete;
    GR_QDTriangulation& operator=(const GR_QDTriangulation&) = delete;

    GR_TriangulationPointCollection& PointCollection() { return m_points; }
    const GR_TriangulationPointCollection& PointCollection() const { return m_points; }

    // Runs the whole algorithm on the collected points, replacing the previous triangles. Returns true when every
    // region was triangulated; otherwise GetOutcome() says what was lost, and a warning has been logged.
    bool Triangulate();

    const std::vector<Triangle>& Triangles() const { return m_triangles; }
    const Outcome& GetOutcome() const { return m_outcome; }

    // A diagnostic hook without effect, called when a polygon finds itself as its own parked partner.
    void DumpState() const;

    // Erases the first node of the list that holds the polygon; nothing when none does.
    static void Sg_SafeErasePolygon(std::list<MonotonePolygon*>& list, MonotonePolygon* polygon);

protected:
    // The sweep.
    MonotonePolygon* FindEdgeDirectlyLeftOf(int vertex, int& key);
    void InsertPolygonInSetAfter(MonotonePolygon* polygon, int key);
    MonotonePolygon* InsertDiagonal(MonotonePolygon* polygon, int vertex);
    void HandleSplitOrStartVertex(int vertex, int lowerLeft, int lowerRight, int contribution);
    void HandleRegularVertex(int vertex, int above, int below);
    void HandleMergeOrEndVertex(int vertex, int first, int second);
    MonotonePolygon* FindPolygonWithLeftSide(int vertex);
    MonotonePolygon* FindPolygonWithRightSide(int vertex);
    void TriangulateAndReleasePolygon(MonotonePolygon* polygon);
    void ReleasePolygon(MonotonePolygon* polygon);
    bool TriangulateMonotonePolygon();
    bool MergeMonotoneChains();
    bool MonotoneComp(int i, int j) const;

    // Crossings and coincident vertices.
    void ResolveIntersections();
    void InsertInSetAndTestIntersections(int upper, int lower);
    // Inserts a point into the path edge between a and b and returns its index; -1 when no point was added (the
    // point is an end of the edge, or a and b are no longer neighbours on a path).
    int BreakSegment(int a, int b, const GR_Point2d& point);
    int HandleDegeneratedVextex(int vertex);
    void HandleDegeneratedEndVertex(int vertex, int a, int b);
    MonotonePolygon* FindPolygonWithLeftSide(const GR_Segment2d& edge);
    MonotonePolygon* FindPolygonWithRightSide(const GR_Segment2d& edge);
    MonotonePolygon* FindCompletePolygonWithLeftSide(const GR_Segment2d& edge);

    // A polygon from the free pool, or a new one.
    MonotonePolygon* ObtainPolygon();
    // Ends a run: every polygon still open goes back to the pool and is counted as a region left open.
    void ReleaseOpenPolygons();
    // Logs what the last run lost, if anything.
    void ReportOutcome() const;

private:
    friend class MonotonePolygon;

    GR_Point2d Position(int index) const;
    bool IsAtSamePosition(int a, int b) const;
    // Whether a comes later than b in sweep order.
    bool IsBelow(int a, int b) const;
    int Representative(int index) const;
    MonotonePolygon* FindParked(int vertex);
    void Park(MonotonePolygon* polygon, int vertex);
    // An end vertex becomes the merge anchor of the polygon directly left of it; a merge already pending there
    // closes at the vertex first, so the parked partner is triangulated before it is lost.
    void AnchorPendingMergeLeftOf(int vertex);
    void ClassifyAndHandle(int vertex);
    void AppendTriangle(int a, int b, int c);
    void ClearSegments();
    void RemoveSegmentsEndingAt(int vertex);
    void BreakRecordedIntersections();
    void CloseRegionsAtGroup(int group, const DegeneratedSegment& previous, const DegeneratedSegment& current,
                             bool firstPair);

    using SegmentSet = std::set<GR_QDTriangulationSegment, GR_QDTriangulationSegmentComp>;
    SegmentSet m_segments;
    // Indexes of the segment set for the crossing search: by smallest x (with the widest x extent seen in the pass),
    // and by the position (y, x) of the lower end, where a segment leaves the sweep line.
    std::multimap<double, SegmentSet::const_iterator> m_segmentsByLeft;
    std::multimap<std::pair<double, double>, SegmentSet::const_iterator> m_segmentsByLowerEnd;
    double m_widestSegment = 0.0;
    std::vector<Intersection> m_intersections;
    std::list<MonotonePolygon*> m_activePolygons;
    std::map<int, MonotonePolygon*> m_parkedPolygons;
    std::vector<MonotonePolygon*> m_freePolygons;
    // Owns every polygon ever made; the lists above only point into it.
    std::vector<std::unique_ptr<MonotonePolygon>> m_polygonStore;
    GR_TriangulationPointCollection m_points;
    std::vector<Triangle> m_triangles;

    std::vector<int> m_vertexList; // the polygon being triangulated, counter-clockwise
    std::vector<int> m_chainSide;  // per entry: 0 right chain, 1 left chain
    std::vector<int> m_sweepOrder; // entries in sweep order
    std::vector<int> m_stack;
    int m_topPosition = 0;
    int m_bottomPosition = 0;
    int m_currentVertex = -1;

    TriangulationCallback* m_callback;
    Outcome m_outcome;
};
