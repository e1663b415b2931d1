/*
 * Builds the triangulation with CGAL, cuts away the unwanted regions by flooding, and copies the
 * remaining faces into plain indexed triangles. Points go in before segments, because the segments
 * are given by vertex handles. Faces are marked only once all insertions are done, since inserting
 * replaces faces. The marks must be final before faces are numbered, and all numbers must exist
 * before neighbours are written. The working state is local to one call.
 */
#include "graphics/fill/GR_ConstrainedDelaunay.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>

#include <deque>
#include <stdexcept>

namespace {

struct VertexInfo
{
    // The input point, or -1 for a crossing of two segments until it is numbered.
    int32_t m_index = -1;
};

struct FaceInfo
{
    // Set for unwanted faces and never cleared. Infinite faces are marked too, so one test covers
    // both the outside and the holes.
    bool m_dropped = false;
    // Position in the output, given only to faces that are kept.
    int32_t m_index = -1;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase =
    CGAL::Constrained_triangulation_face_base_2<Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing segments are split at a computed crossing point instead of being refused.
using Triangulation = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure, CGAL::Exact_predicates_tag>;
using Point = Kernel::Point_2;
using FaceHandle = Triangulation::Face_handle;
using VertexHandle = Triangulation::Vertex_handle;

// Drops every face reachable from the seeds without crossing a constrained edge.
void DropReachable(Triangulation& triangulation, std::deque<FaceHandle>& queue)
{
    while (!queue.empty()) {
        const FaceHandle face = queue.front();
        queue.pop_front();
        for (int i = 0; i < 3; ++i) {
            const FaceHandle next = face->neighbor(i);
            if (next->info().m_dropped || triangulation.is_constrained(Triangulation::Edge(face, i)))
                continue;
            // Marking on entry rather than on removal keeps a face from being queued twice by
            // different neighbours.
            next->info().m_dropped = true;
            queue.push_back(next);
        }
    }
}

// Returns one vertex handle per input point, in input order; equal points share a handle. If
// points 2 and 7 coincide and 7 is inserted first, the vertex is numbered 7 and then corrected to
// 2.
std::vector<VertexHandle> InsertPoints(Triangulation& triangulation, const std::vector<GR_Point2d>& points)
{
    std::vector<Point> cgalPoints;
    cgalPoints.reserve(points.size());
    for (const GR_Point2d& p : points)
        cgalPoints.emplace_back(p.x, p.y);
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    using SortTraits = CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::Pointer_property_map<Point>::type>;
    // Sorting positions instead of the points keeps the input numbering. Neighbours in this order
    // lie close together, so the hint from the last insertion makes the next search short.
    CGAL::spatial_sort(order.begin(), order.end(), SortTraits(CGAL::make_property_map(cgalPoints)));

    std::vector<VertexHandle> vertices(points.size());
    FaceHandle hint;
    for (std::size_t i : order) {
        const VertexHandle v = triangulation.insert(cgalPoints[i], hint);
        // A repeated point keeps the index of its first occurrence.
        if (v->info().m_index < 0 || std::size_t(v->info().m_index) > i)
            v->info().m_index = static_cast<int32_t>(i);
        vertices[i] = v;
        hint = v->face();
    }
    return vertices;
}

} // namespace

void GR_ConstrainedDelaunay::Triangulate(const std::vector<GR_Point2d>& points,
                                         const std::vector<std::pair<int32_t, int32_t>>& segments,
                                         const std::vector<GR_Point2d>& holes, std::vector<Triangle>& triangles)
{
    triangles.clear();
    // Checked before any work, as the handles are later indexed without a check. The output is
    // already empty if this throws.
    for (const auto& [a, b] : segments) {
        if (a < 0 || b < 0 || std::size_t(a) >= points.size() || std::size_t(b) >= points.size())
            throw std::invalid_argument("GR_ConstrainedDelaunay: segment names a missing point");
    }

    Triangulation triangulation;
    const std::vector<VertexHandle> vertices = InsertPoints(triangulation, points);
    for (const auto& [a, b] : segments) {
        if (vertices[a] != vertices[b])
            triangulation.insert_constraint(vertices[a], vertices[b]);
    }
    // Without points, or with all of them on one line, there are no faces to keep.
    if (triangulation.dimension() < 2)
        return;

    // Crossings were added while the constraints went in; they are numbered in the triangulation's own order.
    int32_t nextIndex = static_cast<int32_t>(points.size());
    for (auto v = triangulation.finite_vertices_begin(); v != triangulation.finite_vertices_end(); ++v) {
        if (v->info().m_index < 0)
            v->info().m_index = nextIndex++;
    }

    // The flood starts from all faces outside the hull at once. An outline with a gap lets it in,
    // so nothing inside such an outline survives.
    std::deque<FaceHandle> queue;
    for (auto face = triangulation.all_faces_begin(); face != triangulation.all_faces_end(); ++face) {
        if (triangulation.is_infinite(face)) {
            face->info().m_dropped = true;
            queue.push_back(face);
        }
    }
    DropReachable(triangulation, queue);
    for (const GR_Point2d& hole : holes) {
        const FaceHandle face = triangulation.locate(Point(hole.x, hole.y));
        // A hole point in a region already dropped, or outside the hull, changes nothing.
        if (face == FaceHandle() || face->info().m_dropped)
            continue;
        face->info().m_dropped = true;
        queue.push_back(face);
        DropReachable(triangulation, queue);
    }

    int32_t count = 0;
    // Numbered in a pass of its own, because a triangle may name a neighbour that comes later. The
    // next loop visits the faces in the same order, so each number equals the position in the
    // output.
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face) {
        if (!face->info().m_dropped)
            face->info().m_index = count++;
    }
    triangles.reserve(std::size_t(count));
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face) {
        if (face->info().m_dropped)
            continue;
        Triangle& triangle = triangles.emplace_back();
        for (int k = 0; k < 3; ++k) {
            triangle.m_corners[k] = face->vertex(k)->info().m_index;
            // CGAL numbers a neighbour by the vertex opposite the shared edge, which is the
            // pairing Triangle promises.
            const FaceHandle next = face->neighbor(k);
            triangle.m_neighbours[k] = next->info().m_dropped ? -1 : next->info().m_index;
        }
    }
}
