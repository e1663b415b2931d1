/*
 * Gathers the contours of one connected piece of a layer, picks the one that is its outer
 * boundary, and answers containment and opacity questions from the result. Contours arrive through
 * InsertContour, at first all as inner contours, while the two boxes grow. FindOutlineContour then
 * moves one out of that list, using the finished boxes through GetLineThrough. Before that step
 * GetPointOnComponent falls back on the first inner contour, and IsOpaque asks the later outline
 * as well.
 */
#include "graphics/drawing/GR_Component.h"

#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>

GR_Component::GR_Component() : m_serial(GR_CreationSerial::Next()) {}

GR_Component::~GR_Component() = default;

void GR_Component::InsertContour(GR_Contour* contour)
{
    if (contour != m_outline) {
        // Most components are a closed stroke, two contours: one block for both, not one for each in turn.
        if (m_innerContours.empty())
            m_innerContours.reserve(2);
        m_innerContours.push_back(contour);
    }
    // The boxes only grow, and they must be complete before FindOutlineContour runs, which draws
    // its line from them.
    m_box.Add(contour->GetBox());
    m_innerBox.Add(contour->GetInnerBox());
}

// Run it once, after the last InsertContour: a second run would choose among the contours left and
// drop the first outline from both places.
void GR_Component::FindOutlineContour(GR_StrokeTable<bool>& seen, const GR_Contour::KeptStrokeBoxes* kept)
{
    if (m_innerContours.empty())
        return;
    GR_Contour* chosen = nullptr;
    GR_Segment2d line;
    bool vertical = false;
    if (m_innerContours.size() == 1) {
        chosen = m_innerContours.front();
    } else if (GetLineThrough(line, vertical)) {
        // The crossing lowest along the line lies on the outer boundary. The stroke end there whose contour lies on
        // the outer side (towards lower coordinates along the line) belongs to the outline.
        GR_Box2d lineBox;
        lineBox.AddClosed(line.m_start);
        lineBox.AddClosed(line.m_end);
        // Starts at the far end of the line, beyond any crossing. With a box from y 0 to 10,
        // best.y is 11, so the first crossing found replaces it.
        GR_Point2d best(m_box.GetMax().x + 1.0, m_box.GetMax().y + 1.0);
        GR_StrokeAccess candidate;
        seen.Clear();
        const GR_Vector2d lineDirection = line.GetDirection();
        std::vector<GR_Segment2d::Intersection> crossings;
        for (const GR_Contour* contour : m_innerContours) {
            contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
                GR_VectorStroke* stroke = end.GetStroke();
                // A stroke can come up twice, once for each end; its path needs crossing with the
                // line only once.
                if (!seen.TryEmplace(stroke).second)
                    return;
                const GR_Contour::StrokeBoxes* keptBoxes = kept ? kept->Find(stroke) : nullptr;
                const GR_Box2d box = keptBoxes ? keptBoxes->m_controlBox : stroke->GetControlBox();
                if (!box.IsIntersecting(lineBox))
                    return;
                // A stroke whose box begins beyond the best crossing cannot hold a lower one.
                if (vertical ? box.GetMin().y > best.y : box.GetMin().x > best.x)
                    return;
                crossings.clear();
                stroke->GetPath().GetIntersections(line, crossings);
                for (const GR_Segment2d::Intersection& crossing : crossings) {
                    const GR_Point2d& p = crossing.m_first.m_point;
                    if (vertical ? !(p.y < best.y) : !(p.x < best.x))
                        continue;
                    best = p;
                    const GR_Vector2d direction = crossing.m_first.m_backward != GR_Vector2d()
                                                      ? -crossing.m_first.m_backward
                                                      : crossing.m_first.m_forward;
                    // With the line running towards higher y and the stroke towards higher x, the
                    // product is negative and extremity 1 is taken: the walk arriving there has
                    // the side of lower y on its right hand.
                    const double cross = Cross(lineDirection, direction);
                    candidate = GR_StrokeAccess(stroke, cross < 0.0 ? 1 : 0);
                    const GR_StrokeAccess::StrokeAccessLessColinearAngle colinear;
                    while (colinear(candidate, candidate.GetRightTurn()))
                        candidate = candidate.GetRightTurn();
                }
            });
        }
        // The contour that walks through the final candidate, wherever the scan met it.
        if (!candidate.IsNull()) {
            // A second pass is needed because the scan skips a stroke's second end: it may have
            // met the stroke through a face on one side while the candidate end belongs to the
            // contour on the other.
            for (GR_Contour* contour : m_innerContours) {
                bool passes = false;
                contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) { passes = passes || end == candidate; });
                if (passes) {
                    chosen = contour;
                    break;
                }
            }
        }
    }
    // Without a usable line or a crossing, the contour inserted first becomes the outline.
    if (!chosen)
        chosen = m_innerContours.front();
    m_outline = chosen;
    // The chosen contour comes from this list, so the search finds it; erasing keeps the others in
    // creation order.
    m_innerContours.erase(std::find(m_innerContours.begin(), m_innerContours.end(), chosen));
}

bool GR_Component::GetPointOnComponent(GR_Point2d& point) const
{
    const GR_Contour* contour = m_outline ? m_outline : (m_innerContours.empty() ? nullptr : m_innerContours.front());
    if (!contour || contour->GetStartAccess().IsNull())
        return false;
    const GR_BezierPath2d& path = contour->GetStartAccess().GetStroke()->GetPath();
    if (path.GetNumBoundaries() == 0)
        return false;
    point = path.GetBoundaryPoint(0);
    return true;
}

void GR_Component::GetComponentStrokes(GR_StrokeSet& strokes) const
{
    if (m_outline)
        m_outline->GetContourStrokes(strokes);
    for (const GR_Contour* contour : m_innerContours)
        contour->GetContourStrokes(strokes);
}

bool GR_Component::IsInside(const GR_Contour& contour) const
{
    // End points are compared, as control points may stick out where the curve does not. A
    // quadratic curve from (0,0) to (10,0) with control point (5,20) rises only to y 10, so a
    // contour box ending at y 12 must not turn it away.
    if (!contour.GetBox().IsContaining(m_innerBox))
        return false;
    GR_Point2d point;
    return GetPointOnComponent(point) && contour.IsContaining(point, GR_Constants::NonZeroWinding, nullptr);
}

bool GR_Component::IsOpaque(const CGraphicOps& context) const
{
    // The outline is left out: its walk has the surroundings on its right hand, not a face of this
    // component.
    return std::all_of(m_innerContours.begin(), m_innerContours.end(),
                       [&context](const GR_Contour* contour) { return contour->IsOpaque(context); });
}

bool GR_Component::GetLineThrough(GR_Segment2d& line, bool& vertical) const
{
    if (m_innerBox.IsEmpty())
        return false;
    const double h = GR_Grid::FineStep;
    const GR_Point2d& innerMin = m_innerBox.GetMin();
    const double dx = m_innerBox.GetMax().x - innerMin.x;
    const double dy = m_innerBox.GetMax().y - innerMin.y;
    const GR_Point2d& boxMin = m_box.GetMin();
    const GR_Point2d& boxMax = m_box.GetMax();
    if (dx != 0.0 || dy != 0.0) {
        // An inner box 4 wide and 1 tall gives a vertical line at its left side plus 1/2048. End
        // points lie on the 1/1024 grid, so some lie on either side of that line, and a connected
        // component must cross it. Equal extents give a horizontal line.
        vertical = dx > dy;
        if (vertical) {
            const double x = innerMin.x + h;
            line = GR_Segment2d(GR_Point2d(x, boxMin.y - 1.0), GR_Point2d(x, boxMax.y + 1.0), GR_Constants::Closed,
                                GR_Constants::Closed);
        } else {
            const double y = innerMin.y + h;
            line = GR_Segment2d(GR_Point2d(boxMin.x - 1.0, y), GR_Point2d(boxMax.x + 1.0, y), GR_Constants::Closed,
                                GR_Constants::Closed);
        }
        return true;
    }
    // Every end point coincides (closed loops through one point): go by the control box instead, towards its middle.
    const double w = boxMax.x - boxMin.x;
    const double ht = boxMax.y - boxMin.y;
    if (w == 0.0 && ht == 0.0)
        return false;
    vertical = ht < w;
    if (vertical) {
        // Steps towards the roomier side. With a box from x 0 to 10 and the common point at 8, 8
        // is more than 2, so the line stands just left of 8; at 3 it stands just right.
        const double x = innerMin.x - boxMin.x > boxMax.x - innerMin.x ? innerMin.x - h : innerMin.x + h;
        line = GR_Segment2d(GR_Point2d(x, boxMin.y - 1.0), GR_Point2d(x, boxMax.y + 1.0), GR_Constants::Closed,
                            GR_Constants::Closed);
    } else {
        const double y = innerMin.y - boxMin.y > boxMax.y - innerMin.y ? innerMin.y - h : innerMin.y + h;
        line = GR_Segment2d(GR_Point2d(boxMin.x - 1.0, y), GR_Point2d(boxMax.x + 1.0, y), GR_Constants::Closed,
                            GR_Constants::Closed);
    }
    return true;
}
