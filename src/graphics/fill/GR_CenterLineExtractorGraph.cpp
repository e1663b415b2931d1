// Building the centre-line graph of one shape from its triangles, and removing its hairs.
#include "graphics/fill/GR_CenterLineExtractor.h"

#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Vector2d.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Triangle = GR_ConstrainedDelaunay::Triangle;

double Distance(const GR_Point2d& p, const GR_Point2d& q)
{
    return Length(q - p);
}

// Segments of neighbouring triangles join because both triangles take the midpoint of their shared
// edge, and equal snapped points become one vertex in VertexOf.
GR_Point2d Mid(const GR_Point2d& p, const GR_Point2d& q)
{
    return p + (q - p) * 0.5;
}

GR_Point2d Centroid(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c)
{
    return GR_Point2d(a.x / 3.0 + b.x / 3.0 + c.x * (1.0 - 2.0 / 3.0), a.y / 3.0 + b.y / 3.0 + c.y * (1.0 - 2.0 / 3.0));
}

// How many of the triangle's edges it shares with other triangles; 0 for no triangle.
int NumberOfNeighbours(const std::vector<Triangle>& triangles, int32_t t)
{
    if (t < 0 || size_t(t) >= triangles.size())
        return 0;
    const Triangle& triangle = triangles[size_t(t)];
    return (triangle.m_neighbours[0] >= 0) + (triangle.m_neighbours[1] >= 0) + (triangle.m_neighbours[2] >= 0);
}

GR_BezierPath2d Polyline(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    return path;
}

} // namespace

void GR_CenterLineExtractor::InitMaps()
{
    // Settings, the mean width and the stroke order graph survive; what goes is tied to the vertex
    // indices or points of one shape, so these containers have to be emptied together.
    m_triangulationPoints.clear();
    m_vertexIndexMap.clear();
    m_vertices.clear();
    m_edges.clear();
    m_tips.clear();
    m_junctions.clear();
    m_junctionOutlines.clear();
    m_keptJunctionOutlines.clear();
}

void GR_CenterLineExtractor::BuildGraph(const GR_CMUTriangulateIOWrapper& input)
{
    // Clearing comes before the size check, so an input too small to triangulate leaves an empty
    // graph rather than that of the previous shape.
    InitMaps();
    if (input.GetPoints().size() <= 2)
        return;
    std::vector<Triangle> triangles;
    input.Triangulate(triangles);
    ClassifyTriangles(input.GetPoints(), triangles);
}

void GR_CenterLineExtractor::ClassifyTriangles(const std::vector<GR_Point2d>& points,
                                               const std::vector<Triangle>& triangles)
{
    // The Process methods index this copy by corner number, and a limb's tip is snapped in place
    // in it. The graph is not cleared here, so triangles given to a second call add to what is
    // there.
    m_triangulationPoints = points;
    const int32_t numPoints = static_cast<int32_t>(points.size());
    for (const Triangle& triangle : triangles) {
        const int32_t* k = triangle.m_corners;
        // Crossings added by the triangulator have no point of the input.
        if (std::any_of(k, k + 3, [numPoints](int32_t c) { return c < 0 || c >= numPoints; }))
            continue;
        const int32_t* n = triangle.m_neighbours;
        // Neighbour i lies across the edge opposite corner i. The calls below rotate the corners
        // until the distinguished edge comes last, which keeps their cyclic order. A triangle
        // sharing no edge adds nothing to the graph.
        switch ((n[0] >= 0) + (n[1] >= 0) + (n[2] >= 0)) {
        case 1:
            if (n[0] >= 0)
                Process1NeighbourTriangle(k[0], k[1], k[2]);
            else if (n[1] >= 0)
                Process1NeighbourTriangle(k[1], k[2], k[0]);
            else
                Process1NeighbourTriangle(k[2], k[0], k[1]);
            break;
        case 2:
            if (n[0] < 0)
                Process2NeighbourTriangle(k[0], k[1], k[2]);
            else if (n[1] < 0)
                Process2NeighbourTriangle(k[1], k[2], k[0]);
            else
                Process2NeighbourTriangle(k[2], k[0], k[1]);
            break;
        case 3:
            // The first corner faces the neighbouring junction triangle when there is one.
            if (NumberOfNeighbours(triangles, n[0]) == 3)
                Process3NeighbourTriangle(k[0], k[1], k[2], false);
            else if (NumberOfNeighbours(triangles, n[1]) == 3)
                Process3NeighbourTriangle(k[1], k[2], k[0], false);
            else if (NumberOfNeighbours(triangles, n[2]) == 3)
                Process3NeighbourTriangle(k[2], k[0], k[1], false);
            else
                Process3NeighbourTriangle(k[2], k[0], k[1], true);
            break;
        default:
            break;
        }
    }
}

int32_t GR_CenterLineExtractor::VertexOf(const GR_Point2d& snapped, double width)
{
    // The map's size before insertion is the new index, which equals the position push_back fills
    // below. The map and m_vertices must therefore grow together, and no entry may be removed
    // singly.
    const auto [entry, added] = m_vertexIndexMap.emplace(snapped, static_cast<int32_t>(m_vertexIndexMap.size()));
    if (added) {
        m_vertices.push_back(VertexInfo{snapped, width, CM_ColorId_t(-1)});
    } else {
        VertexInfo& vertex = m_vertices[size_t(entry->second)];
        // A running average in which later widths weigh more: 4, then 8, then 2 gives 6 and then
        // 4, not the plain mean of 4.67. The result thus depends on the order of the triangles.
        vertex.m_width = (vertex.m_width + width) * 0.5;
    }
    return entry->second;
}

int32_t GR_CenterLineExtractor::FindVertex(const GR_Point2d& point) const
{
    const auto found = m_vertexIndexMap.find(point);
    return found == m_vertexIndexMap.end() ? -1 : found->second;
}

void GR_CenterLineExtractor::AddCenterLineStroke(GR_Point2d& p, GR_Point2d& q, double w)
{
    p = GR_Grid::Snap(p);
    q = GR_Grid::Snap(q);
    const int32_t a = VertexOf(p, w);
    const int32_t b = VertexOf(q, w);
    // Storing both directions lets all edges at a vertex be found as one sorted range starting at
    // (v, INT32_MIN). Whoever removes an edge must remove its reverse too.
    m_edges.emplace(a, b);
    m_edges.emplace(b, a);
}

void GR_CenterLineExtractor::Process1NeighbourTriangle(int t, int a, int b)
{
    // A reference on purpose: AddCenterLineStroke snaps the corner in place, so the lookup of the
    // tip below uses the point the vertex was stored under.
    GR_Point2d& tip = m_triangulationPoints[size_t(t)];
    const GR_Point2d pa = m_triangulationPoints[size_t(a)];
    const GR_Point2d pb = m_triangulationPoints[size_t(b)];
    const double base = Distance(pa, pb);
    // The width is the shared edge measured across the new segment.
    auto across = [&](const GR_Point2d& from, const GR_Point2d& to) {
        // The cross product divided by the segment's length keeps the part of the base
        // perpendicular to the segment. With a base from (0,0) to (4,0) and the tip at (5,4), the
        // segment to (2,0) is 5 long and the cross product is 16, so the width is 3.2 instead of
        // 4.
        const GR_Vector2d along = to - from;
        return from == to ? base : std::fabs(Cross(pb - pa, along)) / Length(along);
    };
    GR_Point2d middle = Mid(pa, pb);
    // With a base of 2 and two sides of 7, 14 exceeds 12 and the line stops a third of the way to
    // the corner. This end is not entered in m_tips, so HairRemoval does not start a walk from it.
    if (Distance(tip, pa) + Distance(tip, pb) > 6.0 * base) {
        // A long thin tip: the line ends at the centroid rather than running out to the corner.
        GR_Point2d centroid = Centroid(pa, tip, pb);
        AddCenterLineStroke(centroid, middle, across(middle, centroid));
        return;
    }
    AddCenterLineStroke(middle, tip, across(tip, middle));
    m_tips.push_back(FindVertex(tip));
}

void GR_CenterLineExtractor::Process2NeighbourTriangle(int p, int a, int b)
{
    const GR_Point2d pp = m_triangulationPoints[size_t(p)];
    const GR_Point2d pa = m_triangulationPoints[size_t(a)];
    const GR_Point2d pb = m_triangulationPoints[size_t(b)];
    GR_Point2d m1 = Mid(pp, pa);
    GR_Point2d m2 = Mid(pp, pb);
    const GR_Vector2d d = m1 - m2;
    const GR_Vector2d e1 = pp - pa;
    const GR_Vector2d e2 = pp - pb;
    // The segment is parallel to a-b, so both cross products yield the height of p above a-b. For
    // p (0,4), a (0,0) and b (3,0) the segment is 1.5 long and both products are 6, giving a width
    // of 4. The length is zero when a and b coincide, hence the separate case.
    const double length = Length(d);
    // The mean of the two shared edges, measured across the segment.
    const double width = length == 0.0 ? (Length(e1) + Length(e2)) * 0.5
                                       : (std::fabs(Cross(e1, d)) + std::fabs(Cross(e2, d))) * 0.5 / length;
    AddCenterLineStroke(m1, m2, width);
}

void GR_CenterLineExtractor::Process3NeighbourTriangle(int a, int b, int c, bool isolated)
{
    const GR_Point2d pa = m_triangulationPoints[size_t(a)];
    const GR_Point2d pb = m_triangulationPoints[size_t(b)];
    const GR_Point2d pc = m_triangulationPoints[size_t(c)];
    GR_Point2d mab = Mid(pa, pb);
    GR_Point2d mbc = Mid(pb, pc);
    GR_Point2d mca = Mid(pc, pa);
    const double ab = Distance(pa, pb), bc = Distance(pb, pc), ca = Distance(pc, pa);
    const double width = (ab + bc + ca) / 3.0;
    GR_Point2d junction;
    if (!isolated) {
        // Two neighbouring junction triangles meet in one vertex on their shared edge.
        AddCenterLineStroke(mab, mbc, width);
        AddCenterLineStroke(mbc, mca, width);
        // Copied after the calls above have snapped mbc; an unsnapped point could miss its vertex
        // in FindVertex. The triangle across b-c adds its own two segments to the same vertex, so
        // up to four edges meet there.
        junction = mbc;
    } else {
        if (IsSkinnyTriangle(pa, pb, pc)) {
            // Midway between the midpoints that are not on the shortest side.
            if (ab <= bc && ab <= ca)
                junction = Mid(mbc, mca);
            else if (bc <= ca && bc <= ab)
                junction = Mid(mca, mab);
            else
                junction = Mid(mab, mbc);
        } else {
            junction = Centroid(pa, pb, pc);
        }
        // Each call snaps its arguments in place, so every arm gets its own copy of the junction.
        // All three snap to the same vertex, and j1 then serves as the key for the lookups below.
        GR_Point2d j1 = junction, j2 = junction, j3 = junction;
        AddCenterLineStroke(mab, j1, width);
        AddCenterLineStroke(mbc, j2, width);
        AddCenterLineStroke(mca, j3, width);
        junction = j1;
    }
    m_junctions.insert(FindVertex(junction));

    if (m_diagnostics) {
        // The second triangle of a pair finds the first one's outline under the shared junction.
        // That outline starts at the corner facing the shared edge, so inserting its first point
        // between b and c turns the triangle into the four-sided outline of both, which replaces
        // the stored one.
        GR_BezierPath2d outline = Polyline({pa, pb});
        const auto stored = m_junctionOutlines.find(junction);
        if (!isolated && stored != m_junctionOutlines.end() && stored->second.GetNumPoints() > 0)
            outline.Append(stored->second.GetPoint(0), true);
        outline.Append(pc, true);
        outline.Append(pa, true);
        m_junctionOutlines[junction] = std::move(outline);
    }
}

bool GR_CenterLineExtractor::IsSkinnyTriangle(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c)
{
    const double sides[3] = {Distance(a, b), Distance(b, c), Distance(c, a)};
    // Sides 3, 4, 5 give 1.67 and are not skinny; 2, 5, 6 give 3 and are. A single zero side gives
    // infinity and counts as skinny, while three zero sides give NaN, which compares false.
    return *std::max_element(sides, sides + 3) / *std::min_element(sides, sides + 3) > 2.0;
}

bool GR_CenterLineExtractor::GetNextEdge(const Edge& e, Edge& next) const
{
    const int32_t v = e.second;
    int found = 0;
    // This preset is the dead-end answer: if nothing but the way back leaves v, next stays e and
    // the result is true. Callers need both values, since next equals e at a branch as well, but
    // with false.
    next = e;
    for (auto it = m_edges.lower_bound(Edge(v, INT32_MIN)); it != m_edges.end() && it->first == v; ++it) {
        if (it->second == e.first)
            continue;
        if (++found == 2)
            break;
        next = *it;
    }
    if (found >= 2) {
        next = e;
        return false;
    }
    return true;
}

double GR_CenterLineExtractor::MeasureMeanWidth() const
{
    if (m_edges.empty())
        return 1.0;
    double sum = 0.0;
    // Edges are stored in both directions, so a vertex counts once per edge leaving it. A chain
    // with widths 2, 8, 2 sums to 20 over four entries and gives 5, not 4. The floor of 1 also
    // keeps the hair length limit above zero.
    for (const Edge& edge : m_edges)
        sum += m_vertices[size_t(edge.first)].m_width;
    return std::max(sum / double(m_edges.size()), 1.0);
}

void GR_CenterLineExtractor::HairRemoval()
{
    // Measured once before trimming, so that the same limit applies to all tips however many edges
    // have already gone.
    const double w = MeasureMeanWidth();
    m_meanWidth = w;
    for (int32_t& tip : m_tips) {
        const auto first = m_edges.lower_bound(Edge(tip, INT32_MIN));
        // An earlier walk may have removed the edges at this tip.
        if (first == m_edges.end() || first->first != tip)
            continue;
        // The walk follows the limb inwards for at most ten edges or until its length passes 2w.
        // Edges are collected first and erased afterwards, because GetNextEdge reads m_edges
        // during the walk and the fate of the middle part depends on how the walk ends.
        Edge e = *first;
        double length = 0.0;
        std::vector<Edge> near, middle;
        bool more = true;
        for (int count = 0;; ++count) {
            Edge next;
            more = GetNextEdge(e, next);
            if (next == e && more)
                break; // a dead end: the last edge is not counted
            length += Distance(m_vertices[size_t(e.first)].m_point, m_vertices[size_t(e.second)].m_point);
            std::vector<Edge>& target = length <= w ? near : middle;
            if (length <= 2.0 * w) {
                target.push_back(e);
                target.emplace_back(e.second, e.first);
            }
            // The entry in m_tips moves along with the walk and ends at the last vertex reached,
            // even where the edges behind it are kept.
            tip = e.second;
            if (next == e)
                break; // a branching point
            e = next;
            if (length > 2.0 * w || !more || count + 1 > 9)
                break;
        }
        // The first w of a limb goes in either case; the stretch up to 2w goes only if the walk
        // ended at a branch. With w = 5 and edges of length 3, a branch after the third edge
        // removes all three (3, 6, 9), while a longer limb loses just the first. Losing a branch
        // can turn a junction into a plain pass-through for later tips.
        for (const Edge& edge : near)
            m_edges.erase(edge);
        if (!more) {
            for (const Edge& edge : middle)
                m_edges.erase(edge);
        }
    }
    // Short branches no longer count in the final mean. Vertices left without edges stay in
    // m_vertices, so indices remain valid.
    m_meanWidth = MeasureMeanWidth();
}
