#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/drawing/GR_AddressHash.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_PaintOutlineContainment.h"
#include "graphics/fill/GR_PaintOutlineIndex.h"
#include "graphics/fill/GR_PaintStrokeIndex.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

class CGraphicOps;
class GR_Color;
class GR_Contour;
class GR_DrawingAccess;
class GR_Layer;
class GR_LineStyle;
class GR_VectorDrawingObj;

// The paint-bucket fill: finds the closed region of the current drawing around a clicked point and returns it as a
// contour for the caller to colour.
//
// The boundaries of a region are the strokes of every eligible layer, also where strokes of different layers cross
// without a joint. A ray is shot from the click to the right; from each stroke it hits, the boundary through the hit
// is walked by always turning right (at joints, at crossings with strokes of other layers and, with gap closing on,
// across short gaps). Walks that do not enclose the click become holes; the one that does is the outer boundary.
// Islands inside it that no walk touched are reached by a second, axis-parallel shot. The bounding strokes are copied
// into a fresh layer, the region around the click is picked out there, and the result joins the paint layer.
//
// Gap closing bridges a near miss within the gap distance with a temporary straight gap stroke in a layer of its own,
// which belongs to the drawing without being in its tree (no node, no bracket, no listener told; see
// GR_DrawingAccess::CreateDetachedLayer); when the walk has closed, a small or thin region beyond a gap stroke joins
// the fill instead of being cut off. Gap layers are deleted when the fill ends, whatever its outcome.
//
// One object serves one click; a second request on the same object starts from a clean search state. Every edit goes
// through the drawing's editing interface. Spatial queries go to an index of the drawing's strokes that the search
// builds for itself and keeps current with the gap strokes it adds. The fill keeps two bits of each stroke's flag
// word as work marks (visited, gap stroke), which stay set until the next fill clears them.
class GR_Paint
{
public:
    // A stroke hit: the meeting of the searched path (first side) with a stroke (second side), and the end of that
    // stroke toward which a walk sets off from the hit. As a walk record the first side is the stroke walked up to
    // the event and the stroke end names the stroke taken after it.
    using StrokeHit = std::pair<GR_Segment2d::Intersection, GR_StrokeAccess>;

    // Hits in order along the searched path; hits at the same place by the creation serial of their strokes.
    struct StrokeIntersectionLess
    {
        bool operator()(const StrokeHit& a, const StrokeHit& b) const;
    };
    // Sorts the hits by StrokeIntersectionLess and keeps, of hits neither before the other, the first in the list: what
    // a set ordered alike keeps when they are inserted in list order, without a tree node per hit.
    static void SortHits(std::vector<StrokeHit>& hits);

    // Per stroke path, the parameter intervals that walks have covered, as (from, to) in walk order: ascending for
    // walks toward the last end, descending otherwise. Paths are keys only, and nothing lists them. Every walk step
    // adds an interval and every gap test asks about each path near the gap, thousands of paths a click: the intervals
    // of all paths share one list, each path's chained from its newest, and a path is found by open addressing on its
    // address (a map of lists allocated a node and a growing list for every path).
    class WalkedRanges
    {
    public:
        void Add(const GR_BezierPath2d* path, double from, double to);
        // Drops the path's intervals: a path made later at the same address starts with none.
        void Forget(const GR_BezierPath2d* path);
        bool Has(const GR_BezierPath2d* path) const { return Head(path) != s_none; }
        // Asks for the line of the path's first probe ahead of an Add: in a large drawing the table is megabytes.
        void PrefetchSlot(const GR_BezierPath2d* path) const;
        // Whether test(from, to) holds for an interval of the path.
        template <class Test> bool Any(const GR_BezierPath2d* path, Test test) const
        {
            for (uint32_t i = Head(path); i != s_none; i = m_ranges[i].m_next) {
                if (test(m_ranges[i].m_from, m_ranges[i].m_to))
                    return true;
            }
            return false;
        }
        void Clear();

    private:
        static constexpr uint32_t s_none = ~uint32_t(0);
        struct Range
        {
            double m_from;
            double m_to;
            uint32_t m_next;
        };
        struct Slot
        {
            const GR_BezierPath2d* m_path = nullptr;
            uint32_t m_head = s_none;
        };
        uint32_t Head(const GR_BezierPath2d* path) const;
        // The path's slot, made when it has none.
        Slot& SlotOf(const GR_BezierPath2d* path);

        std::vector<Range> m_ranges;
        std::vector<Slot> m_slots;
        std::size_t m_usedSlots = 0;
    };

    // One followed contour.
    struct PaintOutline
    {
        PaintOutline() = default;
        PaintOutline(const PaintOutline&) = default;
        // Without the promise a growing list of outlines would copy every outline, paths and stroke sets included.
        PaintOutline(PaintOutline&&) noexcept = default;
        PaintOutline& operator=(const PaintOutline&) = default;
        PaintOutline& operator=(PaintOutline&&) = default;
        ~PaintOutline() = default;

        // The shot path from its start to the hit; for a hit across a gap it ends with a step onto the stroke.
        GR_BezierPath2d m_accessPath;
        // The hit that starts the walk.
        StrokeHit m_startHit;
        // The events of the walk, trimmed to one lap once it has closed. A list, not a queue: a queue allocates its
        // first block with every outline made, and thousands are made (and copied) in a large drawing.
        std::vector<StrokeHit> m_walk;
        // The strokes that bound the region of this outline, in creation order, each once (SortByCreation). A list:
        // a set allocated a node for every stroke of the thousands of outlines of a large drawing.
        std::vector<GR_VectorStroke*> m_strokes;
        // The closed outline assembled from the walked stroke pieces, clockwise around its region (y up).
        GR_BezierPath2d m_bezierOutline;
        // The control box of the outline: no point beyond it lies inside.
        GR_Box2d m_box;
        // Control-polygon length of each walked piece, parallel to m_walk.
        std::vector<double> m_pieceLengths;
        // The outline does not contain the click.
        bool m_isHole = false;
    };

    // The work lists of the gap test, kept by the fill for their room across the tests of a click (a test is made
    // per path pair searched, most never asked).
    struct GapTestScratch
    {
        std::vector<GR_Segment2d::Intersection> m_intersections;
        std::vector<uint32_t> m_order;
        std::vector<GR_Segment2d::Intersection> m_sortedIntersections;
        // The first meeting of the gap segment with each path met first; no path twice.
        std::vector<std::pair<const GR_BezierPath2d*, GR_Segment2d::Intersection>> m_firstHits;
        std::vector<GR_VectorStroke*> m_nearSegment;
        GR_BezierPath2d m_segment;

        // What the last gap tested in the open walk met of its own two paths (walked and far). The closing step of a
        // walk around a room offers again the gap its first step bridged, and these meetings are geometry only: no
        // path changes or leaves while a fill searches. Walked ranges and gap strokes do change, so the rest of the
        // test runs again.
        struct EndMeetings
        {
            const GR_BezierPath2d* m_pathA = nullptr;
            const GR_BezierPath2d* m_pathB = nullptr;
            GR_Point2d m_near;
            GR_Point2d m_far;
            // The segment leaves the walked path and reaches the far one as a bridge must; the meetings only then.
            bool m_isBridge = false;
            GR_Segment2d::Intersection m_nearMeeting;
            GR_Segment2d::Intersection m_farMeeting;
        };
        EndMeetings m_lastEnds;
        bool m_hasLastEnds = false;
        // The reachable box of the open walk's access path, asked for by every gap test of the walk.
        const GR_BezierPath2d* m_reachPath = nullptr;
        GR_Box2d m_accessReach;
        // Set while a walk runs: outside one nothing keeps the paths a kept record names alive.
        bool m_inWalk = false;

        // Forgets what the last walk kept.
        void ForgetWalk()
        {
            m_hasLastEnds = false;
            m_reachPath = nullptr;
        }
    };

    // Accepts or rejects the gaps a walk step finds: a gap is bridged only when its segment crosses the walked stroke
    // once (twice for a gap from a stroke to itself) and reaches the far stroke before any part of the boundary
    // walked so far, seen from the side the walk keeps.
    class PaintGapTest : public GR_Bezier2d::GapTest
    {
    public:
        PaintGapTest(const GR_Paint* paint, const WalkedRanges* walkedRanges, PaintOutline* outline,
                     const GR_BezierPath2d* pathA, const GR_BezierPath2d* pathB);
        ~PaintGapTest() override;

        // May move the record's far end onto the first boundary the gap segment meets.
        bool IsValid(GR_Segment2d::Intersection& gap) const override;

        // Every meeting of p with q, one per parameter on q in ascending order of it, into the scratch vectors.
        // Returns the number of distinct parameters.
        int GetIntersections(const GR_BezierPath2d& p, const GR_BezierPath2d& q) const;
        // The meetings of the last GetIntersections.
        const std::vector<GR_Segment2d::Intersection>& GetMeetings() const { return m_scratch.m_sortedIntersections; }
        // Whether the meeting's parameter on the path lies in an interval walked on the side that the meeting's
        // segment turns to (RangeTest), or to the other side (InverseRangeTest).
        bool RangeTest(const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting) const;
        bool InverseRangeTest(const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting) const;

    private:
        bool TestRanges(const GR_BezierPath2d* path, const GR_Segment2d::Intersection& meeting, bool inverse) const;
        // Whether the gap segment leaves the walked path once and meets the far path once (twice the one path for a
        // gap from a path to itself), with the meetings at the near and far ends.
        bool MeetEnds(const GR_BezierPath2d& segment, GR_Segment2d::Intersection& nearMeeting,
                      GR_Segment2d::Intersection& farMeeting) const;
        // MeetEnds, taken from the last gap of the open walk when it is the same gap between the same paths.
        bool MeetEndsOnce(const GR_BezierPath2d& segment, const GR_Point2d& nearPoint, const GR_Point2d& farPoint,
                          GR_Segment2d::Intersection& nearMeeting, GR_Segment2d::Intersection& farMeeting) const;
        const GR_Box2d& GetAccessReach(const GR_BezierPath2d& accessPath) const;

        const GR_Paint* m_paint;
        const WalkedRanges* m_walkedRanges;
        PaintOutline* m_outline;
        const GR_BezierPath2d* m_pathA;
        const GR_BezierPath2d* m_pathB;
        GapTestScratch& m_scratch;
    };

    // The gap settings of a gap-closing mode: 0 closes no gap; 1, 2 and 3 close gaps of 2, 4 and 8 device pixels (in
    // the model units of the context, at most 100) and count line thicknesses in.
    struct GapSettings
    {
        bool m_useLineThickness = false;
        double m_epsilon = 0.0;
        double m_minGapArea = 100.0;
    };
    static GapSettings GetGapSettings(int mode, const CGraphicOps& context);

    // The fill flags of a stroke's flag word.
    static constexpr uint16_t s_visitedMark = 0x10;
    static constexpr uint16_t s_gapStrokeMark = 0x20;

    GR_Paint(GR_DrawingAccess& access, bool useLineThickness, double epsilon, double minGapArea);
    GR_Paint(const GR_Paint&) = delete;
    GR_Paint& operator=(const GR_Paint&) = delete;
    // Deletes the gap layers a fill left when it ended by an exception.
    ~GR_Paint();

    // Fills around the point with the boundaries of the layers at or above the paint layer (every layer when it is
    // null). Returns the contour of the paint layer (of a new bottom layer when there is none) that contains the point
    // after the fill, or null when no closed region surrounds it; the drawing is then left as it was.
    GR_Contour* Paint(GR_Point2d point, GR_Layer* paintLayer);
    // The colour of the zone found, made from its contour (whose box places a gradient or texture).
    using ZoneColor = std::function<UT_SharedPtr<GR_Color>(const GR_Contour& zone)>;
    // As Paint, and the zone coloured as well. A fill that makes a layer of its own gives the zone its colour in the
    // bracket that trims that layer; HasColoredZone tells whether it did, and otherwise the caller colours the zone.
    GR_Contour* Paint(GR_Point2d point, GR_Layer* paintLayer, const ZoneColor& zoneColor);
    bool HasColoredZone() const { return m_coloredZone; }
    // The region search on the stored point and layer.
    GR_Contour* Paint();

    // Shoots along the path and appends the outlines of the contours it hits. Returns the index of the last appended
    // outline that encloses the click, -1 when none was appended, -2 when a walk failed. An appended outline keeps
    // what the later stages ask of it: its start hit, strokes, outline path, box and hole flag; the walk's records,
    // access path and piece lengths stay behind with the walk.
    int ShootRay(const GR_BezierPath2d& path, std::vector<PaintOutline>& outlines);
    // Adds the hits of eligible, unvisited strokes along the path to the list, near misses within the gap distance
    // too when asked (the hit then names the stroke met across the gap), and sorts it (SortHits).
    void FindIntersections(const GR_BezierPath2d& path, std::vector<StrokeHit>& hits, bool withGaps) const;
    // Whether the stroke's first point lies inside every outline that encloses the click and outside every hole.
    bool IsInsidePaintRegion(const GR_VectorStroke* stroke, const std::vector<PaintOutline>& outlines) const;
    // Marks the stroke, the unvisited strokes around the joints at its two ends and their geometry groups visited.
    void SetVisitedComponent(GR_VectorStroke* stroke) const;
    // The axis-parallel path from the point toward the stroke's first point and on to the side of the box beyond it.
    void GetManhatanBezierPath(GR_Point2d point, const GR_VectorStroke* stroke, GR_Box2d box,
                               GR_BezierPath2d& path) const;
    // Copies the strokes bounding the outlines into a new layer, picks out the region around the click and merges it
    // into the paint layer. Null, with the drawing as it was, when no region of the copies contains the click.
    GR_Contour* CreatePaintContour(std::vector<PaintOutline>& outlines);

    // Walks the boundary through the outline's start hit by right turns until it closes; with gaps asked, near misses
    // are bridged by gap strokes. Fills the outline's walk, strokes, outline path and hole flag; false when the walk
    // does not close.
    bool FollowContour(PaintOutline& outline, bool gaps);
    // Offers one candidate stroke to the current step of a walk; true when it gave a nearer event than `best`.
    bool GetMinIntersection(PaintOutline& outline, const StrokeHit& current, GR_VectorStroke* candidate,
                            double gapDistance, StrokeHit& best) const;
    // A box that holds every point at which a path search (crossings or gaps) can meet the path: two paths whose boxes,
    // the first grown by a gap distance, do not meet have no gap or crossing up to that distance for a search to find.
    // Empty for a path without curves.
    static GR_Box2d GetReachableBox(const GR_BezierPath2d& path);
    // Orders strokes by creation serial and keeps the first of each serial, as a set ordered by serial would.
    static void SortByCreation(std::vector<GR_VectorStroke*>& strokes);
    // Cuts a closed walk down to one lap.
    void TrimStrokeIntersections(PaintOutline& outline) const;
    // Builds the outline path, the stroke list, the piece lengths and the hole flag from the walk.
    void ComputeBezierOutline(PaintOutline& outline) const;

    // Puts a straight gap stroke across the gap into a new detached layer of its own.
    void CreateGapLayer(GR_Segment2d::Intersection& gap);
    // Deletes the detached layers of every gap and cut stroke, with their strokes.
    void DeleteAllGapLayers();
    // Rebuilds the outline's strokes after a walk with gaps: a small or thin region beyond a gap stroke joins it.
    void FilterGaps(PaintOutline& outline);
    // Given the far side of a gap stroke walked with the raised crossing limit, and the same outline before the walk,
    // tries to cut the region there shorter near the gap and walks it again. True when the part up to the cut is
    // small enough to join the fill.
    bool FollowContourAfterInsertingStroke(PaintOutline& outline, const PaintOutline& start);
    // Whether the region of a walked outline is large and compact enough, beyond its ink, to stay a region of its own
    // behind a gap of the given length; its area goes to `area`.
    bool IsOutlineUseful(PaintOutline& outline, double gapLength, double& area) const;

    bool IsGapClosingOn() const { return m_useLineThickness || m_epsilon > 0.0; }
    const GR_Point2d& GetPoint() const { return m_point; }
    int GetMaxGapStrokeCrossings() const { return m_maxGapStrokeCrossings; }
    const WalkedRanges& GetWalkedRanges() const { return m_walkedRanges; }

private:
    GR_VectorDrawingObj* GetDrawing() const;
    // Clears both fill marks on every stroke of the drawing and takes the largest thickness of a thick line, whatever
    // its layer, in one pass: in a large drawing every pass over the strokes reads them all from memory again.
    // Returns the number of strokes.
    std::size_t ClearMarksAndCountStrokes(double& maxLineThickness) const;
    // FindIntersections without the sort: the hits in the order found.
    void CollectHits(const GR_BezierPath2d& path, std::vector<StrokeHit>& hits, bool withGaps) const;
    // The strokes sharing one stored path, in creation order.
    const GR_StrokeSet* GetGeometryGroup(const GR_VectorStroke* stroke) const;
    // The stroke's reachable box grown by the distance: no search with gaps up to the distance finds a stroke whose
    // own reachable box it does not meet.
    GR_Box2d GetSearchReach(const GR_VectorStroke* stroke, double distance) const;
    static GR_Box2d GetWholeSearchBox(const GR_BezierPath2d& path);
    // A box closed on every side (and not empty): its test against another such box is four comparisons.
    static bool IsClosedBox(const GR_Box2d& box)
    {
        return !box.IsEmpty() && box.IsMinXClosed() && box.IsMinYClosed() && box.IsMaxXClosed() && box.IsMaxYClosed();
    }

    // Whether strokes of the layer bound regions: layers below the paint layer do not.
    bool IsEligibleLayer(const GR_Layer* layer) const;
    bool IsEligible(const GR_VectorStroke* stroke) const;
    // The first eligible member of the stroke's group (null when there is none), and the largest thickness of its
    // eligible thick lines.
    GR_VectorStroke* GetRepresentative(const GR_VectorStroke* stroke, double& groupThickness) const;
    double GetGroupThickness(const GR_VectorStroke* stroke) const;
    // One stroke of every geometry group with a member in the cells of the editing interface's grid index within
    // the distance of the path: the member first in creation order, the groups in the creation order of those members.
    // Groups already visited are left out when asked: a search marks whole groups, and skips them. With a reach,
    // groups whose search box does not meet it are left out too (the members of a group share one path and box).
    // With a layer to leave out, its strokes are not looked at: a group with a member there then stands for itself
    // through a member elsewhere, or not at all, for callers that pass over every group with a member in the layer.
    // A path that is the path of an indexed stroke, named as `pathStroke`, is looked up by the cells the grid keeps for
    // the stroke when no distance grows them, instead of being walked through the cells again. While a search runs,
    // a query with a reach looks in the search's own index instead, by the reach itself for a path of one curve: the
    // reach must then hold the box of the path grown by the distance.
    void QueryGroups(const GR_BezierPath2d& path, double distance, std::vector<GR_VectorStroke*>& firsts,
                     bool unvisitedOnly = false, const GR_Box2d* reach = nullptr,
                     const GR_Layer* leftOutLayer = nullptr, const GR_VectorStroke* pathStroke = nullptr) const;
    // The strokes of the grid index meeting the box, each once, in creation order.
    void QueryStrokes(const GR_Box2d& box, std::vector<GR_VectorStroke*>& strokes) const;
    // The line style of a bounding stroke's copy: the stroke's own only when it is a visible or kept line of the paint
    // layer, else a kept line.
    GR_LineStyle GetBoundingLineStyle(const GR_VectorStroke* stroke) const;
    // The layer holding most of the strokes that bound the outlines, gap strokes left out (null when none): the one
    // whose copies go in without a crossing search among themselves. Takes the outlines' strokes in outline order, a
    // stroke counted once per outline it bounds.
    const GR_Layer* GetLargestSourceLayer(const std::vector<GR_VectorStroke*>& strokes) const;
    // Puts a straight stroke from the record's first point to its second into a new detached layer of its own,
    // marked as a gap stroke when asked; false when the stroke was degenerate.
    bool CreateGapStroke(const GR_Segment2d::Intersection& gap, bool markAsGap);
    // Brings the index of the outlines' boxes up to the list: the outlines appended since the last call are added,
    // and another list (or a shorter one) starts the index afresh.
    void IndexOutlines(const std::vector<PaintOutline>& outlines) const;
    // Whether the outline of that index in the list last indexed holds the point (non-zero winding).
    bool OutlineContains(const std::vector<PaintOutline>& outlines, uint32_t index, const GR_Point2d& point) const;
    // Walks with a raised limit on the gap strokes they may meet; the limit is restored afterwards.
    bool FollowContourWithCrossingLimit(PaintOutline& outline, int limit);
    // The far-side outline of the gap stroke that record i of the walk turned onto.
    PaintOutline MakeFarSideOutline(const PaintOutline& outline, std::size_t i) const;
    // Makes `far` the outline beyond the gap stroke of walk record i, as MakeFarSideOutline would.
    void StartFarSideOutline(PaintOutline& far, const PaintOutline& outline, std::size_t i) const;
    // FollowContourAfterInsertingStroke and IsOutlineUseful on the outline already flattened to `points`.
    bool CutNearGapAndFollow(PaintOutline& outline, const PaintOutline& start, const std::vector<GR_Point2d>& points);
    bool IsFlatOutlineUseful(const PaintOutline& outline, const std::vector<GR_Point2d>& points, double gapLength,
                             double& area) const;

    // Asked of every stroke in the cells a walk step queries: inline.
    static bool IsVisited(const GR_VectorStroke* stroke) { return stroke->HasFlag(s_visitedMark); }
    static bool IsGapStroke(const GR_VectorStroke* stroke) { return stroke->HasFlag(s_gapStrokeMark); }
    static bool IsMarked(const GR_VectorStroke* stroke) { return stroke->HasFlag(s_visitedMark | s_gapStrokeMark); }

    GR_DrawingAccess& m_access;
    bool m_useLineThickness;
    double m_epsilon;
    double m_minGapArea;
    double m_maxLineThickness = 0.0;
    GR_Point2d m_point;
    GR_Layer* m_paintLayer = nullptr;
    const ZoneColor* m_zoneColor = nullptr;
    bool m_coloredZone = false;
    // The drawing's box as the search found it.
    GR_Box2d m_drawingBox;
    // The detached layers of the gap and cut strokes, in creation order; the clean-up deletes them newest first.
    std::vector<GR_Layer*> m_gapLayers;
    WalkedRanges m_walkedRanges;
    int m_maxGapStrokeCrossings = 1;
    // What the search asks of each stroke it meets, again and again: the geometry group, the box that holds whatever a
    // path search can meet on it (GetReachableBox), the creation serial, and the group's thickness; a lookup cache
    // only. One cache line an entry: a walk step passes over dozens of strokes in the cells around it, most of them
    // beyond its reach, and in a large drawing an entry read is a line that no cache still holds. The group's
    // representative, asked for only of the strokes within reach, is kept apart (m_knownRepresentatives).
    struct alignas(64) KnownStroke
    {
        static constexpr uint32_t s_notRepresented = ~uint32_t(0);

        // The search box when it is closed on every side and not empty, nearly always; otherwise it is kept apart,
        // at m_otherSearchBox - 1 in m_otherSearchBoxes.
        double m_minX = 0.0;
        double m_minY = 0.0;
        double m_maxX = 0.0;
        double m_maxY = 0.0;
        uint64_t m_serial = 0;
        const GR_StrokeSet* m_group = nullptr;
        // The QueryGroups call that last met the stroke, so that a stroke met in several cells counts once.
        uint32_t m_queryStamp = 0;
        // The representative and thickness as worked out for a group of m_representedSize members: a gap stroke of
        // the same shape joins the group while the search runs. The thickness is that of a line, a float.
        uint32_t m_representedSize = s_notRepresented;
        float m_groupThickness = 0.0f;
        uint32_t m_otherSearchBox = 0;

        bool HasClosedSearchBox() const { return m_otherSearchBox == 0; }
    };
    static_assert(sizeof(KnownStroke) == 64);
    // The entry of a stroke, made on first request. The reference holds until the next request for another stroke.
    // The stroke keeps the place of its entry: the slot is good when the entry there carries the stroke's serial
    // (unique among living strokes), whatever search set it last.
    KnownStroke& GetKnownStroke(const GR_VectorStroke* stroke) const
    {
        const uint32_t slot = stroke->GetSearchSlot();
        if (slot < m_known.size() && m_known[slot].m_serial == stroke->GetSerial())
            return m_known[slot];
        return AddKnownStroke(stroke);
    }
    KnownStroke& AddKnownStroke(const GR_VectorStroke* stroke) const;
    // Asks for the entry the stroke's slot names, or for a stroke met first the path its entry is made from.
    void PrefetchKnownStroke(const GR_VectorStroke* stroke) const
    {
        const uint32_t slot = stroke->GetSearchSlot();
        if (slot < m_known.size())
            GR_PrefetchLine(&m_known[slot]);
        else
            GR_PrefetchLine(&stroke->GetPath());
    }
    // The search box of the entry.
    GR_Box2d GetSearchBox(const KnownStroke& known) const;
    // The representative (and thickness) of the entry's group, worked out again when the group has grown. Inline for
    // the answer already known, asked of every candidate of every walk step.
    GR_VectorStroke* GetRepresentative(KnownStroke& known, const GR_VectorStroke* stroke) const
    {
        const uint32_t size = known.m_group ? static_cast<uint32_t>(known.m_group->size()) : 1;
        if (known.m_representedSize == size)
            return m_knownRepresentatives[static_cast<std::size_t>(&known - m_known.data())];
        return WorkOutRepresentative(known, stroke, size);
    }
    GR_VectorStroke* WorkOutRepresentative(KnownStroke& known, const GR_VectorStroke* stroke, uint32_t size) const;
    void ForgetKnownStrokes() const;
    // Puts every stroke of the drawing into the search's own index by its search box, each with its entry.
    void IndexSearchStrokes(std::size_t strokeCount) const;
    // The same for a stroke the search adds (a gap or cut stroke): by its search box, or for a path of several curves
    // by a box around each, so that a long stroke (a frame around everything) lies only in the cells along it.
    void IndexSearchStroke(const GR_VectorStroke* stroke) const;
    // A box around each curve of the path (its points), grown by the distance and by what a search may round a point
    // off its curve by: whatever a search with gaps up to the distance meets lies in one of them. One box of the whole
    // search for a path whose rounding is not finite.
    static void GetCurveReaches(const GR_BezierPath2d& path, double distance, std::vector<GR_Box2d>& boxes);
    mutable std::vector<KnownStroke> m_known;
    // Parallel to m_known.
    mutable std::vector<GR_VectorStroke*> m_knownRepresentatives;
    // The boxes the first-crossing search halves the entry's path into, kept for its next search: a walk step searches
    // its stroke against every candidate, and each candidate is searched again by the walks and steps around it. The
    // place of the entry's boxes in m_walkBoxes plus one, parallel to m_known; 0 until its first search.
    mutable std::vector<uint32_t> m_knownWalkBoxes;
    mutable std::vector<GR_BezierPath2d::HalvedBox> m_walkBoxes;
    // The place of the stroke's boxes in m_walkBoxes, made on first request (which may move the others).
    std::size_t GetWalkBoxesPlace(const GR_VectorStroke* stroke) const;
    // The search boxes that are empty or open on a side.
    mutable std::vector<GR_Box2d> m_otherSearchBoxes;
    mutable uint32_t m_queryStamp = 0;
    // The strokes of the drawing and the strokes the search has added, by their search boxes, while a search runs
    // (m_searchIndexed): QueryGroups with a reach takes its strokes from the cells near the path's curves here rather
    // than from the cells of the grid index, which are sized for every edit of the drawing and hold dozens of strokes
    // out of reach for each a step meets. Whatever a search meets within the distance lies in a cell of both, so the
    // strokes that come besides are only more that no search finds.
    mutable GR_PaintStrokeIndex m_strokeIndex;
    mutable bool m_searchIndexed = false;
    mutable std::vector<GR_Box2d> m_curveReaches;
    // Eligibility of the layers asked about during this fill; a lookup cache only.
    mutable std::map<const GR_Layer*, bool> m_eligibleLayers;
    // Which outlines hold a point, asked for every island: the holes by their boxes, the few outlines around the
    // click listed. Indexes into the list last indexed.
    mutable GR_PaintOutlineIndex m_holeIndex;
    mutable std::vector<uint32_t> m_enclosingOutlines;
    // The outlines of many curves, banded on the first question about them: each is asked of every island, and the
    // hole around a mass of strokes of layers of their own holds thousands of curves. Indexes as the outlines'.
    mutable std::vector<std::unique_ptr<GR_PaintOutlineContainment>> m_containments;
    // Work lists of QueryGroups, kept for their room.
    struct QueriedStroke
    {
        uint64_t m_serial;
        GR_VectorStroke* m_stroke;
        const GR_StrokeSet* m_group; // only a group of several members; another entry can share only such a group
    };
    mutable GR_GeometricHashTable::RunVector m_queryRuns;
    mutable std::vector<QueriedStroke> m_queriedStrokes;
    mutable std::vector<GR_VectorStroke*> m_cellStrokes;
    mutable std::vector<uint32_t> m_queriedByGroup;
    // The events each walk has met, node by node; the nodes go back to the pool when the walk ends.
    std::pmr::unsynchronized_pool_resource m_walkPool;
    // The candidates of a walk step, kept for their room across the steps and walks of a fill.
    std::vector<GR_VectorStroke*> m_walkCandidates;
    mutable GapTestScratch m_gapTestScratch;
    // The outline path ComputeBezierOutline puts together and the piece it cuts from each stroke, kept for their room.
    mutable GR_BezierPath2d m_outlineAssembly;
    mutable GR_BezierPath2d m_outlinePiece;
    // The outline beyond a gap that the gap filter walks; never in use by two walks at once.
    PaintOutline m_farSide;
    // The outline a shot walks from each hit before its kept parts are appended: one for the thousands of walks of a
    // click, instead of the lists of each walk allocated and freed again with the outline list.
    PaintOutline m_shotWalk;
    // The flattened far side the gap filter measures, kept for its room.
    std::vector<GR_Point2d> m_farSidePoints;
    // The stroke data of the gap and cut strokes, kept for the room of its path.
    GR_StrokeData m_gapStrokeData;
    mutable const std::vector<PaintOutline>* m_indexedOutlines = nullptr;
    mutable std::size_t m_indexedCount = 0;
};
