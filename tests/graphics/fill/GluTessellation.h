/*
 * Turns outlines into a list of separate triangles and sums their area. Run copies the points into
 * m_vertices and passes them to GLU with the object itself as polygon data, through which the
 * static callbacks find their way back. Vertex gathers corners in m_pending and moves each full
 * three into m_result. One object can serve many runs, one after another.
 */
#pragma once

// The GLU tessellator as an independent reference for the triangulation: the same outlines, non-zero winding,
// triangles only. Used by the tests and the benchmark, never by the library.

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace glu_reference {

using Point = std::array<double, 2>;
using Outline = std::vector<std::vector<Point>>;

struct Result
{
    std::vector<std::array<Point, 3>> triangles;
    bool error = false;

    double Area() const
    {
        double area = 0.0;
        // Each cross product is twice a triangle's area. The absolute value keeps triangles of
        // opposite direction from cancelling: (0,0), (2,0), (0,2) adds 4, which the final half
        // turns into 2.
        for (const auto& t : triangles)
            area += std::abs((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]));
        return area * 0.5;
    }
};

class Tessellator
{
public:
    Tessellator() : m_tess(gluNewTess())
    {
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // With the normal given, GLU works in the xy plane and does not derive a plane from the
        // points.
        gluTessNormal(m_tess, 0.0, 0.0, 1.0);
        // The _DATA variants hand each callback the pointer given to gluTessBeginPolygon; the
        // plain ones would not.
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Begin));
        gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Vertex));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
        gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&Error));
        // An edge-flag callback makes GLU emit independent triangles only.
        gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
    }
    ~Tessellator() { gluDeleteTess(m_tess); }
    // A copy would share m_tess and delete it a second time.
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    // The reference points to m_result, so the next Run overwrites it and it ends with the object.
    const Result& Run(const Outline& outline)
    {
        m_result = Result();
        m_pending.clear();
        m_vertices.clear();
        // GLU keeps pointers to the coordinates until the polygon ends, so the points are copied
        // to storage that lasts that long.
        for (const auto& path : outline)
            for (const Point& p : path)
                m_vertices.push_back({p[0], p[1], 0.0});
        gluTessBeginPolygon(m_tess, this);
        std::size_t index = 0;
        for (const auto& path : outline) {
            gluTessBeginContour(m_tess);
            // The first pointer is the position GLU reads, the second is what Vertex gets back.
            // The index runs on across paths, matching the order of the copy above.
            for (std::size_t i = 0; i < path.size(); ++i, ++index)
                gluTessVertex(m_tess, m_vertices[index].data(), m_vertices[index].data());
            gluTessEndContour(m_tess);
        }
        // The result is complete only once this call returns.
        gluTessEndPolygon(m_tess);
        return m_result;
    }

private:
    static void Begin(GLenum, void* self) { static_cast<Tessellator*>(self)->m_pending.clear(); }
    static void EdgeFlag(GLboolean, void*) {}
    static void Vertex(void* data, void* self)
    {
        auto* tess = static_cast<Tessellator*>(self);
        const double* v = static_cast<const double*>(data);
        tess->m_pending.push_back({v[0], v[1]});
        if (tess->m_pending.size() == 3) {
            tess->m_result.triangles.push_back({tess->m_pending[0], tess->m_pending[1], tess->m_pending[2]});
            tess->m_pending.clear();
        }
    }
    // GLU calls this where edges cross or points merge. The source vertices and weights are
    // ignored because a vertex carries nothing but its position.
    static void Combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* self)
    {
        auto* tess = static_cast<Tessellator*>(self);
        tess->m_vertices.push_back({coords[0], coords[1], coords[2]});
        *out = tess->m_vertices.back().data();
    }
    static void Error(GLenum, void* self) { static_cast<Tessellator*>(self)->m_result.error = true; }

    GLUtesselator* m_tess;
    // A deque keeps vertex addresses stable while combine callbacks add to it.
    std::deque<std::array<double, 3>> m_vertices;
    // Corners of the triangle being gathered; fewer than three between callbacks.
    std::vector<Point> m_pending;
    Result m_result;
};

} // namespace glu_reference
