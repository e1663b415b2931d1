#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"

#include "graphics/vector/GR_Vector2d.h"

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
    auto ear = [](const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c) {
        return GR_Point2d(a.x / 3.0 + b.x / 3.0 + c.x * (1.0 - 2.0 / 3.0),
                          a.y / 3.0 + b.y / 3.0 + c.y * (1.0 - 2.0 / 3.0));
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const size_t j = i + 2 >= n ? 0 : i + 2;
        const GR_Point2d& a = polygon[i];
        const GR_Point2d& b = polygon[i + 1];
        const GR_Point2d& c = polygon[j];
        const double turn = Cross(b - a, c - b);
        if (outline ? !(turn > 0.0) : !(turn < 0.0))
            continue;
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
    triangles.clear();
    if (m_points.size() > 2)
        GR_ConstrainedDelaunay::Triangulate(m_points, m_segments, m_holes, triangles);
}
