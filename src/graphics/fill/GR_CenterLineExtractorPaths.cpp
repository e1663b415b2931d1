// Walking the centre-line graph of one shape into paths.
#include "graphics/fill/GR_CenterLineExtractor.h"

#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"

#include <cmath>

namespace {

// A point a little up and to the right, off the grid of the model, for a vertex that lies on a region's border.
constexpr double s_nudge = 1.0 / 2048.0;

} // namespace

// Reads m_tolerance, so the extracting methods store it before any path is collected. The fitter
// is built anew for each polyline and carries nothing over.
void GR_CenterLineExtractor::FitPath(const GR_BezierPath2d& polyline, GR_BezierPath2d& fitted) const
{
    GR_BezierPath2dFitter fitter(
        m_tolerance, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    fitter.Fit(polyline, fitted, false);
}

// The settings go in first because the later steps read them. CollectPaths comes last, as it uses
// up the edges of the graph.
void GR_CenterLineExtractor::ExtractCenterLinePaths(const GR_CMUTriangulateIOWrapper& input, double tolerance,
                                                    int smoothing, const ColorLookup* colors, CM_ColorId_t defaultColor,
                                                    std::vector<CenterLinePath>& paths)
{
    m_tolerance = tolerance;
    m_smoothing = smoothing;
    BuildGraph(input);
    HairRemoval();
    CollectPaths(colors, defaultColor, paths);
}

// Looks up each vertex that begins an edge; -1 stands for no colour yet, and a vertex that already
// has one is left alone. A vertex that stays at -1 is filled in later by PropagateColors.
void GR_CenterLineExtractor::AssignVertexColors(const ColorLookup& colors)
{
    for (const Edge& edge : m_edges) {
        VertexInfo& vertex = m_vertices[size_t(edge.first)];
        if (vertex.m_color != CM_ColorId_t(-1))
            continue;
        std::optional<CM_ColorId_t> color;
        // Only a point outside every contour is tried again, slightly moved: (10, 20) becomes
        // (10.00048828125, 20.00048828125). If that misses too, the vertex stays uncoloured.
        if (!colors(vertex.m_point, color)) {
            const GR_Point2d nudged(vertex.m_point.x + s_nudge, vertex.m_point.y + s_nudge);
            if (!colors(nudged, color))
                continue;
        }
        if (color)
            vertex.m_color = *color;
    }
}

// Extends the path from the second end of the start edge, at the back when going forward and at
// the front otherwise. The caller has already put the start edge in both lists, so only the edges
// after it are added to walked.
void GR_CenterLineExtractor::WalkChain(const Edge& start, bool forward, std::deque<int32_t>& path,
                                       std::vector<Edge>& walked, bool& closed) const
{
    const bool stopAtJunctions = m_smoothing != 3;
    Edge e = start;
    for (;;) {
        Edge next;
        const bool more = GetNextEdge(e, next);
        // A dead end or a branching point ends the chain; only a different edge can lead back to the start.
        if (next == e)
            return;
        if (next == start) {
            if (forward)
                path.push_back(e.second);
            else
                path.push_front(e.second);
            // Tells CollectPaths that the whole loop has been covered, so it does not walk the
            // same edges again from the other end.
            closed = true;
            return;
        }
        e = next;
        walked.push_back(e);
        if (forward)
            path.push_back(e.second);
        else
            path.push_front(e.second);
        // The junction vertex is already in the path at this point, so chains that meet at a
        // junction all reach it. With smoothing 3 the chain runs on through junctions.
        if (!more || (stopAtJunctions && m_junctions.count(e.second)))
            return;
    }
}

// Fills gaps from the preceding vertex. Colours -1, -1, 5, -1, 7 become 5, 5, 5, 5, 7: the first
// vertex takes the nearest later colour, or the default if there is none. The result is stored in
// m_vertices, so a vertex shared with a later path keeps it.
void GR_CenterLineExtractor::PropagateColors(const std::deque<int32_t>& path, CM_ColorId_t defaultColor)
{
    for (size_t j = 0; j < path.size(); ++j) {
        VertexInfo& vertex = m_vertices[size_t(path[j])];
        if (vertex.m_color != CM_ColorId_t(-1))
            continue;
        if (j > 0) {
            vertex.m_color = m_vertices[size_t(path[j - 1])].m_color;
            continue;
        }
        vertex.m_color = defaultColor;
        for (size_t k = 1; k < path.size(); ++k) {
            const CM_ColorId_t later = m_vertices[size_t(path[k])].m_color;
            if (later != CM_ColorId_t(-1)) {
                vertex.m_color = later;
                break;
            }
        }
    }
}

// Writes each piece as its first position and colour, then an end mark at n. Six vertices coloured
// A A A B B B give (0, A), (3, B), (6, B), read by AddPieces as the ranges 0 to 2 and 3 to 5. An
// empty path gives no entries at all.
void GR_CenterLineExtractor::SplitPathAtColorBreaks(const std::deque<int32_t>& path,
                                                    std::vector<std::pair<int32_t, CM_ColorId_t>>& pieces) const
{
    pieces.clear();
    const int32_t n = static_cast<int32_t>(path.size());
    if (n == 0)
        return;
    auto color = [&](int32_t position) { return m_vertices[size_t(path[size_t(position)])].m_color; };
    const bool startsAtJunction = m_junctions.count(path.front()) != 0;
    CM_ColorId_t current(-1);
    if (m_singleColor || n <= 2) {
        // Junction vertices are shared between chains, so the second vertex gives the colour where
        // there is one.
        current = startsAtJunction && n > 1 ? color(1) : color(0);
        pieces.emplace_back(0, current);
    } else {
        // A junction vertex at the start does not give the first piece its colour; neither the first two nor the
        // last two positions start a piece.
        current = startsAtJunction ? color(2) : color(0);
        pieces.emplace_back(0, current);
        // With four vertices or fewer this loop does not run, and the path stays whole.
        for (int32_t i = 2; i < n - 2; ++i) {
            if (color(i) != current) {
                current = color(i);
                pieces.emplace_back(i, current);
            }
        }
    }
    pieces.emplace_back(n, current);
}

void GR_CenterLineExtractor::AddPieces(const std::deque<int32_t>& path,
                                       const std::vector<std::pair<int32_t, CM_ColorId_t>>& pieces,
                                       std::vector<CenterLinePath>& paths) const
{
    // The last entry only marks the end, so it starts no piece. Writing the bound as k + 1 also
    // copes with an empty list, where size() - 1 would wrap around.
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
        const int32_t first = pieces[k].first, end = pieces[k + 1].first;
        // A piece of one vertex would be a stroke without length.
        if (end - first < 2)
            continue;
        GR_BezierPath2d polyline;
        for (int32_t i = first; i < end; ++i)
            polyline.Append(m_vertices[size_t(path[size_t(i)])].m_point, true);
        CenterLinePath& piece = paths.emplace_back();
        piece.m_color = pieces[k].second;
        piece.m_thickness = m_measuredThickness ? m_meanWidth * 0.5 : 0.0;
        if (m_smoothing == 3)
            FitPath(polyline, piece.m_path);
        else
            piece.m_path = std::move(polyline);
    }
}

// Turns the graph into paths and leaves m_edges empty. Each round takes the first remaining edge,
// extends it both ways and removes what it walked; at least the start edge goes each time, so the
// loop ends.
void GR_CenterLineExtractor::CollectPaths(const ColorLookup* colors, CM_ColorId_t defaultColor,
                                          std::vector<CenterLinePath>& paths)
{
    if (colors)
        AssignVertexColors(*colors);
    const bool stopAtJunctions = m_smoothing != 3;
    std::deque<int32_t> path;
    std::vector<Edge> walked;
    std::vector<std::pair<int32_t, CM_ColorId_t>> pieces;
    while (!m_edges.empty()) {
        // A copy, because the set element it comes from is erased below while the value is still
        // in use.
        const Edge start = *m_edges.begin();
        path.assign({start.first, start.second});
        walked.assign({start});
        bool closed = false;
        if (!stopAtJunctions || !m_junctions.count(start.second))
            WalkChain(start, true, path, walked, closed);
        // The edge is reversed so that the walk leaves from its first end.
        if (!closed && (!stopAtJunctions || !m_junctions.count(start.first)))
            WalkChain(Edge(start.second, start.first), false, path, walked, closed);
        // Both directions go, or the same line would be collected again backwards. This must also
        // precede the tagging below, which counts the edges still left at a vertex.
        for (const Edge& edge : walked) {
            m_edges.erase(edge);
            m_edges.erase(Edge(edge.second, edge.first));
        }
        if (colors)
            PropagateColors(path, defaultColor);
        if (path.size() < 2)
            continue;
        SplitPathAtColorBreaks(path, pieces);
        AddPieces(path, pieces, paths);
        if (m_diagnostics) {
            Tag3NeighbourTriangleIfNecessary(path.front());
            if (path.back() != path.front())
                Tag3NeighbourTriangleIfNecessary(path.back());
        }
    }
}

// Decides once per junction, when the first path ending there has been removed. A junction of
// three lines then has two edges left and its outline is kept; with fewer than two left it is
// dropped. Either way it leaves m_junctionOutlines.
void GR_CenterLineExtractor::Tag3NeighbourTriangleIfNecessary(int32_t v)
{
    const auto outline = m_junctionOutlines.find(m_vertices[size_t(v)].m_point);
    if (outline == m_junctionOutlines.end())
        return;
    int leaving = 0;
    // Edges are sorted by their first end, so those leaving v lie together, and the smallest
    // possible second end finds the first of them.
    for (auto it = m_edges.lower_bound(Edge(v, INT32_MIN)); it != m_edges.end() && it->first == v; ++it) {
        if (++leaving == 2) {
            m_keptJunctionOutlines[outline->first] = outline->second;
            break;
        }
    }
    m_junctionOutlines.erase(outline);
}
