/*
 * Collects closed polygons as points and index segments, with a point for each region to leave
 * out, and passes them to GR_ConstrainedDelaunay. The order is polygons, Finish, holes,
 * Triangulate: segments refer to points by index, and Finish renumbers them while merging, and
 * drops earlier holes when too few points are left. The contour constructor keeps this order
 * itself, gathering unfilled neighbours in m_holeContours while feeding and turning them into hole
 * points at the end.
 */
#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"

#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Vector2d.h"

bool GR_CMUTriangulateIOWrapper::ContourLess::operator()(const GR_Contour* a, const GR_Contour* b) const
{
    return a->GetSerial() < b->GetSerial();
}

GR_CMUTriangulateIOWrapper::GR_CMUTriangulateIOWrapper(const GR_Contour* contour)
{
    if (!contour || contour->IsOutlineContour() || !contour->GetInsideColor())
        return;
    FeedContourPointsToCollection(contour);
    for (const GR_Component* child : contour->GetChildren()) {
        if (child->GetOutlineContour())
            FeedContourPointsToCollection(child->GetOutlineContour());
    }
    Finish();
    if (IsEmpty())
        return;
    for (const GR_Contour* hole : m_holeContours) {
        if (const auto point = FindPointInsideContour(hole))
            AddHole(*point);
    }
    m_holeContours.clear();
}

void GR_CMUTriangulateIOWrapper::FeedContourPointsToCollection(const GR_Contour* contour)
{
    unsigned total = 0;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) { total += end.GetStroke()->GetPath().GetNumPoints(); });
    if (total <= 2)
        return;
    std::vector<GR_Point2d> walk;
    walk.reserve(total);
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        const GR_VectorStroke* stroke = end.GetStroke();
        const GR_BezierPath2d& path = stroke->GetPath();
        const unsigned m = path.GetNumPoints();
        // Each stroke gives its points in walking order, without the point it shares with the next one.
        if (end.GetExtremity() == GR_StrokeAccess::LastEnd) {
            // A path of 4 points gives points 0, 1, 2 here and 3, 2, 1 when walked from the other
            // end.
            for (unsigned i = 0; i + 1 < m; ++i)
                walk.push_back(path.GetPoint(i));
        } else {
            for (unsigned i = m - 1; i >= 1; --i)
                walk.push_back(path.GetPoint(i));
        }
        const GR_Layer* layer = stroke->GetCurrentLayer();
        const GR_Contour* across = layer ? layer->FindContour(end.GetOtherEnd()) : nullptr;
        // A region met across several strokes enters the set once, so it yields one hole point at
        // most.
        if (across && !across->GetInsideColor() && !across->IsOutlineContour())
            m_holeContours.insert(across);
    });
    FeedPolygon(std::move(walk));
}

std::optional<GR_Point2d> GR_CMUTriangulateIOWrapper::FindPointInsideContour(const GR_Contour* contour)
{
    // The points of the walk's paths joined end to start, each joint once; gathered in a plain list, since a whole
    // contour may hold more points than one path.
    std::vector<GR_Point2d> polygon;
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        const GR_BezierPath2d& path = end.GetStroke()->GetPath();
        const unsigned m = path.GetNumPoints();
        // Unlike the feeding walk, each path here keeps its end point and leaves out its first,
        // which the path before has already added.
        const unsigned skip = polygon.empty() ? 0 : 1;
        for (unsigned k = skip; k < m; ++k)
            polygon.push_back(path.GetPoint(end.GetExtremity() == GR_StrokeAccess::LastEnd ? k : m - 1 - k));
    });
    // The walk comes back to its start: the closing repetition would only add a flat corner.
    if (polygon.size() > 1 && polygon.back() == polygon.front())
        polygon.pop_back();
    return FindPointInsidePolygon(polygon, contour->IsOutlineContour());
}

void GR_CMUTriangulateIOWrapper::FeedPolygon(std::vector<GR_Point2d> walkPoints)
{
    if (walkPoints.size() <= 2)
        return;
    if (walkPoints.back() == walkPoints.front())
        walkPoints.pop_back();
    if (walkPoints.size() >= 2 && walkPoints[walkPoints.size() - 2] == walkPoints.front())
        walkPoints.erase(walkPoints.end() - 2);
    if (walkPoints.size() <= 2)
        return;
    const int32_t first = static_cast<int32_t>(m_points.size());
    // Stored back to front: with 5 points already held, the walk A, B, C becomes C at 5, B at 6
    // and A at 7, with segments 5-6, 6-7 and 7-8, the last of which is then turned back to 5.
    for (auto p = walkPoints.rbegin(); p != walkPoints.rend(); ++p) {
        const int32_t index = static_cast<int32_t>(m_points.size());
        m_points.push_back(*p);
        m_segments.emplace_back(index, index + 1);
    }
    m_segments.back().second = first;
}

void GR_CMUTriangulateIOWrapper::Finish()
{
    if (m_points.size() >= 3) {
        m_pointIndexMap.clear();
        // After a merge i stays put, because the next point has moved into its place. The map
        // holds just indices below i, and removing point i leaves those valid.
        for (int32_t i = 0; i < static_cast<int32_t>(m_points.size());) {
            const auto found = m_pointIndexMap.find(m_points[size_t(i)]);
            if (found != m_pointIndexMap.end()) {
                AdjustVertexIndices(i, found->second);
                continue;
            }
            m_pointIndexMap.emplace(m_points[size_t(i)], i);
            ++i;
        }
    }
    if (m_points.size() < 3) {
        m_points.clear();
        m_segments.clear();
        m_holes.clear();
    }
}

// Merging 5 into 2 turns segment 4-5 into 4-2 and 5-6 into 2-5, and removes an old 2-5, which
// would become 2-2. With b below a, b itself needs no renumbering.
int GR_CMUTriangulateIOWrapper::AdjustVertexIndices(int a, int b)
{
    for (size_t s = 0; s < m_segments.size();) {
        auto& [from, to] = m_segments[s];
        for (int32_t* end : {&from, &to}) {
            if (*end == a)
                *end = b;
            else if (*end > a)
                --*end;
        }
        if (from == to)
            m_segments.erase(m_segments.begin() + std::ptrdiff_t(s));
        else
            ++s;
    }
    m_points.erase(m_points.begin() + a);
    return static_cast<int>(m_points.size());
}

// An inside point lies on the same side of all three edges. For corners (0, 0), (4, 0) and (0, 4),
// the point (1, 1) gives three equal signs, while (3, 3) has one that differs.
bool GR_CMUTriangulateIOWrapper::_PointInsideTriangle(const GR_Point2d& x, const GR_Point2d& a, const GR_Point2d& b,
                                                      const GR_Point2d& c)
{
    int positive = 0;
    positive += Cross(c - b, x - b) > 0.0;
    positive += Cross(b - a, x - a) > 0.0;
    positive += Cross(a - c, x - c) > 0.0;
    return positive == 0 || positive == 3;
}

std::optional<GR_Point2d> GR_CMUTriangulateIOWrapper::FindPointInsidePolygon(const std::vector<GR_Point2d>& polygon,
                                                                             bool outline)
{
    const size_t n = polygon.size();
    if (n < 3)
        return std::nullopt;
    // The centroid, which is inside any triangle that is not flat: corners (0, 0), (3, 0) and (0,
    // 3) give about (1, 1).
    auto ear = [](const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c) {
        return GR_Point2d(a.x / 3.0 + b.x / 3.0 + c.x * (1.0 - 2.0 / 3.0),
                          a.y / 3.0 + b.y / 3.0 + c.y * (1.0 - 2.0 / 3.0));
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        // The third corner wraps round: with 5 points, i = 3 takes points 3, 4 and 0.
        const size_t j = i + 2 >= n ? 0 : i + 2;
        const GR_Point2d& a = polygon[i];
        const GR_Point2d& b = polygon[i + 1];
        const GR_Point2d& c = polygon[j];
        const double turn = Cross(b - a, c - b);
        // A flat corner has turn 0 and is passed over either way, as its triangle has no inside.
        if (outline ? !(turn > 0.0) : !(turn < 0.0))
            continue;
        // A polygon point inside the triangle means the outline reaches into it, so the centroid
        // could lie outside the polygon.
        bool empty = true;
        for (size_t k = 0; k < n && empty; ++k) {
            if (k != i && k != i + 1 && k != j && _PointInsideTriangle(polygon[k], a, b, c))
                empty = false;
        }
        if (empty)
            return ear(a, b, c);
    }
    return ear(polygon[0], polygon[1], polygon[2]);
}

void GR_CMUTriangulateIOWrapper::Triangulate(std::vector<GR_ConstrainedDelaunay::Triangle>& triangles) const
{
    // Old triangles are cleared even when there is nothing to triangulate.
    triangles.clear();
    if (m_points.size() > 2)
        GR_ConstrainedDelaunay::Triangulate(m_points, m_segments, m_holes, triangles);
}
