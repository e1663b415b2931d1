#include "graphics/fill/GR_Paint.h"

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Shot paths are cut on the coarse grid just past a hit, so that the hit itself stays on the cut piece.
double CeilToGrid(double t)
{
    return std::ceil(t / GR_Grid::Step) * GR_Grid::Step;
}

uint64_t StrokeSerialOf(const GR_StrokeAccess& end)
{
    return end.GetStroke() ? end.GetStroke()->GetSerial() : 0;
}

GR_BezierPath2d MakeTwoPointPath(const GR_Point2d& a, const GR_Point2d& b)
{
    GR_BezierPath2d path;
    path.Append(a, true);
    path.Append(b, true);
    return path;
}

// The bound of a search over a whole path: a first parameter past its last boundary point.
GR_Segment2d::Intersection WholePathBound(const GR_BezierPath2d& path)
{
    GR_Segment2d::Intersection bound;
    const unsigned boundaries = path.GetNumBoundaries();
    bound.m_first.m_t = boundaries == 0 ? 1.0 : static_cast<double>(boundaries);
    return bound;
}

void AddHalvesPoints(const GR_Bezier2d& curve, GR_Box2d& box)
{
    // The control points of the two halves as GR_Bezier2d::Split(0.5) makes them, the same steps on the same numbers,
    // taken in the order of the halves' points: without building the halves, which cost more than the box itself
    // for every curve of every stroke a search indexes.
    const unsigned n = curve.GetDegree();
    GR_Point2d triangle[4];
    GR_Point2d right[4];
    for (unsigned i = 0; i <= n; ++i)
        triangle[i] = curve.GetPoint(i);
    box.AddClosed(triangle[0]);
    right[n] = triangle[n];
    for (unsigned level = 1; level <= n; ++level) {
        for (unsigned j = 0; j + level <= n; ++j)
            triangle[j] = GR_Point2d(triangle[j].x + 0.5 * (triangle[j + 1].x - triangle[j].x),
                                     triangle[j].y + 0.5 * (triangle[j + 1].y - triangle[j].y));
        box.AddClosed(triangle[0]);
        right[n - level] = triangle[n - level];
    }
    for (unsigned i = 0; i <= n; ++i)
        box.AddClosed(right[i]);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Orders

bool GR_Paint::StrokeIntersectionLess::operator()(const StrokeHit& a, const StrokeHit& b) const
{
    // The place along the path decides first. The order test alone never puts first a hit whose stroke stays on the
    // left of the path (a touch from that side), so the serials would order such a hit against every later one,
    // whatever lies between: no order at all for a set. It also spares the test's fans of directions, which only hits
    // at one place need.
    const double ta = a.first.m_first.m_t;
    const double tb = b.first.m_first.m_t;
    if (ta < tb)
        return true;
    if (tb < ta)
        return false;
    if (a.first.IsLess(b.first))
        return true;
    if (b.first.IsLess(a.first))
        return false;
    return StrokeSerialOf(a.second) < StrokeSerialOf(b.second);
}

void GR_Paint::SortHits(std::vector<StrokeHit>& hits)
{
    const StrokeIntersectionLess less;
    // Stable, so that of equivalent hits the one found first leads its run and stays.
    std::stable_sort(hits.begin(), hits.end(), less);
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [&less](const StrokeHit& kept, const StrokeHit& next) { return !less(kept, next); }),
               hits.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Construction and settings

GR_Paint::GapSettings GR_Paint::GetGapSettings(int mode, const CGraphicOps& context)
{
    GapSettings settings;
    if (mode < 1 || mode > 3)
        return settings;
    const double pixels[] = {2.0, 4.0, 8.0};
    GR_Vector2d gap;
    context.DeviceToModel(GR_Vector2d(0.0, pixels[mode - 1]), gap);
    settings.m_useLineThickness = true;
    settings.m_epsilon = std::min(std::sqrt(Dot(gap, gap)), 100.0);
    return settings;
}

GR_Paint::GR_Paint(GR_DrawingAccess& access, bool useLineThickness, double epsilon, double minGapArea)
    : m_access(access), m_useLineThickness(useLineThickness), m_epsilon(epsilon), m_minGapArea(minGapArea)
{
}

GR_Paint::~GR_Paint()
{
    // The bracket an exception left open has been discarded by its guard by now; a detached stroke left behind would
    // stay in the grid index with nothing in the drawing holding it.
    if (!m_gapLayers.empty() && !m_access.IsBracketOpen())
        DeleteAllGapLayers();
}

// ---------------------------------------------------------------------------------------------------------------
// Marks, groups and eligibility

GR_Paint::KnownStroke& GR_Paint::AddKnownStroke(const GR_VectorStroke* stroke) const
{
    // The search asks for the same few strokes again and again, and their search boxes take a pass over the path. A
    // group's set lives as long as one of its strokes, and no stroke leaves the drawing or changes its path while the
    // search runs.
    stroke->SetSearchSlot(static_cast<uint32_t>(m_known.size()));
    KnownStroke& entry = m_known.emplace_back();
    m_knownRepresentatives.push_back(nullptr);
    m_knownWalkBoxes.push_back(0);
    // The stroke holds its entry of the path store, the group of every stroke with its shape.
    if (stroke->GetPathOwner())
        entry.m_group = &stroke->GetGeometryGroup();
    const GR_Box2d box = GetReachableBox(stroke->GetPath());
    if (IsClosedBox(box)) {
        entry.m_minX = box.GetMin().x;
        entry.m_minY = box.GetMin().y;
        entry.m_maxX = box.GetMax().x;
        entry.m_maxY = box.GetMax().y;
    } else {
        m_otherSearchBoxes.push_back(box);
        entry.m_otherSearchBox = static_cast<uint32_t>(m_otherSearchBoxes.size());
    }
    entry.m_serial = stroke->GetSerial();
    return entry;
}

GR_Box2d GR_Paint::GetSearchBox(const KnownStroke& known) const
{
    if (!known.HasClosedSearchBox())
        return m_otherSearchBoxes[known.m_otherSearchBox - 1];
    GR_Box2d box;
    box.AddClosed(GR_Point2d(known.m_minX, known.m_minY));
    box.AddClosed(GR_Point2d(known.m_maxX, known.m_maxY));
    return box;
}

std::size_t GR_Paint::GetWalkBoxesPlace(const GR_VectorStroke* stroke) const
{
    const KnownStroke& known = GetKnownStroke(stroke);
    uint32_t& place = m_knownWalkBoxes[static_cast<std::size_t>(&known - m_known.data())];
    if (place == 0) {
        place = static_cast<uint32_t>(m_walkBoxes.size() + 1);
        m_walkBoxes.resize(m_walkBoxes.size() + stroke->GetPath().GetHalvedBoxCount());
    }
    return place - 1;
}

void GR_Paint::ForgetKnownStrokes() const
{
    m_known.clear();
    m_knownRepresentatives.clear();
    m_knownWalkBoxes.clear();
    m_walkBoxes.clear();
    m_otherSearchBoxes.clear();
    m_queryStamp = 0;
    m_strokeIndex.Clear();
    m_searchIndexed = false;
}

void GR_Paint::IndexSearchStrokes(std::size_t strokeCount) const
{
    m_strokeIndex.Reset(m_drawingBox, strokeCount);
    const GR_VectorDrawingObj* drawing = GetDrawing();
    for (const GR_LayerNode* node = drawing ? drawing->GetBottomLayerNode() : nullptr; node;
         node = node->GetNextLayerNode()) {
        if (const GR_Layer* layer = node->GetLayer())
            layer->ForEachStroke([this](const GR_VectorStroke* stroke) { IndexSearchStroke(stroke); });
    }
    m_searchIndexed = true;
}

void GR_Paint::IndexSearchStroke(const GR_VectorStroke* stroke) const
{
    // The entry is made here, ahead of the walks that ask for it. A stroke of one curve, most strokes, is filed by its
    // search box, which holds whatever a search meets on it.
    const KnownStroke& known = GetKnownStroke(stroke);
    if (stroke->GetPath().GetNumBezier() <= 1) {
        m_strokeIndex.Add(const_cast<GR_VectorStroke*>(stroke), GetSearchBox(known));
        return;
    }
    GetCurveReaches(stroke->GetPath(), 0.0, m_curveReaches);
    for (const GR_Box2d& box : m_curveReaches)
        m_strokeIndex.Add(const_cast<GR_VectorStroke*>(stroke), box);
}

void GR_Paint::GetCurveReaches(const GR_BezierPath2d& path, double distance, std::vector<GR_Box2d>& boxes)
{
    boxes.clear();
    const unsigned boundaries = path.GetNumBoundaries();
    double extent = 0.0;
    for (unsigned k = 0; k + 1 < boundaries; ++k) {
        GR_Box2d& box = boxes.emplace_back();
        for (unsigned i = path.GetBoundaryIndex(k), last = path.GetBoundaryIndex(k + 1); i <= last; ++i)
            box.AddClosed(path.GetPoint(i));
        extent = std::max({extent, std::abs(box.GetMin().x), std::abs(box.GetMin().y), std::abs(box.GetMax().x),
                           std::abs(box.GetMax().y)});
    }
    // As in GetReachableBox: the halvings of a search put points on the grid, rounding at large coordinates in
    // proportion to them.
    const double margin = GR_Bezier2d::s_maxSplitDepth * GR_Grid::Step + extent * 1e-9 + distance;
    if (!std::isfinite(margin)) {
        boxes.assign(1, GetWholeSearchBox(path));
        return;
    }
    for (GR_Box2d& box : boxes)
        box.Inflate(margin);
}

GR_Box2d GR_Paint::GetWholeSearchBox(const GR_BezierPath2d& path)
{
    // The box with which the path searches start over a whole path.
    GR_BezierPath2d::Interval whole;
    whole.m_first = 0;
    whole.m_last = static_cast<uint16_t>(path.GetNumBezier());
    whole.m_startKind = GR_Constants::Closed;
    whole.m_endKind = GR_Constants::Closed;
    return path.GetNumBezier() > 0 ? path.GetBox(whole) : GR_Box2d();
}

GR_Box2d GR_Paint::GetReachableBox(const GR_BezierPath2d& path)
{
    // A search meets a path only on the chords of the pieces it halves the curves into, and a chord joins two points
    // of its curve, so it lies in any convex region that holds the curve. The halves' control points hold a curve
    // more tightly than its own where it bows: a bowed wall's control box reaches a third beyond its bulge, far enough
    // to meet the next room's walls within a gap distance that the wall itself never comes near.
    GR_Box2d box;
    const auto addPoints = [&box](const GR_Bezier2d& curve) {
        for (unsigned i = 0; i <= curve.GetDegree(); ++i)
            box.AddClosed(curve.GetPoint(i));
    };
    // A path of lines (every point a boundary), most strokes: its points themselves, without making its curves.
    const bool lines = path.GetNumPoints() == path.GetNumBoundaries();
    for (unsigned i = 0, points = lines && path.GetNumBezier() > 0 ? path.GetNumPoints() : 0; i < points; ++i)
        box.AddClosed(path.GetPoint(i));
    for (unsigned k = 0, curves = lines ? 0 : path.GetNumBezier(); k < curves; ++k) {
        const GR_Bezier2d curve = path.GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed);
        if (curve.GetDegree() < 2) {
            addPoints(curve);
            continue;
        }
        AddHalvesPoints(curve, box);
    }
    if (box.IsEmpty())
        return box;
    // Each halving puts the point it makes on the grid, which moves the pieces after it off the curve by up to half
    // a step per coordinate, and a search halves at most s_maxSplitDepth deep; rounding at large coordinates is
    // covered in proportion to them.
    const double extent = std::max(
        {std::abs(box.GetMin().x), std::abs(box.GetMin().y), std::abs(box.GetMax().x), std::abs(box.GetMax().y)});
    const double margin = GR_Bezier2d::s_maxSplitDepth * GR_Grid::Step + extent * 1e-9;
    if (!std::isfinite(margin))
        return GetWholeSearchBox(path);
    box.Inflate(margin);
    return box;
}

const GR_StrokeSet* GR_Paint::GetGeometryGroup(const GR_VectorStroke* stroke) const
{
    return GetKnownStroke(stroke).m_group;
}

GR_Box2d GR_Paint::GetSearchReach(const GR_VectorStroke* stroke, double distance) const
{
    GR_Box2d box = GetSearchBox(GetKnownStroke(stroke));
    if (distance > 0.0)
        box.Inflate(distance);
    return box;
}

bool GR_Paint::IsEligibleLayer(const GR_Layer* layer) const
{
    if (!m_paintLayer)
        return true;
    if (!layer)
        return false;
    const auto known = m_eligibleLayers.find(layer);
    if (known != m_eligibleLayers.end())
        return known->second;
    bool eligible = true;
    if (m_paintLayer->GetLayerNode() && layer->GetLayerNode())
        eligible = !(UT_NodePosition(m_paintLayer->GetLayerNode()) > UT_NodePosition(layer->GetLayerNode()));
    m_eligibleLayers.emplace(layer, eligible);
    return eligible;
}

bool GR_Paint::IsEligible(const GR_VectorStroke* stroke) const
{
    return IsEligibleLayer(stroke->GetCurrentLayer());
}

GR_VectorStroke* GR_Paint::WorkOutRepresentative(KnownStroke& known, const GR_VectorStroke* stroke, uint32_t size) const
{
    GR_VectorStroke*& knownRepresentative = m_knownRepresentatives[static_cast<std::size_t>(&known - m_known.data())];
    GR_VectorStroke* representative = nullptr;
    float groupThickness = 0.0f;
    const auto consider = [&](GR_VectorStroke* member) {
        if (!IsEligible(member))
            return;
        if (!representative)
            representative = member;
        if (member->GetLineStyle().GetLineType() == GR_LineStyle::ThickLine)
            groupThickness = std::max(groupThickness, member->GetLineStyle().GetThickness());
    };
    if (known.m_group) {
        for (GR_VectorStroke* member : *known.m_group)
            consider(member);
    } else {
        consider(const_cast<GR_VectorStroke*>(stroke));
    }
    knownRepresentative = representative;
    known.m_groupThickness = groupThickness;
    known.m_representedSize = size;
    return representative;
}

GR_VectorStroke* GR_Paint::GetRepresentative(const GR_VectorStroke* stroke, double& groupThickness) const
{
    KnownStroke& known = GetKnownStroke(stroke);
    GR_VectorStroke* representative = GetRepresentative(known, stroke);
    groupThickness = known.m_groupThickness;
    return representative;
}

double GR_Paint::GetGroupThickness(const GR_VectorStroke* stroke) const
{
    double thickness = 0.0;
    GetRepresentative(stroke, thickness);
    return thickness;
}

void GR_Paint::SetVisitedComponent(GR_VectorStroke* stroke) const
{
    if (IsVisited(stroke))
        return;
    // Marks are flags, so the order of marking decides nothing; and a stroke around a joint that is marked by the time
    // the ring reaches it belongs to a group marked already. No list of the strokes to mark is needed.
    const auto markGroup = [this](GR_VectorStroke* member) {
        const GR_StrokeSet* group = GetGeometryGroup(member);
        if (!group) {
            member->SetFlag(s_visitedMark);
            return;
        }
        for (GR_VectorStroke* shared : *group)
            shared->SetFlag(s_visitedMark);
    };
    markGroup(stroke);
    for (int extremity = 0; extremity < 2; ++extremity) {
        const GR_StrokeAccess start(stroke, extremity);
        for (GR_StrokeAccess turn = start.GetRightTurn(); !turn.IsNull() && turn != start; turn = turn.GetRightTurn()) {
            if (!IsVisited(turn.GetStroke()))
                markGroup(turn.GetStroke());
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Paint request and region search

GR_Contour* GR_Paint::Paint(GR_Point2d point, GR_Layer* paintLayer, const ZoneColor& zoneColor)
{
    m_zoneColor = zoneColor ? &zoneColor : nullptr;
    try {
        GR_Contour* zone = Paint(point, paintLayer);
        m_zoneColor = nullptr;
        return zone;
    } catch (...) {
        m_zoneColor = nullptr;
        throw;
    }
}

GR_Contour* GR_Paint::Paint(GR_Point2d point, GR_Layer* paintLayer)
{
    m_coloredZone = false;
    m_point = GR_Grid::Snap(point, GR_Grid::FineStep);
    m_paintLayer = paintLayer;
    m_eligibleLayers.clear();
    ForgetKnownStrokes();
    // Walked intervals name stroke paths of the drawing as it was; a later request on the same object starts afresh.
    m_walkedRanges.Clear();
    m_indexedOutlines = nullptr;
    GR_Contour* contour = Paint();
    ForgetKnownStrokes();
    DeleteAllGapLayers();
    return contour;
}

GR_Contour* GR_Paint::Paint()
{
    const GR_VectorDrawingObj* drawing = GetDrawing();
    if (!drawing)
        return nullptr;
    const std::size_t strokeCount = ClearMarksAndCountStrokes(m_maxLineThickness);
    // The search looks up nearly every stroke of a drawing it walks around, and the gap strokes it makes: a table grown
    // by doubling copies every entry again at each step, in a large drawing megabytes that no cache holds.
    m_known.reserve(strokeCount + strokeCount / 4);
    m_knownRepresentatives.reserve(m_known.capacity());
    m_knownWalkBoxes.reserve(m_known.capacity());
    m_drawingBox = drawing->GetBox();
    IndexSearchStrokes(strokeCount);
    const double width = m_drawingBox.IsEmpty() ? 0.0 : m_drawingBox.GetMax().x - m_drawingBox.GetMin().x;
    const GR_BezierPath2d ray = MakeTwoPointPath(m_point, GR_Point2d(m_point.x + width + 1.0, m_point.y));

    std::vector<PaintOutline> outlines;
    const int outer = ShootRay(ray, outlines);
    if (outer < 0)
        return nullptr;

    // Islands: strokes inside the outer boundary that no walk has touched yet.
    GR_Box2d queryBox;
    const GR_BezierPath2d& boundary = outlines[static_cast<std::size_t>(outer)].m_bezierOutline;
    for (unsigned i = 0, count = boundary.GetNumPoints(); i < count; ++i)
        queryBox.AddClosed(boundary.GetPoint(i));
    if (!queryBox.IsEmpty())
        queryBox.Inflate(2.0);
    std::vector<GR_VectorStroke*> strokes;
    QueryStrokes(queryBox, strokes);

    for (GR_VectorStroke* stroke : strokes) {
        if (!IsMarked(stroke) && !queryBox.IsContaining(stroke->GetBoundaryBox()))
            SetVisitedComponent(stroke);
    }
    // An island of a large drawing adds an outline of its own, thousands of them: a list grown by doubling would move
    // every outline, two paths and three lists each, again at each step.
    outlines.reserve(outlines.size() + strokes.size());
    GR_BezierPath2d islandPath;
    for (GR_VectorStroke* stroke : strokes) {
        if (IsMarked(stroke))
            continue;
        if (IsInsidePaintRegion(stroke, outlines)) {
            GetManhatanBezierPath(m_point, stroke, queryBox, islandPath);
            if (ShootRay(islandPath, outlines) == -2)
                return nullptr;
        } else {
            SetVisitedComponent(stroke);
        }
    }
    return CreatePaintContour(outlines);
}

int GR_Paint::ShootRay(const GR_BezierPath2d& path, std::vector<PaintOutline>& outlines)
{
    std::vector<StrokeHit> hits;
    FindIntersections(path, hits, true);
    int result = -1;
    for (const StrokeHit& hit : hits) {
        GR_VectorStroke* stroke = hit.second.GetStroke();
        if (IsVisited(stroke))
            continue;
        if (!IsInsidePaintRegion(stroke, outlines)) {
            SetVisitedComponent(stroke);
            continue;
        }
        PaintOutline& outline = m_shotWalk;
        outline.m_startHit = hit;
        const double cut = CeilToGrid(hit.first.m_first.m_t);
        outline.m_accessPath = path;
        std::pair<double, double> walked(0.0, cut);
        if (hit.first.m_gapSq > 0.0) {
            outline.m_accessPath.TruncateFrom(cut);
            const unsigned last = outline.m_accessPath.GetNumPoints() - 1;
            outline.m_accessPath.SetPoint(last, hit.first.m_first.m_point);
            outline.m_accessPath.Append(hit.first.m_second.m_point, true);
            walked.second = static_cast<double>(outline.m_accessPath.GetNumBoundaries() - 1);
        }
        m_walkedRanges.Add(&outline.m_accessPath, walked.first, walked.second);

        const bool closed = FollowContour(outline, true);
        // The access path's interval counts only while its own outline is walked.
        m_walkedRanges.Forget(&outline.m_accessPath);
        if (!closed)
            return -2;
        for (GR_VectorStroke* bounding : outline.m_strokes)
            SetVisitedComponent(bounding);
        if (!outline.m_isHole)
            result = static_cast<int>(outlines.size());
        PaintOutline& kept = outlines.emplace_back();
        kept.m_startHit = outline.m_startHit;
        kept.m_strokes = outline.m_strokes;
        kept.m_bezierOutline = outline.m_bezierOutline;
        kept.m_box = outline.m_box;
        kept.m_isHole = outline.m_isHole;
    }
    return result;
}

void GR_Paint::FindIntersections(const GR_BezierPath2d& path, std::vector<StrokeHit>& hits, bool withGaps) const
{
    CollectHits(path, hits, withGaps);
    SortHits(hits);
}

void GR_Paint::CollectHits(const GR_BezierPath2d& path, std::vector<StrokeHit>& hits, bool withGaps) const
{
    const double reach = withGaps ? m_epsilon + (m_useLineThickness ? 2.0 * m_maxLineThickness : 0.0) : 0.0;
    // A shot crosses rows of cells whose strokes mostly lie beyond any gap from it; no search below, whose gap distance
    // is at most the reach, finds a stroke whose search box the shot's grown box does not meet.
    GR_Box2d searchReach = GetWholeSearchBox(path);
    if (reach > 0.0 && !searchReach.IsEmpty())
        searchReach.Inflate(reach);
    std::vector<GR_VectorStroke*> candidates;
    QueryGroups(path, reach, candidates, true, &searchReach);
    // A shot of several legs (around a corner to an island) has a box far larger than its legs: the strokes near
    // none of its curves are left out by the curves' own grown boxes.
    const unsigned curves = path.GetNumBezier();
    if (curves > 1) {
        std::vector<GR_Box2d> curveReach;
        curveReach.reserve(curves);
        for (unsigned k = 0; k < curves; ++k) {
            GR_BezierPath2d::Interval curve;
            curve.m_first = static_cast<uint16_t>(k);
            curve.m_last = static_cast<uint16_t>(k + 1);
            GR_Box2d box = path.GetBox(curve);
            if (reach > 0.0 && !box.IsEmpty())
                box.Inflate(reach);
            curveReach.push_back(box);
        }
        std::erase_if(candidates, [&](const GR_VectorStroke* candidate) {
            const GR_Box2d searchBox = GetSearchBox(GetKnownStroke(candidate));
            return std::none_of(curveReach.begin(), curveReach.end(),
                                [&searchBox](const GR_Box2d& box) { return box.IsIntersecting(searchBox); });
        });
    }

    const GR_Bezier2d::GapTest plainTest;
    for (GR_VectorStroke* first : candidates) {
        double groupThickness = 0.0;
        GR_VectorStroke* representative = GetRepresentative(first, groupThickness);
        if (!representative || IsVisited(representative))
            continue;

        double gapDistance = 0.0;
        if (withGaps && !IsGapStroke(representative))
            gapDistance = m_epsilon + (m_useLineThickness ? m_maxLineThickness + groupThickness : 0.0);
        GR_Segment2d::Intersection result = WholePathBound(path);
        const GR_Segment2d::Intersection lowerBound;
        const GR_BezierPath2d& other = representative->GetPath();
        const bool found = gapDistance != 0.0 ? path.GetMinGap(other, lowerBound, gapDistance, plainTest, result)
                                              : path.GetMinIntersection(other, lowerBound, result);
        if (!found)
            continue;

        if (result.m_gapSq > 0.0) {
            // Across a gap the hit is the first stroke that the bridge meets, which need not be this one.
            const GR_BezierPath2d bridge = MakeTwoPointPath(result.m_first.m_point, result.m_second.m_point);
            std::vector<StrokeHit> across;
            CollectHits(bridge, across, false);
            if (across.empty())
                continue;
            // The first of the sorted hits: the earliest found of the least.
            const StrokeHit& met = *std::min_element(across.begin(), across.end(), StrokeIntersectionLess());
            result.m_second = met.first.m_second;
            hits.emplace_back(result, met.second);
        } else {
            const GR_StrokeAccess end(representative,
                                      result.IsLessFrom() ? GR_StrokeAccess::FirstEnd : GR_StrokeAccess::LastEnd);
            hits.emplace_back(result, end);
        }
    }
}

bool GR_Paint::IsInsidePaintRegion(const GR_VectorStroke* stroke, const std::vector<PaintOutline>& outlines) const
{
    const GR_BezierPath2d& path = stroke->GetPath();
    if (path.GetNumBoundaries() == 0)
        return false;
    const GR_Point2d point = path.GetBoundaryPoint(0);
    IndexOutlines(outlines);
    // Both tests must pass, and neither changes what the other answers: the holes first, as a stroke no walk has met
    // yet lies most often in the mass of strokes that a hole goes around, and the enclosing outline is then not
    // counted at all.
    for (uint32_t hole : m_holeIndex.At(point)) {
        if (outlines[hole].m_box.IsContaining(point) && OutlineContains(outlines, hole, point))
            return false;
    }
    for (uint32_t enclosing : m_enclosingOutlines) {
        if (!OutlineContains(outlines, enclosing, point))
            return false;
    }
    return true;
}

bool GR_Paint::OutlineContains(const std::vector<PaintOutline>& outlines, uint32_t index, const GR_Point2d& point) const
{
    // Fewer curves are counted as fast as their bands would be looked up.
    constexpr unsigned bandedFrom = 64;
    const GR_BezierPath2d& outline = outlines[index].m_bezierOutline;
    if (outline.GetNumBezier() < bandedFrom)
        return outline.IsContaining(point, GR_Constants::NonZeroWinding);
    std::unique_ptr<GR_PaintOutlineContainment>& banded = m_containments[index];
    if (!banded)
        banded = std::make_unique<GR_PaintOutlineContainment>(outline);
    return banded->IsContaining(point);
}

void GR_Paint::IndexOutlines(const std::vector<PaintOutline>& outlines) const
{
    if (&outlines != m_indexedOutlines || outlines.size() < m_indexedCount) {
        std::size_t strokes = 0;
        const GR_VectorDrawingObj* drawing = GetDrawing();
        for (const GR_LayerNode* node = drawing ? drawing->GetBottomLayerNode() : nullptr; node;
             node = node->GetNextLayerNode()) {
            if (const GR_Layer* layer = node->GetLayer())
                strokes += static_cast<std::size_t>(layer->GetStrokeCount());
        }
        // About one cell for each island the strokes could make, over the drawing as the search found it: the box only
        // lays out the cells (whatever lies beyond goes to the border ones), and working it out again is one more
        // pass over every stroke and its path.
        m_holeIndex.Reset(m_drawingBox, strokes);
        m_enclosingOutlines.clear();
        m_containments.clear();
        m_indexedOutlines = &outlines;
        m_indexedCount = 0;
    }
    for (std::size_t i = m_indexedCount; i < outlines.size(); ++i) {
        if (outlines[i].m_isHole)
            m_holeIndex.Add(static_cast<uint32_t>(i), outlines[i].m_box);
        else
            m_enclosingOutlines.push_back(static_cast<uint32_t>(i));
    }
    m_indexedCount = outlines.size();
    m_containments.resize(outlines.size());
}

std::size_t GR_Paint::ClearMarksAndCountStrokes(double& maxLineThickness) const
{
    float thickness = 0.0f;
    std::size_t strokes = 0;
    const GR_VectorDrawingObj* drawing = GetDrawing();
    for (const GR_LayerNode* node = drawing ? drawing->GetBottomLayerNode() : nullptr; node;
         node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        strokes += static_cast<std::size_t>(layer->GetStrokeCount());
        layer->ForEachStroke([&thickness](GR_VectorStroke* stroke) {
            stroke->ClearFlag(s_visitedMark | s_gapStrokeMark);
            if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::ThickLine)
                thickness = std::max(thickness, stroke->GetLineStyle().GetThickness());
        });
    }
    maxLineThickness = thickness;
    return strokes;
}

void GR_Paint::GetManhatanBezierPath(GR_Point2d point, const GR_VectorStroke* stroke, GR_Box2d box,
                                     GR_BezierPath2d& path) const
{
    path.Clear();
    path.Append(point, true);
    const auto append = [&path](const GR_Point2d& p) {
        // A repeated point would make a curve of zero length.
        if (path.GetPoint(path.GetNumPoints() - 1) != p)
            path.Append(p, true);
    };

    const GR_Point2d start = stroke->GetPath().GetBoundaryPoint(0);
    const GR_Vector2d tangent = stroke->GetStartTangent();
    GR_Point2d q0 = start;
    GR_Point2d q1 = start + tangent;
    // A click on the line of the tangent would run the path along it; step off it first.
    if (Cross(tangent, point - start) == 0.0) {
        point = point + GR_Vector2d(-tangent.y, tangent.x);
        append(point);
    }
    if (Cross(q1 - q0, point - q0) > 0.0)
        std::swap(q0, q1);
    const GR_Vector2d d = q1 - q0;
    GR_Point2d corner1;
    GR_Point2d corner2;
    if (Cross(d, GR_Vector2d(point.x - q0.x, 0.0)) < 0.0) {
        corner1 = GR_Point2d(point.x, q0.y);
        corner2 = GR_Point2d(q0.x <= point.x ? box.GetMin().x : box.GetMax().x, q0.y);
    } else {
        corner1 = GR_Point2d(q0.x, point.y);
        corner2 = GR_Point2d(q0.x, q0.y <= point.y ? box.GetMin().y : box.GetMax().y);
    }
    append(corner1);
    append(corner2);
}
