// Triangulation of the finished monotone polygons of the sweep.

#include "graphics/fill/GR_QDTriangulation.h"

#include "graphics/fill/GR_TriangulationLog.h"

namespace {

// Twice the signed area of the triangle origin, a, b, positive when it runs counter-clockwise with
// y up: (0,0), (1,0), (0,1) gives 1.
double CrossAt(const GR_Point2d& origin, const GR_Point2d& a, const GR_Point2d& b)
{
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

} // namespace

void GR_QDTriangulation::TriangulateAndReleasePolygon(MonotonePolygon* polygon)
{
    if (!polygon)
        return;
    const std::deque<int>& chain = polygon->m_chain;
    if (polygon->m_winding != 0 && chain.size() > 2) {
        // Read back to front: up the right chain, over the top, down the left chain (counter-clockwise, y up).
        m_vertexList.assign(chain.rbegin(), chain.rend());
        // The ends are compared by position, not by index, because different points may coincide.
        // The entry taken from the back of the chain is dropped, so that position occurs once in
        // the ring.
        if (Position(chain.front()) == Position(chain.back()))
            m_vertexList.erase(m_vertexList.begin());
        m_topPosition = 0;
        m_bottomPosition = 0;
        const int n = static_cast<int>(m_vertexList.size());
        for (int i = 1; i < n; ++i) {
            if (MonotoneComp(i, m_topPosition))
                m_topPosition = i;
            if (MonotoneComp(m_bottomPosition, i))
                m_bottomPosition = i;
        }
        // The callback hears only of polygons that were triangulated, so an exporter writes exactly what the screen
        // shows.
        if (n >= 3) {
            // The one way to fail is MergeMonotoneChains, which runs before the first
            // AppendTriangle, so a failed polygon leaves no partial triangles behind.
            if (TriangulateMonotonePolygon()) {
                if (m_callback) {
                    std::vector<GR_Point2d>& container = m_callback->Container();
                    container.clear();
                    for (int entry : m_vertexList)
                        container.push_back(Position(entry));
                    m_callback->PolygonReady();
                }
            } else {
                ++m_outcome.m_failedPolygons;
            }
        }
    }
    ReleasePolygon(polygon);
}

// Takes positions in m_vertexList, not point indices. The order is strict: for coincident points
// the answer is false both ways.
bool GR_QDTriangulation::MonotoneComp(int i, int j) const
{
    const GR_TriangulationPoint& a = m_points[m_vertexList[static_cast<std::size_t>(i)]];
    const GR_TriangulationPoint& b = m_points[m_vertexList[static_cast<std::size_t>(j)]];
    return a.m_y > b.m_y || (a.m_y == b.m_y && a.m_x < b.m_x);
}

// Fills m_sweepOrder with positions in m_vertexList, sorted from top to bottom. m_chainSide is
// indexed by position, not by rank: 0 is the right chain, 1 the left.
bool GR_QDTriangulation::MergeMonotoneChains()
{
    const int n = static_cast<int>(m_vertexList.size());
    const int top = m_topPosition;
    const int bottom = m_bottomPosition;
    m_chainSide.assign(static_cast<std::size_t>(n), 0);
    m_sweepOrder.assign(static_cast<std::size_t>(n), 0);
    m_sweepOrder[0] = top;

    const auto at = [this](int position) { return Position(m_vertexList[static_cast<std::size_t>(position)]); };
    // The ring is counter-clockwise, so stepping back from the top descends the right chain and
    // stepping forward the left. With n = 4 and top = 0, right is 3 and left is 1.
    int right = (top - 1 + n) % n;
    int left = (top + 1) % n;
    // A proper top (0,1) with right (1,0) and left (-1,0) gives -2. Zero, a flat top, is accepted.
    if (CrossAt(at(top), at(right), at(left)) > 0.0)
        return false; // the outline turns the wrong way at the top

    int k = 1;
    for (int pass = 0;;) {
        while (k < n - 1 && right != bottom && MonotoneComp(right, left)) {
            m_chainSide[static_cast<std::size_t>(right)] = 0;
            m_sweepOrder[static_cast<std::size_t>(k++)] = right;
            right = (right - 1 + n) % n;
        }
        while (k < n - 1 && left != bottom && MonotoneComp(left, right)) {
            m_chainSide[static_cast<std::size_t>(left)] = 1;
            m_sweepOrder[static_cast<std::size_t>(k++)] = left;
            left = (left + 1) % n;
        }
        // When both cursors stand on coincident points neither loop advances, and this count is
        // what ends the merge.
        if (++pass >= n)
            return false;
        if (k >= n - 1) {
            m_sweepOrder[static_cast<std::size_t>(k)] = bottom;
            m_chainSide[static_cast<std::size_t>(bottom)] = 1;
            return true;
        }
    }
}

bool GR_QDTriangulation::TriangulateMonotonePolygon()
{
    const int n = static_cast<int>(m_vertexList.size());
    const auto point = [this](int position) { return m_vertexList[static_cast<std::size_t>(position)]; };
    if (n < 3)
        return true;
    if (n == 3) {
        AppendTriangle(point(0), point(1), point(2));
        return true;
    }
    if (!MergeMonotoneChains())
        return false;

    const auto side = [this](int position) { return m_chainSide[static_cast<std::size_t>(position)]; };
    // The stack holds positions already swept but not yet cut off; its last entry is the point
    // swept just before u.
    m_stack.assign({m_sweepOrder[0], m_sweepOrder[1]});
    for (int k = 2; k <= n - 2; ++k) {
        const int u = m_sweepOrder[static_cast<std::size_t>(k)];
        if (side(u) == side(m_stack.back())) {
            // Cut off the ears that u sees along its own chain, from the top of the stack down.
            int last = m_stack.back();
            int stop = static_cast<int>(m_stack.size()) - 2;
            for (; stop >= 0; --stop) {
                const int s = m_stack[static_cast<std::size_t>(stop)];
                const double z = CrossAt(Position(point(u)), Position(point(last)), Position(point(s)));
                // On the left chain u (0,0), last (-1,1), s (0,2) gives -2, an ear. The mirrored
                // right chain gives 2. Collinear points are cut on the left but stop the loop on
                // the right.
                if ((side(u) == 1 && z > 0.0) || (side(u) == 0 && z <= 0.0))
                    break;
                AppendTriangle(point(u), point(last), point(s));
                last = s;
            }
            // stop is the entry that blocked the view, or -1 when every ear was cut; then just the
            // last s and u remain.
            m_stack.resize(static_cast<std::size_t>(stop + 1));
            m_stack.push_back(last);
            m_stack.push_back(u);
        } else {
            // u sees the whole stack across the polygon.
            for (std::size_t j = 0; j + 1 < m_stack.size(); ++j)
                AppendTriangle(point(u), point(m_stack[j]), point(m_stack[j + 1]));
            m_stack.assign({m_sweepOrder[static_cast<std::size_t>(k - 1)], u});
        }
    }
    // The bottom closes whatever is left as a fan, which brings the total to n - 2 triangles: 4
    // for 6 points.
    const int bottom = m_sweepOrder[static_cast<std::size_t>(n - 1)];
    for (std::size_t j = 0; j + 1 < m_stack.size(); ++j)
        AppendTriangle(point(bottom), point(m_stack[j]), point(m_stack[j + 1]));
    return true;
}
