/*
 * Checks a vector drawing and its layers for consistency and returns a gtest result that describes
 * the first mismatch met. DrawingInvariantsHold walks the layer nodes, passes the layers found
 * there to LayerInvariantsHold and ends with the drawing's path store. Within a layer the order of
 * the checks matters: the strokes are counted first, and the joint rings and the contours must
 * then each account for exactly that many stroke ends. The piece count later looks up joints that
 * the ring check has matched to stroke ends, and the nesting test relies on strokes that do not
 * cross.
 */
#include "DrawingInvariants.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using Failure = ::testing::AssertionResult;
using EndSet = std::set<GR_StrokeAccess, GR_StrokeAccess::StrokeAccessLess>;

// The end must not be null, since its stroke is dereferenced for the serial. Callers holding a
// null end describe the ring's representative or the contour's start instead.
std::string DrawingInvariantsDescribe(const GR_StrokeAccess& end)
{
    const GR_Point2d p = end.GetJointPosition();
    return "stroke #" + std::to_string(end.GetStroke()->GetSerial()) + " end " + std::to_string(end.GetExtremity()) +
           " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// True for whole multiples of 1/1024: 2.5 scales to 2560 and passes, 0.3 scales to about 307.2 and
// fails. NaN fails too, as it never equals itself.
bool IsOnGrid(float v)
{
    const double scaled = static_cast<double>(v) * 1024.0;
    return std::floor(scaled) == scaled;
}

// Adds to endCount rather than setting it, so the caller must start it at zero. The total is
// complete only on success, because a failure returns in the middle of the loop.
Failure CheckStrokes(const GR_Layer& layer, long& endCount)
{
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        if (stroke->GetCurrentLayer() != &layer || stroke->GetDestinationLayer() != &layer)
            return ::testing::AssertionFailure() << "stroke #" << stroke->GetSerial() << " names another layer";
        if (stroke->IsDegenerate())
            return ::testing::AssertionFailure() << "stroke #" << stroke->GetSerial() << " is degenerate";
        if (stroke->GetPathOwner() != layer.GetDrawing())
            return ::testing::AssertionFailure()
                   << "stroke #" << stroke->GetSerial() << " keeps its path in another drawing's store";
        // A stroke has two ends, extremities 0 and 1, so three strokes give 6. Closed strokes
        // count twice as well, with both ends at one joint.
        endCount += 2;
    }
    return ::testing::AssertionSuccess();
}

// Walks the ring of ends around each joint by right turns, starting and stopping at the joint's
// representative. Needs the endCount that CheckStrokes has gathered.
Failure CheckJoints(const GR_Layer& layer, long endCount)
{
    const GR_StrokeAccess::StrokeAccessLessAngle less;
    EndSet seen;
    for (const auto& [position, joint] : layer.GetJoints()) {
        const GR_StrokeAccess representative = joint.GetRepresentative();
        if (representative.IsNull())
            return ::testing::AssertionFailure() << "an empty joint stays in the layer";
        if (representative.GetJointPosition() != position)
            return ::testing::AssertionFailure() << "the joint at (" << position.x << ", " << position.y
                                                 << ") is represented by " << DrawingInvariantsDescribe(representative);
        std::vector<GR_StrokeAccess> ring;
        GR_StrokeAccess end = representative;
        do {
            // Tested before the end is used, as the checks below read its position and stroke.
            if (end.IsNull())
                return ::testing::AssertionFailure()
                       << "the ring of " << DrawingInvariantsDescribe(representative) << " is broken";
            if (static_cast<long>(ring.size()) > endCount)
                return ::testing::AssertionFailure()
                       << "the ring of " << DrawingInvariantsDescribe(representative) << " never closes";
            if (end.GetJointPosition() != position)
                return ::testing::AssertionFailure()
                       << DrawingInvariantsDescribe(end) << " is in the ring of another position";
            if (end.GetStroke()->GetCurrentLayer() != &layer)
                return ::testing::AssertionFailure()
                       << DrawingInvariantsDescribe(end) << " of another layer is in a ring";
            // The set spans all joints of the layer. An end met again therefore fails whether it
            // belongs to an earlier joint's ring or the walk has entered a loop that bypasses the
            // representative.
            if (!seen.insert(end).second)
                return ::testing::AssertionFailure() << DrawingInvariantsDescribe(end) << " is in two rings";
            ring.push_back(end);
            end = end.GetRightTurn();
        } while (end != representative);
        // Only neighbours are compared, not the last end with the first, where the angle order
        // starts over. The representative must therefore be the lowest end of its ring. A ring of
        // one end has nothing to compare.
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            if (!less(ring[i], ring[i + 1]))
                return ::testing::AssertionFailure()
                       << "the ring at (" << position.x << ", " << position.y << ") is out of angle order at "
                       << DrawingInvariantsDescribe(ring[i + 1]);
        }
    }
    // Repeats were refused above, so a smaller number here means that some stroke end was reached
    // from no joint.
    if (static_cast<long>(seen.size()) != endCount)
        return ::testing::AssertionFailure()
               << seen.size() << " stroke ends are in rings, but the layer has " << endCount;
    return ::testing::AssertionSuccess();
}

// Only the first and the last boundary point count as ends; boundaries in the middle of a path do
// not. The path needs at least one boundary for the last index to be valid.
bool IsEndOf(const GR_VectorStroke& stroke, const GR_Point2d& point)
{
    const GR_BezierPath2d& path = stroke.GetPath();
    return point == path.GetBoundaryPoint(0) || point == path.GetBoundaryPoint(path.GetNumBoundaries() - 1);
}

// Strokes may meet only where both of them end. Pairs are taken once, so 4 strokes give 6 tests,
// and the cost grows with the square of the stroke count. A stroke is not tested against itself.
Failure CheckPlanarity(const GR_Layer& layer)
{
    std::vector<const GR_VectorStroke*> strokes(layer.GetStrokes().begin(), layer.GetStrokes().end());
    std::vector<GR_Segment2d::Intersection> meetings;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        for (std::size_t j = i + 1; j < strokes.size(); ++j) {
            // The vector is shared by all pairs, and meetings of an earlier pair must not be
            // judged against these two strokes.
            meetings.clear();
            strokes[i]->GetPath().GetIntersections(strokes[j]->GetPath(), true, meetings);
            for (const GR_Segment2d::Intersection& meeting : meetings) {
                const GR_Point2d& p = meeting.m_first.m_point;
                // Being the end of one stroke is not enough: a stroke that stops in the middle of
                // another fails, because the other would have to be split there.
                if (!IsEndOf(*strokes[i], p) || !IsEndOf(*strokes[j], p))
                    return ::testing::AssertionFailure()
                           << "strokes #" << strokes[i]->GetSerial() << " and #" << strokes[j]->GetSerial()
                           << " cross at (" << p.x << ", " << p.y << ") away from their ends";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Checks the links between contours, components and stroke ends in both directions, since a link
// may be right on one side and missing on the other.
Failure CheckTopology(const GR_Layer& layer, long endCount)
{
    const std::vector<GR_Component*>& components = layer.GetComponents();
    const std::vector<GR_Contour*>& contours = layer.GetContours();
    // The sets serve twice: a set smaller than its list reveals a duplicate, and later lookups
    // tell whether a linked contour or component belongs to this layer.
    std::set<const GR_Contour*> listedContours(contours.begin(), contours.end());
    std::set<const GR_Component*> listedComponents(components.begin(), components.end());
    if (listedContours.size() != contours.size() || listedComponents.size() != components.size())
        return ::testing::AssertionFailure() << "a contour or component is listed twice";

    EndSet walked;
    for (const GR_Contour* contour : contours) {
        const GR_StrokeAccess start = contour->GetStartAccess();
        if (start.IsNull())
            return ::testing::AssertionFailure() << "a contour has no start";
        GR_StrokeAccess end = start;
        long steps = 0;
        do {
            // A contour can't have more steps than the layer has ends. With two strokes the limit
            // is 4, and a fifth step fails. The null test comes first, so a broken link is not
            // followed.
            if (end.IsNull() || ++steps > endCount)
                return ::testing::AssertionFailure()
                       << "the contour from " << DrawingInvariantsDescribe(start) << " does not close";
            if (!walked.insert(end).second)
                return ::testing::AssertionFailure() << DrawingInvariantsDescribe(end) << " lies on two contours";
            end = end.GetNextOnContour();
        } while (end != start);
        const GR_Component* component = contour->GetComponent();
        // Membership is tested before the component is used below, so a pointer that the layer
        // doesn't list is compared but not followed.
        if (!component || listedComponents.count(component) == 0)
            return ::testing::AssertionFailure()
                   << "the contour from " << DrawingInvariantsDescribe(start) << " has no component";
        const auto& inner = component->GetInnerContours();
        const bool isOutline = component->GetOutlineContour() == contour;
        const bool isInner = std::count(inner.begin(), inner.end(), contour) == 1;
        // Equal flags mean either both roles or neither. An inner contour listed twice has a count
        // of 2, which leaves isInner false, so it fails here as well.
        if (isOutline == isInner)
            return ::testing::AssertionFailure() << "the contour from " << DrawingInvariantsDescribe(start)
                                                 << " is not exactly one of its component's contours";
        for (const GR_Component* child : contour->GetChildren()) {
            // Only inner contours may have children, so a child under an outline fails even if its
            // parent link is right.
            if (child->GetParentContour() != contour || isOutline || child == component)
                return ::testing::AssertionFailure()
                       << "the children of the contour from " << DrawingInvariantsDescribe(start)
                       << " disagree with their parent links";
        }
    }
    // Ends were inserted without repeats, so equal numbers mean that the contours use up the ends,
    // each on one contour.
    if (static_cast<long>(walked.size()) != endCount)
        return ::testing::AssertionFailure()
               << walked.size() << " stroke ends lie on contours, but the layer has " << endCount;

    const std::vector<GR_Component*>& topLevel = layer.GetTopLevelComponents();
    for (const GR_Component* component : components) {
        if (!component->GetOutlineContour())
            return ::testing::AssertionFailure() << "a component has no outline";
        if (listedContours.count(component->GetOutlineContour()) == 0)
            return ::testing::AssertionFailure() << "a component's outline is not in the contour list";
        for (const GR_Contour* contour : component->GetInnerContours()) {
            if (listedContours.count(contour) == 0 || contour->GetComponent() != component)
                return ::testing::AssertionFailure() << "a component's inner contour is not listed as its own";
        }
        const GR_Contour* parent = component->GetParentContour();
        const bool isTopLevel = std::count(topLevel.begin(), topLevel.end(), component) == 1;
        if (parent) {
            const auto& siblings = parent->GetChildren();
            // The reverse of the children test above: here the component names a parent, and that
            // parent must list it exactly once.
            if (isTopLevel || std::count(siblings.begin(), siblings.end(), component) != 1 ||
                listedContours.count(parent) == 0)
                return ::testing::AssertionFailure() << "a nested component is missing from its parent's children";
        } else if (!isTopLevel) {
            return ::testing::AssertionFailure() << "a component without parent is not at the top level";
        }
    }
    return ::testing::AssertionSuccess();
}

// The connected pieces of the layer's graph, counted apart from the topology: strokes joined through their joints.
std::size_t CountConnectedPieces(const GR_Layer& layer)
{
    // A union-find forest over joint positions. A position that maps to itself is the root of its
    // piece.
    std::map<GR_Point2d, GR_Point2d, GR_Point2d::PointLessXY> parent;
    auto find = [&parent](GR_Point2d p) {
        // Climbs to the root without shortening the chain. at() throws for an unknown position, so
        // each stroke end must lie exactly at a joint's key, which CheckJoints establishes
        // beforehand.
        while (!(parent.at(p) == p))
            p = parent.at(p);
        return p;
    };
    for (const auto& [position, joint] : layer.GetJoints())
        parent.emplace(position, position);
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        const GR_Point2d a = find(GR_StrokeAccess(const_cast<GR_VectorStroke*>(stroke), 0).GetJointPosition());
        const GR_Point2d b = find(GR_StrokeAccess(const_cast<GR_VectorStroke*>(stroke), 1).GetJointPosition());
        // Equal roots mean the stroke closes a loop. In a triangle ABC, A-B and B-C merge the
        // three joints under C, and C-A then finds C on both sides, leaving one piece.
        if (!(a == b))
            parent[a] = b;
    }
    std::size_t pieces = 0;
    for (const auto& [position, up] : parent)
        pieces += position == up ? 1 : 0;
    return pieces;
}

Failure CheckCounts(const GR_Layer& layer)
{
    // Euler's formula for a planar graph: a connected piece of v joints and e strokes has e - v + 1 inner faces,
    // and one contour more for its outline.
    const std::size_t pieces = CountConnectedPieces(layer);
    if (layer.GetComponents().size() != pieces)
        return ::testing::AssertionFailure() << "the layer has " << pieces << " connected pieces but "
                                             << layer.GetComponents().size() << " components";
    // Summed over the pieces this is e - v + 2 per piece. A triangle gives 3 - 3 + 2 = 2 contours,
    // a single open stroke 1 - 2 + 2 = 1. The casts keep the difference signed where joints
    // outnumber strokes.
    const long expected = static_cast<long>(layer.GetStrokeCount()) - static_cast<long>(layer.GetJoints().size()) +
                          2 * static_cast<long>(pieces);
    if (static_cast<long>(layer.GetContours().size()) != expected)
        return ::testing::AssertionFailure() << "the layer has " << layer.GetContours().size()
                                             << " contours where Euler's formula asks for " << expected;
    return ::testing::AssertionSuccess();
}

// One point stands for a whole component, because CheckPlanarity has ruled out strokes that cross
// a contour and leave a component partly inside.
Failure CheckNesting(const GR_Layer& layer)
{
    // A component lies in its parent contour, and a top-level one in no face of any other component.
    for (const GR_Component* component : layer.GetComponents()) {
        GR_Point2d point;
        if (!component->GetPointOnComponent(point))
            return ::testing::AssertionFailure() << "a component has no point";
        const GR_Contour* parent = component->GetParentContour();
        if (parent) {
            if (!parent->IsContaining(point, GR_Constants::NonZeroWinding))
                return ::testing::AssertionFailure() << "a component lies outside its parent contour";
            continue;
        }
        for (const GR_Contour* contour : layer.GetContours()) {
            // The component's own contours are left out, since the point lies on the component
            // itself. Outlines are left out because only inner contours bound faces.
            if (contour->GetComponent() != component && !contour->IsOutlineContour() &&
                contour->IsContaining(point, GR_Constants::NonZeroWinding))
                return ::testing::AssertionFailure() << "a top-level component lies inside another component's face";
        }
    }
    return ::testing::AssertionSuccess();
}

Failure CheckPathStore(const GR_VectorDrawingObj& drawing)
{
    for (const auto& [path, strokes] : drawing.GetPathStore()) {
        if (strokes.empty())
            return ::testing::AssertionFailure() << "the path store keeps a path no stroke uses";
        for (const GR_VectorStroke* stroke : strokes) {
            // Compares addresses, not shapes: a stroke with an equal path held in another object
            // fails.
            if (stroke->GetPathOwner() != &drawing || &stroke->GetPath() != &path)
                return ::testing::AssertionFailure()
                       << "stroke #" << stroke->GetSerial() << " is listed under a path it does not use";
        }
        for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
            const GR_BezierPath2d::Point& point = path.GetStoredPoint(i);
            if (!IsOnGrid(point.x) || !IsOnGrid(point.y))
                return ::testing::AssertionFailure() << "a stored path point lies off the 1/1024 grid";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult LayerInvariantsHold(const GR_Layer& layer)
{
    // Must be zero here, as CheckStrokes adds to it and the joint and contour checks compare
    // against it.
    long endCount = 0;
    if (Failure result = CheckStrokes(layer, endCount); !result)
        return result;
    if (Failure result = CheckJoints(layer, endCount); !result)
        return result;
    if (Failure result = CheckPlanarity(layer); !result)
        return result;
    if (Failure result = CheckTopology(layer, endCount); !result)
        return result;
    if (Failure result = CheckCounts(layer); !result)
        return result;
    return CheckNesting(layer);
}

::testing::AssertionResult DrawingInvariantsHold(const GR_VectorDrawingObj& drawing)
{
    for (const UT_Node* root : {drawing.GetRootnode(), drawing.GetTextRootnode()}) {
        // A missing root is fine; one that exists must have a child.
        if (root && !root->GetFirstChild())
            return ::testing::AssertionFailure() << "a tree keeps a root without children";
    }
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        // Nodes without a layer are passed over, not treated as failures.
        if (!layer)
            continue;
        if (layer->GetLayerNode() != node || layer->GetDrawing() != &drawing)
            return ::testing::AssertionFailure() << "a layer and its node do not point at each other";
        // Looks from stroke to store entry. CheckPathStore looks from entry to stroke, and only
        // both together show that the two agree.
        for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
            const auto entry = drawing.GetPathStore().find(&stroke->GetPath());
            if (entry == drawing.GetPathStore().end() || entry->second.count(const_cast<GR_VectorStroke*>(stroke)) == 0)
                return ::testing::AssertionFailure()
                       << "stroke #" << stroke->GetSerial() << " is missing from the path store";
        }
        // Streaming into the failed result appends the layer's serial to its message, which by
        // itself doesn't say which layer failed.
        if (Failure result = LayerInvariantsHold(*layer); !result)
            return result << " (layer " << layer->GetSerial() << ")";
    }
    return CheckPathStore(drawing);
}
