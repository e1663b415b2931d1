/*
 * Follows the closed boundary of a face to gather its boxes, read or set its colours, and test
 * what lies inside it or crosses it. Construction fixes the boxes and the ends key, from its own
 * walk or one the caller made, and the containment tests use the boxes to settle plain cases
 * before walking. Each later walk follows the joints as they stand at that moment, while the boxes
 * stay as built. The component and child links are set from outside; the outline test, child
 * colouring and opacity depend on them.
 */
#include "graphics/drawing/GR_Contour.h"

#include "foundation/shared/UT_MixBits.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Grid.h"

namespace {

double Width(const GR_Box2d& box)
{
    return box.IsEmpty() ? 0.0 : box.GetMax().x - box.GetMin().x;
}

double Height(const GR_Box2d& box)
{
    return box.IsEmpty() ? 0.0 : box.GetMax().y - box.GetMin().y;
}

} // namespace

GR_Contour::GR_Contour() : m_serial(GR_CreationSerial::Next()) {}

GR_Contour::StrokeBoxes::StrokeBoxes(const GR_BezierPath2d& path) : m_controlBox(path.GetControlBox())
{
    // A path of lines has only boundary points: its two boxes are one.
    m_innerBox = path.GetNumBoundaries() == path.GetNumPoints() ? m_controlBox : path.GetBoundaryBox();
}

void GR_Contour::WalkBoxes::Add(const GR_StrokeAccess& end)
{
    Add(end, StrokeBoxes(end.GetStroke()->GetPath()));
}

// A stroke with serial 7 contributes 14 for its first end and 15 for its last, so a walk along
// both its sides differs from a walk along one. The unsigned sum may wrap without making the order
// matter.
void GR_Contour::WalkBoxes::Add(const GR_StrokeAccess& end, const StrokeBoxes& strokeBoxes)
{
    // A sum of well-mixed values: the same ends give the same key in any order.
    m_endsKey +=
        UT_MixInto(0, end.GetStroke()->GetSerial() * 2 + (end.GetExtremity() == GR_StrokeAccess::LastEnd ? 1 : 0));
    ++m_endCount;
    m_box.Add(strokeBoxes.m_controlBox);
    m_innerBox.Add(strokeBoxes.m_innerBox);
}

GR_Contour::GR_Contour(const GR_StrokeAccess& start) : m_serial(GR_CreationSerial::Next()), m_start(start)
{
    // Both boxes in one walk, while each stroke's path is at hand: the topology's build and nesting ask for the inner
    // box of every contour, a walk over a large layer's strokes each time.
    WalkBoxes boxes;
    ForEachStrokeEnd([&boxes](const GR_StrokeAccess& end) { boxes.Add(end); });
    m_box = boxes.m_box;
    m_innerBox = boxes.m_innerBox;
    m_endsKey = boxes.m_endsKey;
    m_endCount = boxes.m_endCount;
}

// The boxes are taken as given: they must come from a full walk from this same start, or the early
// exits below would turn away the wrong cases.
GR_Contour::GR_Contour(const GR_StrokeAccess& start, const WalkBoxes& boxes)
    : m_serial(GR_CreationSerial::Next()), m_box(boxes.m_box), m_innerBox(boxes.m_innerBox), m_endsKey(boxes.m_endsKey),
      m_endCount(boxes.m_endCount), m_start(start)
{
}

GR_Contour::~GR_Contour() = default;

bool GR_Contour::IsOutlineContour() const
{
    return m_component && m_component->GetOutlineContour() == this;
}

// Reads the start end alone, which speaks for the whole region only while all ends of the walk
// agree, as SetContourColor leaves them.
UT_SharedPtr<GR_Color> GR_Contour::GetInsideColor() const
{
    return m_start.IsNull() ? UT_SharedPtr<GR_Color>() : m_start.GetInsideColor();
}

UT_SharedPtr<GR_Color> GR_Contour::GetOutsideColor() const
{
    return m_start.IsNull() ? UT_SharedPtr<GR_Color>() : m_start.GetOutsideColor();
}

void GR_Contour::SetContourColor(const UT_SharedPtr<GR_Color>& color) const
{
    // The colour is copied first: it may be held by one of the ends being recoloured.
    const UT_SharedPtr<GR_Color> kept = color;
    ForEachStrokeEnd([&kept](const GR_StrokeAccess& end) { end.SetInsideColor(kept); });
}

void GR_Contour::SetContourAndChildrenColor(const UT_SharedPtr<GR_Color>& color) const
{
    // Copied here too: the first call may overwrite the very pointer the reference names, and the
    // children still need it.
    const UT_SharedPtr<GR_Color> kept = color;
    SetContourColor(kept);
    // A child's outline has this contour's region on its right hand, so its inside colour belongs
    // to the same region. The faces within the child keep their colours.
    for (const GR_Component* child : m_children) {
        if (child->GetOutlineContour())
            child->GetOutlineContour()->SetContourColor(kept);
    }
}

void GR_Contour::GetContourStrokes(GR_StrokeSet& strokes) const
{
    ForEachStrokeEnd([&strokes](const GR_StrokeAccess& end) { strokes.insert(end.GetStroke()); });
}

void GR_Contour::GetContourAndChildrenStrokes(GR_StrokeSet& strokes) const
{
    GetContourStrokes(strokes);
    for (const GR_Component* child : m_children) {
        if (child->GetOutlineContour())
            child->GetOutlineContour()->GetContourStrokes(strokes);
    }
}

bool GR_Contour::IsContaining(const GR_Point2d& point, GR_Constants::FillType fill, double* abscissa) const
{
    if (!m_box.IsContaining(point))
        return false;
    const double w = Width(m_box);
    // The ray must end outside the box. With a box from x 0 to 10 and the point at 4, it ends at
    // 15.
    const GR_Segment2d ray(point, GR_Point2d(point.x + w + 1.0, point.y), GR_Constants::Closed, GR_Constants::Closed);
    double t = 1.0;
    int winding = 0;
    bool onStroke = false;
    ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        if (onStroke)
            return;
        bool touched = false;
        // A stroke walked along both sides, such as a loose end reaching into the face, is added
        // once and taken off once, so it cancels out.
        const int count = end.GetStroke()->GetPath().CountDirectedIntersections(ray, touched, t);
        if (touched) {
            onStroke = true;
            return;
        }
        // Arriving at the last end the walk has run along the stroke forwards.
        winding += end.GetExtremity() == GR_StrokeAccess::LastEnd ? count : -count;
    });
    if (onStroke)
        return false;
    // t is a share of the ray's length: in the case above, 0.2 gives 4 + 0.2 * 11 = 6.2. The early
    // returns leave *abscissa untouched.
    if (abscissa)
        *abscissa = point.x + t * (w + 1.0);
    // Each whole crossing counts 4.
    if (fill == GR_Constants::EvenOdd) {
        // One crossing leaves 4 and two leave 0. The remainder keeps the sign, so -12 leaves -4,
        // which must count as inside too.
        const int remainder = winding % 8;
        return remainder == 4 || remainder == -4;
    }
    // A total that is no multiple of 4 holds an incomplete crossing and does not count as inside.
    return winding != 0 && winding % 4 == 0;
}

bool GR_Contour::IsInside(const GR_BezierPath2d& path, GR_Constants::FillType fill) const
{
    if (path.IsEmpty())
        return false;
    // Only the end points are held against the path's box, since a control point may lie outside
    // it while the curve stays in.
    if (!path.GetControlBox().IsContaining(GetInnerBox()))
        return false;
    bool inside = true;
    ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        // The walk cannot be broken off, so the flag spares the remaining strokes the costly test.
        if (inside && !end.GetStroke()->GetPath().IsInside(path, fill))
            inside = false;
    });
    return inside;
}

bool GR_Contour::IsOutside(const GR_BezierPath2d& path, GR_Constants::FillType fill) const
{
    // An empty path gives false here and in IsInside alike, so false from one does not mean true
    // from the other.
    if (path.IsEmpty())
        return false;
    // Curves stay within the hull of their control points: boxes that do not meet settle the
    // question without a walk.
    if (!path.GetControlBox().IsIntersecting(m_box))
        return true;
    bool outside = true;
    ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        if (outside && !end.GetStroke()->GetPath().IsOutside(path, fill))
            outside = false;
    });
    return outside;
}

bool GR_Contour::IsContaining(const GR_BezierPath2d& path, GR_Constants::FillType fill) const
{
    if (path.IsEmpty())
        return false;
    if (!m_box.IsContaining(path.GetBoundaryBox()))
        return false;
    // One point inside is enough once the walk below finds no crossing, as the path cannot leave
    // without one. Children are not looked at, so a path within a child component counts as
    // contained.
    if (!IsContaining(path.GetBoundaryPoint(0), fill, nullptr))
        return false;
    bool crossed = false;
    std::vector<GR_Segment2d::Intersection> intersections;
    ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        if (crossed)
            return;
        intersections.clear();
        if (end.GetStroke()->GetPath().GetIntersections(path, true, intersections) > 0)
            crossed = true;
    });
    return !crossed;
}

bool GR_Contour::IsOpaque(const CGraphicOps& context) const
{
    const UT_SharedPtr<GR_Color> color = GetInsideColor();
    if (!color)
        return false;
    const CM_BaseColorObj* object = context.GetColor(color->GetColorID());
    if (!object || !object->IsOpaque())
        return false;
    // Each child asks its own inner contours, which ask their children, so one face without an
    // opaque colour at any depth makes the whole contour not opaque.
    for (const GR_Component* child : m_children) {
        if (!child->IsOpaque(context))
            return false;
    }
    return true;
}

bool GR_Contour::GetLineThrough(GR_Segment2d& line, bool& vertical) const
{
    const GR_Box2d inner = GetInnerBox();
    if (inner.IsEmpty())
        return false;
    const double width = Width(inner);
    const double height = Height(inner);
    if (width == 0.0 && height == 0.0)
        return false;
    GR_Point2d start;
    GR_Point2d end;
    if (width > height) {
        vertical = true;
        const double x = (inner.GetMin().x + inner.GetMax().x) / 2.0;
        // The line's ends come from the box of control points, since curves may bulge past the
        // inner box.
        start = GR_Point2d(x, m_box.GetMin().y - 1.0);
        end = GR_Point2d(x, m_box.GetMax().y + 1.0);
    } else {
        vertical = false;
        const double y = (inner.GetMin().y + inner.GetMax().y) / 2.0;
        start = GR_Point2d(m_box.GetMin().x - 1.0, y);
        end = GR_Point2d(m_box.GetMax().x + 1.0, y);
    }
    // Off the 1/1024 grid by half a step, so that the line meets no end point of any stroke.
    start = GR_Grid::Snap(start);
    end = GR_Grid::Snap(end);
    // Only the coordinate that places the line is shifted. An inner box from x 0 to 3 has its
    // middle at 1.5, already on the grid, so the line stands at 1.5 - 1/2048.
    if (vertical) {
        start.x -= GR_Grid::FineStep;
        end.x -= GR_Grid::FineStep;
    } else {
        start.y -= GR_Grid::FineStep;
        end.y -= GR_Grid::FineStep;
    }
    line = GR_Segment2d(start, end, GR_Constants::Closed, GR_Constants::Closed);
    return true;
}

int GR_Contour::GetIntersections(const GR_Segment2d& segment, std::vector<GR_Segment2d::Intersection>& result) const
{
    int count = 0;
    ForEachStrokeEnd(
        [&](const GR_StrokeAccess& end) { count += end.GetStroke()->GetPath().GetIntersections(segment, result); });
    return count;
}
