#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"
#include "graphics/vector/GR_Segment2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGraphicOps;
class GR_BezierPath2d;
class GR_Color;
class GR_Component;
class GR_VectorStroke;

// A face boundary of a layer: the closed walk that starts at a stroke end and follows right turns at the joints
// (see GR_StrokeAccess) until it is back. The walk keeps the enclosed side on its right hand; the inside colour of
// every end of the walk is the colour of that region. Contours are made and owned by their layer's topology.
class GR_Contour
{
public:
    // No walk: empty box, null start.
    GR_Contour();
    // A stroke's share of a walk's boxes: the boxes of its control points and of its curve end points.
    struct StrokeBoxes
    {
        GR_Box2d m_controlBox;
        GR_Box2d m_innerBox;
        explicit StrokeBoxes(const GR_BezierPath2d& path);
    };
    // The boxes a walk took of the strokes it passed, for those who read the strokes again before it ends.
    class KeptStrokeBoxes
    {
    public:
        // Null for a stroke the walk has not passed.
        virtual const StrokeBoxes* Find(const GR_VectorStroke* stroke) const = 0;

    protected:
        ~KeptStrokeBoxes() = default;
    };
    // The boxes of a walk, gathered end by end: the box covers every control point of every stroke of the walk, the
    // inner box every curve end point.
    struct WalkBoxes
    {
        GR_Box2d m_box;
        GR_Box2d m_innerBox;
        // The ends walked, told apart by their strokes' serials and extremities, in any order.
        uint64_t m_endsKey = 0;
        std::size_t m_endCount = 0;
        void Add(const GR_StrokeAccess& end);
        // The same, with the boxes of the end's stroke taken already.
        void Add(const GR_StrokeAccess& end, const StrokeBoxes& strokeBoxes);
    };
    // The contour that walks from the end, with the boxes of that walk.
    explicit GR_Contour(const GR_StrokeAccess& start);
    // The same, for a caller that walked it already and gathered its boxes on the way.
    GR_Contour(const GR_StrokeAccess& start, const WalkBoxes& boxes);
    GR_Contour(const GR_Contour&) = delete;
    GR_Contour& operator=(const GR_Contour&) = delete;
    ~GR_Contour();

    uint64_t GetSerial() const { return m_serial; }
    const GR_StrokeAccess& GetStartAccess() const { return m_start; }
    const GR_Box2d& GetBox() const { return m_box; }
    // The box of the curve end points of the strokes of the walk.
    const GR_Box2d& GetInnerBox() const { return m_innerBox; }
    // Which stroke ends the contour runs along, whatever their order: a stroke's path never changes while it keeps
    // its serial, so contours with equal keys and counts bound the same region.
    uint64_t GetEndsKey() const { return m_endsKey; }
    std::size_t GetEndCount() const { return m_endCount; }

    GR_Component* GetComponent() const { return m_component; }
    void SetComponent(GR_Component* component) { m_component = component; }
    // The components directly inside this contour (not owned).
    const std::vector<GR_Component*>& GetChildren() const { return m_children; }
    void AddChild(GR_Component* component) { m_children.push_back(component); }
    void InsertChild(std::size_t place, GR_Component* component)
    {
        m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(place), component);
    }
    void RemoveChild(const GR_Component* component) { std::erase(m_children, component); }
    // Whether this contour is its component's outer boundary.
    bool IsOutlineContour() const;

    // Calls f(end) for every stroke end of the walk, from the start end on.
    template <class F> void ForEachStrokeEnd(F&& f) const
    {
        if (m_start.IsNull())
            return;
        GR_StrokeAccess end = m_start;
        do {
            f(end);
            end = end.GetNextOnContour();
        } while (end != m_start && !end.IsNull());
    }

    UT_SharedPtr<GR_Color> GetInsideColor() const;
    UT_SharedPtr<GR_Color> GetOutsideColor() const;
    // Sets the inside colour of every end of the walk.
    void SetContourColor(const UT_SharedPtr<GR_Color>& color) const;
    // This contour's colour, then that of the outline of each child component.
    void SetContourAndChildrenColor(const UT_SharedPtr<GR_Color>& color) const;
    void GetContourStrokes(GR_StrokeSet& strokes) const;
    void GetContourAndChildrenStrokes(GR_StrokeSet& strokes) const;

    // Whether the point lies inside under the fill rule; a point on a stroke of the walk is not. When asked, *abscissa
    // receives the x of the nearest crossing of the ray cast from the point to the right.
    bool IsContaining(const GR_Point2d& point, GR_Constants::FillType fill, double* abscissa = nullptr) const;
    // Whether the whole contour lies inside the path.
    bool IsInside(const GR_BezierPath2d& path, GR_Constants::FillType fill) const;
    // Whether the whole contour lies outside the path.
    bool IsOutside(const GR_BezierPath2d& path, GR_Constants::FillType fill) const;
    // Whether the path lies inside the contour, touching none of its strokes.
    bool IsContaining(const GR_BezierPath2d& path, GR_Constants::FillType fill) const;
    // Whether the region has a colour, that colour is opaque in the context's palettes, and every child component is
    // opaque.
    bool IsOpaque(const CGraphicOps& context) const;

    // A line across the contour through the middle of its inner box, vertical when the inner box is wider than tall,
    // running one unit past the box and lying between the points of the 1/1024 grid. False for a contour whose end
    // points all coincide.
    bool GetLineThrough(GR_Segment2d& line, bool& vertical) const;
    // Appends the crossings of the segment with the path of every end of the walk, in walk order; a stroke with both
    // sides on the contour counts twice. Returns how many were appended.
    int GetIntersections(const GR_Segment2d& segment, std::vector<GR_Segment2d::Intersection>& result) const;

private:
    uint64_t m_serial;
    GR_Box2d m_box;
    GR_Box2d m_innerBox;
    uint64_t m_endsKey = 0;
    std::size_t m_endCount = 0;
    GR_StrokeAccess m_start;
    GR_Component* m_component = nullptr;
    std::vector<GR_Component*> m_children;
};
