// Contour following of the paint fill: the walk by right turns around one region boundary.

#include "graphics/drawing/GR_AddressHash.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_Prefetch.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <set>

namespace {

constexpr int s_maxWalkSteps = 50000;

unsigned LastBoundaryIndex(const GR_BezierPath2d& path)
{
    const unsigned boundaries = path.GetNumBoundaries();
    return boundaries == 0 ? 0 : boundaries - 1;
}

double FloorToGrid(double t)
{
    return std::floor(t / GR_Grid::Step) * GR_Grid::Step;
}

double CeilToWalkGrid(double t)
{
    return std::ceil(t / GR_Grid::Step) * GR_Grid::Step;
}

bool IsTowardLastEnd(const GR_StrokeAccess& end)
{
    return end.GetExtremity() == GR_StrokeAccess::LastEnd;
}

// Whether truncating the path to [low, high] would keep the whole of it. Such a truncation changes only the way the
// path keeps its boundaries, which an outline put together from it does not see; most walk steps go from joint to
// joint.
bool SpansWholePath(const GR_BezierPath2d& path, double low, double high)
{
    const unsigned boundaries = path.GetNumBoundaries();
    return boundaries >= 2 && low <= 0.0 && high >= static_cast<double>(boundaries - 1) &&
           path.GetBoundaryIndex(0) == 0 && path.GetBoundaryIndex(boundaries - 1) + 1 == path.GetNumPoints();
}

// Two events of a walk that no order along the stroke tells apart.
bool AreEquivalent(const GR_Segment2d::Intersection& a, const GR_Segment2d::Intersection& b, bool towardLastEnd)
{
    if (towardLastEnd)
        return !a.IsLess(b) && !b.IsLess(a);
    return !a.IsGreater(b) && !b.IsGreater(a);
}

// Marks the gap tests' work lists as within a walk for as long as it lasts: what they keep from one test for the next
// names paths, which live at least that long. Whatever was kept goes when a walk starts or ends.
class WalkScope
{
public:
    explicit WalkScope(GR_Paint::GapTestScratch& scratch) : m_scratch(scratch), m_outer(scratch.m_inWalk)
    {
        m_scratch.ForgetWalk();
        m_scratch.m_inWalk = true;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ~WalkScope()
    {
        m_scratch.ForgetWalk();
        m_scratch.m_inWalk = m_outer;
    }

private:
    GR_Paint::GapTestScratch& m_scratch;
    bool m_outer;
};

// Events already met on each stroke, per direction of travel: one tree ordered by stroke, direction and then the event
// along that direction, so that a step adds one node. Strokes are keys only; their order decides nothing.
class VisitedEvents
{
public:
    // The nodes come from the fill's pool: a walk adds one per step, and thousands of walks of a click would each
    // allocate and free them one by one.
    explicit VisitedEvents(std::pmr::memory_resource* pool) : m_visits(pool) {}

    // False when the event was met before in the same direction: the walk has closed.
    bool Insert(const GR_VectorStroke* stroke, bool towardLastEnd, const GR_Segment2d::Intersection& event)
    {
        return m_visits.insert(Visit{stroke, towardLastEnd, event}).second;
    }

private:
    struct Visit
    {
        const GR_VectorStroke* m_stroke;
        bool m_towardLastEnd;
        GR_Segment2d::Intersection m_event;
    };
    struct VisitLess
    {
        bool operator()(const Visit& a, const Visit& b) const
        {
            if (a.m_stroke != b.m_stroke)
                return std::less<>()(a.m_stroke, b.m_stroke);
            if (a.m_towardLastEnd != b.m_towardLastEnd)
                return a.m_towardLastEnd < b.m_towardLastEnd;
            return a.m_towardLastEnd ? a.m_event.IsLess(b.m_event) : a.m_event.IsGreater(b.m_event);
        }
    };
    std::pmr::set<Visit, VisitLess> m_visits;
};

std::size_t PathSlotHash(const GR_BezierPath2d* path)
{
    return static_cast<std::size_t>(GR_MixAddress(path) >> 16);
}

} // namespace

uint32_t GR_Paint::WalkedRanges::Head(const GR_BezierPath2d* path) const
{
    if (m_slots.empty())
        return s_none;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = PathSlotHash(path) & mask;; slot = (slot + 1) & mask) {
        if (m_slots[slot].m_path == path)
            return m_slots[slot].m_head;
        if (!m_slots[slot].m_path)
            return s_none;
    }
}

GR_Paint::WalkedRanges::Slot& GR_Paint::WalkedRanges::SlotOf(const GR_BezierPath2d* path)
{
    const auto probe = [this](const GR_BezierPath2d* key) -> Slot& {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = PathSlotHash(key) & mask;
        while (m_slots[slot].m_path && m_slots[slot].m_path != key)
            slot = (slot + 1) & mask;
        return m_slots[slot];
    };
    if (!m_slots.empty()) {
        Slot& found = probe(path);
        if (found.m_path)
            return found;
    }
    // At most half full, so that a probe ends soon. Slots are never emptied: a forgotten path keeps its slot.
    if (2 * (m_usedSlots + 1) > m_slots.size()) {
        const std::vector<Slot> former = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(256, 2 * former.size()), Slot());
        for (const Slot& slot : former) {
            if (slot.m_path)
                probe(slot.m_path) = slot;
        }
    }
    Slot& made = probe(path);
    made.m_path = path;
    ++m_usedSlots;
    return made;
}

void GR_Paint::WalkedRanges::PrefetchSlot(const GR_BezierPath2d* path) const
{
    if (!m_slots.empty())
        GR_PrefetchLine(&m_slots[PathSlotHash(path) & (m_slots.size() - 1)]);
}

void GR_Paint::WalkedRanges::Add(const GR_BezierPath2d* path, double from, double to)
{
    Slot& slot = SlotOf(path);
    m_ranges.push_back(Range{from, to, slot.m_head});
    slot.m_head = static_cast<uint32_t>(m_ranges.size() - 1);
}

void GR_Paint::WalkedRanges::Forget(const GR_BezierPath2d* path)
{
    if (m_slots.empty())
        return;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = PathSlotHash(path) & mask; m_slots[slot].m_path; slot = (slot + 1) & mask) {
        if (m_slots[slot].m_path == path) {
            m_slots[slot].m_head = s_none;
            return;
        }
    }
}

void GR_Paint::WalkedRanges::Clear()
{
    m_ranges.clear();
    m_slots.clear();
    m_usedSlots = 0;
}

bool GR_Paint::FollowContour(PaintOutline& outline, bool gaps)
{
    const WalkScope scope(m_gapTestScratch);
    outline.m_walk.clear();
    // Room for a walk around a small room at once, instead of growing there a record at a time.
    outline.m_walk.reserve(8);
    StrokeHit current = outline.m_startHit;
    current.first.Swap();
    const GR_VectorStroke* startStroke = outline.m_startHit.second.GetStroke();
    bool gapClosingNow = gaps;
    int gapStrokesMet = 0;
    bool gapStrokeSeen = false;
    VisitedEvents visited(&m_walkPool);
    bool closed = false;
    // Free again once the loop below ends: the gap filter's walks, which reuse it, start only after that.
    std::vector<GR_VectorStroke*>& candidates = m_walkCandidates;

    for (int step = 0; step < s_maxWalkSteps && !closed; ++step) {
        GR_VectorStroke* stroke = current.second.GetStroke();
        const bool towardLastEnd = IsTowardLastEnd(current.second);
        const GR_BezierPath2d& path = stroke->GetPath();
        // The step ends by noting the walked interval; the slot's line comes in while the searches run.
        m_walkedRanges.PrefetchSlot(&path);
        const double thickness = GetGroupThickness(stroke);
        const bool gapsFromHere = gapClosingNow && !IsGapStroke(stroke);
        const double reach =
            gapsFromHere ? m_epsilon + (m_useLineThickness ? thickness + m_maxLineThickness : 0.0) : 0.0;
        const GR_Box2d searchReach = GetSearchReach(stroke, reach);
        // Without gaps from here a group is offered only when none of its members shares the walked stroke's layer
        // (below), so the strokes of that layer, most of those around a wall, need not be looked at.
        QueryGroups(path, reach, candidates, true, &searchReach, gapsFromHere ? nullptr : stroke->GetCurrentLayer(),
                    stroke);

        // The default event is the joint ahead, where the walk takes the right turn.
        StrokeHit best;
        GR_Segment2d::Intersection& event = best.first;
        const GR_Point2d joint = current.second.GetJointPosition();
        const GR_StrokeAccess turn = current.second.GetRightTurn();
        const GR_StrokeAccess next = turn.GetOtherEnd();
        event.m_first.m_point = joint;
        event.m_second.m_point = joint;
        if (towardLastEnd) {
            event.m_first.m_t = LastBoundaryIndex(path);
            event.m_first.m_backward = stroke->GetEndTangent();
        } else {
            event.m_first.m_t = 0.0;
            event.m_first.m_forward = stroke->GetStartTangent();
        }
        const GR_VectorStroke* turnStroke = next.GetStroke();
        if (next.GetExtremity() == GR_StrokeAccess::LastEnd) {
            event.m_second.m_t = 0.0;
            event.m_second.m_forward = turnStroke->GetStartTangent();
        } else {
            event.m_second.m_t = LastBoundaryIndex(turnStroke->GetPath());
            event.m_second.m_backward = turnStroke->GetEndTangent();
        }
        double unusedThickness = 0.0;
        GR_VectorStroke* eligibleTurn = GetRepresentative(turnStroke, unusedThickness);
        best.second = GR_StrokeAccess(eligibleTurn ? eligibleTurn : next.GetStroke(), next.GetExtremity());

        // Crossings with strokes of other layers, and gaps, before the joint.
        for (GR_VectorStroke* first : candidates) {
            // Held only up to the search below, which may look up more strokes.
            KnownStroke& known = GetKnownStroke(first);
            const GR_StrokeSet* group = known.m_group;
            bool sameLayer = false;
            if (group) {
                for (const GR_VectorStroke* member : *group)
                    sameLayer = sameLayer || member->GetCurrentLayer() == stroke->GetCurrentLayer();
            } else {
                sameLayer = first->GetCurrentLayer() == stroke->GetCurrentLayer();
            }
            GR_VectorStroke* representative = GetRepresentative(known, first);
            const double candidateThickness = known.m_groupThickness;
            if (!representative || IsVisited(representative))
                continue;
            double gapDistance = 0.0;
            if (gapsFromHere && !IsGapStroke(representative))
                gapDistance = m_epsilon + (m_useLineThickness ? thickness + candidateThickness : 0.0);
            // Strokes of one layer meet only at joints, which the ring already gives.
            if (!sameLayer || gapDistance != 0.0)
                GetMinIntersection(outline, current, representative, gapDistance, best);
        }

        if (best.first.m_gapSq > 0.0) {
            // The next step meets the new gap stroke as an ordinary crossing.
            CreateGapLayer(best.first);
            gapClosingNow = false;
            continue;
        }

        const GR_VectorStroke* nextStroke = best.second.GetStroke();
        if (!gaps && nextStroke != startStroke && IsGapStroke(nextStroke)) {
            if (gapStrokeSeen && ++gapStrokesMet > m_maxGapStrokeCrossings)
                return false;
            gapStrokeSeen = true;
        }

        outline.m_walk.push_back(best);
        if (!visited.Insert(stroke, towardLastEnd, best.first)) {
            closed = true;
            break;
        }
        const double from = current.first.m_first.m_t;
        const double to = best.first.m_first.m_t;
        if (towardLastEnd)
            m_walkedRanges.Add(&path, FloorToGrid(from), CeilToWalkGrid(to));
        else
            m_walkedRanges.Add(&path, CeilToWalkGrid(from), FloorToGrid(to));
        current = best;
        current.first.Swap();
        gapClosingNow = gaps;
    }
    if (!closed)
        return false;

    TrimStrokeIntersections(outline);
    ComputeBezierOutline(outline);
    if (gaps)
        FilterGaps(outline);
    return true;
}

bool GR_Paint::GetMinIntersection(PaintOutline& outline, const StrokeHit& current, GR_VectorStroke* candidate,
                                  double gapDistance, StrokeHit& best) const
{
    const GR_BezierPath2d& pathA = current.second.GetStroke()->GetPath();
    const GR_BezierPath2d& pathB = candidate->GetPath();
    const bool towardLastEnd = IsTowardLastEnd(current.second);
    // The searches replace the record they are given only with one that sorts before it: the best is searched in
    // place, not copied there and back for each of the candidates of a step.
    GR_Segment2d::Intersection& result = best.first;
    bool found = false;
    if (gapDistance == 0.0 && towardLastEnd) {
        // Both places first: making the second may move the first.
        const std::size_t placeA = GetWalkBoxesPlace(current.second.GetStroke());
        const std::size_t placeB = GetWalkBoxesPlace(candidate);
        found = pathA.GetMinIntersection(pathB, current.first, result, m_walkBoxes.data() + placeA,
                                         m_walkBoxes.data() + placeB);
    } else if (gapDistance == 0.0) {
        found = pathA.GetMaxIntersection(pathB, current.first, result);
    } else {
        const PaintGapTest test(this, &m_walkedRanges, &outline, &pathA, &pathB);
        found = towardLastEnd ? pathA.GetMinGap(pathB, current.first, gapDistance, test, result)
                              : pathA.GetMaxGap(pathB, current.first, gapDistance, test, result);
    }
    if (!found)
        return false;
    const bool fromSide = towardLastEnd ? result.IsLessFrom() : result.IsGreaterFrom();
    best.second = GR_StrokeAccess(candidate, fromSide ? GR_StrokeAccess::FirstEnd : GR_StrokeAccess::LastEnd);
    return true;
}

void GR_Paint::TrimStrokeIntersections(PaintOutline& outline) const
{
    std::vector<StrokeHit>& walk = outline.m_walk;
    const std::size_t count = walk.size();
    if (count == 0)
        return;
    const StrokeHit last = walk.back();
    const GR_StrokeAccess arrival = count >= 2 ? walk[count - 2].second : outline.m_startHit.second;
    GR_StrokeAccess along = outline.m_startHit.second;
    // The records up to the first that repeats the closing one (included) are the run-up to the lap; they go at once.
    std::size_t cut = 0;
    while (cut < count) {
        const StrokeHit& front = walk[cut++];
        if (along == arrival && AreEquivalent(front.first, last.first, IsTowardLastEnd(along)))
            break;
        along = front.second;
    }
    walk.erase(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(cut));
}

void GR_Paint::SortByCreation(std::vector<GR_VectorStroke*>& strokes)
{
    const auto serialOf = [](const GR_VectorStroke* stroke) { return stroke ? stroke->GetSerial() : 0; };
    // Stable, so that of strokes with one serial the first listed stays, as a set keeps the first inserted.
    if (strokes.size() <= 16) {
        for (std::size_t i = 1; i < strokes.size(); ++i) {
            GR_VectorStroke* moving = strokes[i];
            const uint64_t serial = serialOf(moving);
            std::size_t j = i;
            for (; j > 0 && serial < serialOf(strokes[j - 1]); --j)
                strokes[j] = strokes[j - 1];
            strokes[j] = moving;
        }
    } else {
        // Serials taken once: a comparison reaching into both strokes would fetch them again at every step.
        std::vector<std::pair<uint64_t, GR_VectorStroke*>> keyed;
        keyed.reserve(strokes.size());
        for (GR_VectorStroke* stroke : strokes)
            keyed.emplace_back(serialOf(stroke), stroke);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            strokes[i] = keyed[i].second;
    }
    strokes.erase(std::unique(strokes.begin(), strokes.end(),
                              [&serialOf](const GR_VectorStroke* a, const GR_VectorStroke* b) {
                                  return serialOf(a) == serialOf(b);
                              }),
                  strokes.end());
}

void GR_Paint::ComputeBezierOutline(PaintOutline& outline) const
{
    outline.m_strokes.clear();
    outline.m_pieceLengths.clear();
    const std::size_t count = outline.m_walk.size();
    outline.m_pieceLengths.reserve(count);
    outline.m_strokes.reserve(count);
    // The outline is put together in a path kept by the fill and then copied once at its size: growing the outline's
    // own path piece by piece allocated again and again, for each of the thousands of walks of a click. One piece
    // serves every step likewise: assigning a path keeps the room of the last one.
    GR_BezierPath2d& assembled = m_outlineAssembly;
    GR_BezierPath2d& piece = m_outlinePiece;
    assembled.Clear();
    for (std::size_t i = 0; i < count; ++i) {
        // The record that leaves onto the stroke, seen from the stroke: its second side.
        const StrokeHit& leaveRecord = outline.m_walk[i];
        const GR_Segment2d::PointInfo& leave = leaveRecord.first.m_second;
        const StrokeHit& arrive = outline.m_walk[(i + 1) % count];
        GR_VectorStroke* stroke = leaveRecord.second.GetStroke();
        const bool towardLastEnd = IsTowardLastEnd(leaveRecord.second);

        piece = stroke->GetPath();
        const double from = towardLastEnd ? leave.m_t : arrive.first.m_first.m_t;
        const double to = towardLastEnd ? arrive.first.m_first.m_t : leave.m_t;
        if (!SpansWholePath(piece, std::min(from, to), std::max(from, to)))
            piece.Truncate(from, to);
        if (piece.GetNumBoundaries() >= 1) {
            const GR_Point2d startPoint = towardLastEnd ? leave.m_point : arrive.first.m_second.m_point;
            const GR_Point2d endPoint = towardLastEnd ? arrive.first.m_second.m_point : leave.m_point;
            piece.SetPoint(piece.GetBoundaryIndex(0), startPoint);
            piece.SetPoint(piece.GetBoundaryIndex(piece.GetNumBoundaries() - 1), endPoint);
        }
        for (unsigned k = 0, points = piece.GetNumPoints(); k < points; ++k)
            piece.SetPoint(k, GR_Grid::Snap(piece.GetPoint(k)));

        if (towardLastEnd)
            assembled.Append(piece);
        else
            assembled.AppendReverse(piece);
        outline.m_pieceLengths.push_back(piece.GetPolygonLength());
        outline.m_strokes.push_back(stroke);
    }
    outline.m_bezierOutline = assembled;
    SortByCreation(outline.m_strokes);
    outline.m_box = outline.m_bezierOutline.GetControlBox();
    // The containment test starts from this same box; most outlines of a click lie away from the point.
    outline.m_isHole = !outline.m_box.IsContaining(m_point) ||
                       !outline.m_bezierOutline.IsContaining(m_point, GR_Constants::NonZeroWinding);
}
