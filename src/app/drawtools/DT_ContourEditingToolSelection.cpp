// The contour editor's selection: selected components, their anchors with the curve ends that meet there, which
// anchors are selected and which handles show, picking, and the record of the selection by anchor position.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "app/drawtools/DT_VectorToolContext.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"

#include <cstdint>
#include <limits>

namespace {

// Picking reaches this many pixels around the pointer.
constexpr float kPickRadiusPixels = 7.0f;
// Half the side of the square that finds the strokes through an anchor: half a grid step, so it holds exactly one
// point of the 1/1024 grid.
constexpr double kAnchorSquareHalfSide = 1.0 / 2048.0;

// A null layer counts as serial 0, so the orders below can compare a pair without a layer instead
// of dereferencing it.
uint64_t SerialOf(GR_Layer const* layer)
{
    return layer ? layer->GetSerial() : 0;
}

// The same rule for components: a null component ranks as serial 0.
uint64_t SerialOf(GR_Component const* component)
{
    return component ? component->GetSerial() : 0;
}

// Left squared because picking only compares distances: the callers test it against a squared
// radius, which needs no root.
double SquaredDistance(GR_Point2d const& a, GR_Point2d const& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The first corner is appended again at the end to close the outline. For p = (10, 20) the corners
// lie at 10 ± 1/2048 and 20 ± 1/2048, so the neighbouring grid points, 1/1024 away, fall outside.
GR_BezierPath2d SquareAround(GR_Point2d const& p)
{
    const double h = kAnchorSquareHalfSide;
    GR_BezierPath2d square;
    square.Append(GR_Point2d(p.x + h, p.y + h), true);
    square.Append(GR_Point2d(p.x - h, p.y + h), true);
    square.Append(GR_Point2d(p.x - h, p.y - h), true);
    square.Append(GR_Point2d(p.x + h, p.y - h), true);
    square.Append(GR_Point2d(p.x + h, p.y + h), true);
    return square;
}

} // namespace

// --- Orders --------------------------------------------------------------------------------------------------------

bool DT_ContourEditingTool::LayerStrokeLess::operator()(std::pair<GR_Layer*, GR_VectorStroke*> const& a,
                                                        std::pair<GR_Layer*, GR_VectorStroke*> const& b) const
{
    // The layer decides first, and strokes are compared only when the layer serials are equal, so
    // strokes of one layer stay together in the walk.
    if (SerialOf(a.first) != SerialOf(b.first))
        return SerialOf(a.first) < SerialOf(b.first);
    return GR_StrokeSerialLess()(a.second, b.second);
}

bool DT_ContourEditingTool::SelectedComponentCanvasObj::operator<(SelectedComponentCanvasObj const& other) const
{
    // Creation serials rather than addresses, so that the components are walked in the same order in every run.
    if (SerialOf(m_layer) != SerialOf(other.m_layer))
        return SerialOf(m_layer) < SerialOf(other.m_layer);
    // Addresses only break a tie of serials, for example null against an object of serial 0.
    // Without this step two different layers could count as the same key in the set.
    if (m_layer != other.m_layer)
        return m_layer < other.m_layer;
    if (SerialOf(m_component) != SerialOf(other.m_component))
        return SerialOf(m_component) < SerialOf(other.m_component);
    return m_component < other.m_component;
}

// --- Anchors ---------------------------------------------------------------------------------------------------------

DT_ContourEditingTool::AnchorPointsCanvasObj::AnchorPointsCanvasObj(AnchorPointsCanvasObj const& other)
    : CCanvasObj(other), m_entries(other.m_entries), m_selected(other.m_selected)
{
}

// Read from the curve itself, so this is the unmoved place of the anchor even while SetPosition
// holds a dragged one. Without entries there is no curve to ask, and the result is a default
// point.
GR_Point2d DT_ContourEditingTool::AnchorPointsCanvasObj::GetPoint() const
{
    return m_entries.empty() ? GR_Point2d() : m_entries.begin()->first.GetJointPosition();
}

// Compares the unmoved points, so a drag preview does not change the order.
bool DT_ContourEditingTool::AnchorPointsCanvasObj::operator<(AnchorPointsCanvasObj const& other) const
{
    return GR_Point2d::PointLessXY()(GetPoint(), other.GetPoint());
}

// Reads the curve and not the handle kept in the entry, so a preview that transforms this value
// starts from the same place at each movement. For a straight curve from (0, 0) to (10, 0), the
// end at (0, 0) gives (10, 0).
GR_Point2d DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoint(GR_BezierAccess const& access)
{
    // A straight curve has no handle of its own: its direction is its far end.
    if (access.GetDegree() == 1)
        return access.GetOtherExtremity().GetJointPosition();
    return access.GetControlPoint();
}

std::pair<GR_Vector2d, GR_Point2d>
DT_ContourEditingTool::AnchorPointsCanvasObj::GetOrderedControlPoint(GR_BezierAccess const& access)
{
    const GR_Point2d anchor = access.GetJointPosition();
    GR_Vector2d direction = access.GetControlPoint() - anchor;
    // A handle lying on its anchor gives the zero vector, which has no angle to sort by, so the
    // direction to the far end stands in. With anchor and handle at (5, 5) and the far end at (15,
    // 5), the direction becomes (10, 0).
    if (direction == GR_Vector2d())
        direction = access.GetOtherExtremity().GetJointPosition() - anchor;
    return {direction, anchor};
}

// Only the direction takes part; the joint carried in the pair is ignored. Curve ends whose
// directions rank as equal therefore fall into one group.
bool DT_ContourEditingTool::AnchorPointsCanvasObj::ControlPointOrdering::operator()(
    std::pair<GR_Vector2d, GR_Point2d> const& a, std::pair<GR_Vector2d, GR_Point2d> const& b) const
{
    return GR_Vector2d::VectorLessSignedAngle()(a.first, b.first);
}

// Groups by the direction in the stroke's own geometry, not by the handles as dragged, so the
// grouping stays the same during a drag. SpreadPulledOutHandles gives each group one place on a
// circle: three groups end up 120 degrees apart.
void DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoints(DirectionGroups& groups) const
{
    groups.clear();
    for (auto const& [access, entry] : m_entries)
        groups[GetOrderedControlPoint(access)].push_back(access);
}

// Groups by where the handles are now, so handles that coincide are found under one key and move
// together. The groups hold iterators into m_entries, through which the caller writes new handle
// positions; they must not be used after their entries are erased.
void DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoints(ControlPointGroups& groups)
{
    groups.clear();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        groups[it->second.second].push_back(it);
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::BuildListOfControlPointToDraw(
    std::vector<std::pair<unsigned, GR_Point2d>>& points) const
{
    points.clear();
    unsigned index = 0;
    for (auto const& [access, entry] : m_entries) {
        if (entry.first)
            points.emplace_back(index, GetControlPoint(access));
        // Hidden handles are counted too, so the index names the entry and not the place in the
        // output. If the first of three entries is hidden, the list carries indices 1 and 2.
        ++index;
    }
}

// --- The drawing -----------------------------------------------------------------------------------------------------

GR_DrawingAccess* DT_ContourEditingTool::VectorDrawingAccess() const
{
    // The cast is made on a pointer so that another kind of context gives null rather than an
    // exception.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!vector)
        return nullptr;
    GR_DrawingAccess& access = vector->GetCurrentDrawingAccess();
    // A result that is not null promises a current drawing, which SelectAll relies on when it
    // dereferences it.
    return access.GetCurrentDrawing() ? &access : nullptr;
}

GR_StrokeSet DT_ContourEditingTool::StrokesSharingPath(GR_VectorStroke const* stroke)
{
    GR_StrokeSet sharing;
    if (!stroke)
        return sharing;
    if (GR_VectorDrawingObj const* owner = stroke->GetPathOwner()) {
        const auto entry = owner->GetPathStore().find(&stroke->GetPath());
        if (entry != owner->GetPathStore().end())
            sharing = entry->second;
    }
    // The stroke itself is added in every case, so a stroke without an owner or without a store
    // entry still yields a set of one. Only a null stroke gives an empty set.
    sharing.insert(const_cast<GR_VectorStroke*>(stroke));
    return sharing;
}

// The component must not be null. Inner contours come first and the outline, if there is one,
// last.
std::vector<GR_Contour const*> DT_ContourEditingTool::ContoursOf(GR_Component const* component)
{
    std::vector<GR_Contour const*> contours(component->GetInnerContours().begin(), component->GetInnerContours().end());
    if (component->GetOutlineContour())
        contours.push_back(component->GetOutlineContour());
    return contours;
}

// --- Components ------------------------------------------------------------------------------------------------------

void DT_ContourEditingTool::BuildListOfAnchorPointsForComponent(AnchorMap& anchors, GR_Component const* component) const
{
    if (!component)
        return;
    for (GR_Contour const* contour : ContoursOf(component)) {
        if (contour->GetStartAccess().IsNull())
            continue;
        const GR_BezierAccess start(contour->GetStartAccess());
        GR_BezierAccess access = start;
        do {
            const GR_Point2d joint = access.GetJointPosition();
            AnchorPointsCanvasObj& anchor = anchors[joint];
            // Assigning, rather than inserting, resets an end that is already there to a hidden
            // handle at the curve's own control point. Ends from several contours that meet at one
            // position gather in the same anchor.
            anchor.GetEntries()[access] = {false, access.GetControlPoint()};
            anchor.SetPosition(joint);
            // The right turn picks the next curve end at this joint, and its other extremity is
            // the joint to visit next. The walk stops back at the start, or when a turn leads to
            // no stroke.
            access = access.GetRightTurn().GetOtherExtremity();
        } while (access != start && access.GetStroke());
    }
}

// Adding without replace leaves a component that is already selected untouched, so its anchors
// keep their flags and handles. With replace, this component becomes the only one selected.
void DT_ContourEditingTool::AddSelectedComponent(GR_Layer* layer, GR_Component* component, bool replace)
{
    const SelectedComponentCanvasObj selected(layer, component);
    const bool already = m_selectedComponents.count(selected) > 0;
    if (replace) {
        if (already) {
            // The anchors the component had keep their flags, handles and moved positions.
            AnchorMap rebuilt;
            BuildListOfAnchorPointsForComponent(rebuilt, component);
            for (auto& [position, anchor] : rebuilt) {
                const auto kept = m_anchors.find(position);
                if (kept != m_anchors.end())
                    anchor = kept->second;
            }
            // Only positions of this component were built into the new map, so the swap also drops
            // anchors found only on other components.
            m_anchors.swap(rebuilt);
        } else {
            m_anchors.clear();
            BuildListOfAnchorPointsForComponent(m_anchors, component);
        }
        m_selectedComponents.clear();
        m_selectedComponents.insert(selected);
        return;
    }
    m_selectedComponents.insert(selected);
    // Building again for a selected component would hide its handles and put moved anchors back on
    // their joints.
    if (!already)
        BuildListOfAnchorPointsForComponent(m_anchors, component);
}

void DT_ContourEditingTool::RemoveSelectedComponent(GR_Layer* layer, GR_Component* component)
{
    m_selectedComponents.erase(SelectedComponentCanvasObj(layer, component));
    AnchorMap removed;
    // An anchor does not record which component it came from, so the positions to erase are found
    // by walking the contours into a scratch map. The contours must therefore still have the
    // joints they had when the component was added.
    BuildListOfAnchorPointsForComponent(removed, component);
    for (auto const& [position, anchor] : removed)
        m_anchors.erase(position);
}

bool DT_ContourEditingTool::ComponentIsSelected(GR_Layer* layer, GR_Component* component) const
{
    return m_selectedComponents.count(SelectedComponentCanvasObj(layer, component)) > 0;
}

// Works in two stages: first the components of the strokes join the selection, then the anchors
// inside the path are flagged. The second stage looks at the whole map, so anchors of components
// selected earlier can be flagged as well.
void DT_ContourEditingTool::SelectComponentFromStrokes(GR_StrokeSet const& strokes, GR_BezierPath2d const& path)
{
    for (GR_VectorStroke* stroke : strokes) {
        // Finding a component walks the whole layer; a stroke that already has anchors is selected already.
        if (!stroke || HasAnchorsOf(stroke))
            continue;
        GR_Layer* layer = stroke->GetCurrentLayer();
        GR_Component* component = layer ? layer->FindComponent(stroke) : nullptr;
        if (component)
            AddSelectedComponent(layer, component, false);
    }
    // Only the anchors within the path's box can lie inside it; the map is ordered by x.
    const GR_Box2d box = path.GetControlBox();
    if (box.IsEmpty())
        return;
    // Minus infinity as y makes the search land on the first anchor at or right of the box's left
    // edge, whatever its y.
    const auto first = m_anchors.lower_bound(GR_Point2d(box.GetMin().x, -std::numeric_limits<double>::infinity()));
    for (auto it = first; it != m_anchors.end() && it->first.x <= box.GetMax().x; ++it) {
        if (it->first.y < box.GetMin().y || it->first.y > box.GetMax().y)
            continue;
        // The box is only a cheap first test; an anchor in a corner of the box can still lie
        // outside the path.
        if (!path.IsContaining(it->second.GetPoint(), GR_Constants::NonZeroWinding))
            continue;
        // SetSelectionStatusOfAnchor changes the flag and the handles but not this set, so the two
        // are updated side by side.
        m_selectedAnchors.insert(it->first);
        SetSelectionStatusOfAnchor(it, true);
    }
}

// Looks up just the first point of the path, by exact position. The stroke must not be null.
bool DT_ContourEditingTool::HasAnchorsOf(GR_VectorStroke const* stroke) const
{
    const auto anchor = m_anchors.find(stroke->GetPath().GetPoint(0));
    if (anchor == m_anchors.end())
        return false;
    // An anchor at that position is not proof enough, since another stroke may have a joint there;
    // one of its ends must belong to this stroke.
    for (auto const& [access, entry] : anchor->second.GetEntries()) {
        if (access.GetStroke() == stroke)
            return true;
    }
    return false;
}

// Returns true as soon as a stroke crosses the small square, even if no component was found for it
// or no anchor lies inside. A stroke met between its joints selects its component but no anchor.
bool DT_ContourEditingTool::SelectComponentsThrough(GR_Point2d const& point)
{
    GR_DrawingAccess* access = VectorDrawingAccess();
    if (!access)
        return false;
    const GR_BezierPath2d square = SquareAround(point);
    GR_StrokeSet strokes;
    access->GetIntersectingVectorStroke(square, strokes, false);
    if (strokes.empty())
        return false;
    SelectComponentFromStrokes(strokes, square);
    return true;
}

void DT_ContourEditingTool::SelectAllComponentsContainingThisPoint(GR_Point2d const& point)
{
    // A point that meets no stroke clears the whole selection, as does a context without a vector
    // drawing.
    if (!SelectComponentsThrough(point))
        FlushSelection(true, true, true, true);
}

// --- Anchor flags and handles ----------------------------------------------------------------------------------------

void DT_ContourEditingTool::SetSelectionStatusOfAnchor(AnchorMap::iterator anchor, bool selected)
{
    AnchorPointsCanvasObj& object = anchor->second;
    // An unchanged flag ends the call before any curve is followed. DeselectAll makes use of this.
    if (object.IsSelected() == selected)
        return;
    object.SetSelected(selected);
    for (auto& [access, entry] : object.GetEntries()) {
        // The anchor returns to the joint of its curve, which drops a position set by a drag
        // preview.
        object.SetPosition(access.GetJointPosition());
        entry.first = selected;
        // The neighbours show (or hide) the handles that face this anchor.
        GR_BezierAccess around = access;
        do {
            const auto far = m_anchors.find(around.GetOtherExtremity().GetJointPosition());
            // The far joint has no anchor here when it belongs to a component that is not
            // selected.
            if (far != m_anchors.end()) {
                for (auto& [farAccess, farEntry] : far->second.GetEntries()) {
                    // Only the neighbour's end of this very curve changes; its handles on other
                    // curves stay as they are.
                    if (farAccess.IsSameBezier(around))
                        farEntry.first = selected;
                }
            }
            around = around.GetRightTurn();
        } while (around != access && around.GetStroke());
    }
}

// Takes the flags off but keeps the anchors, so the components remain selected and their anchors
// can still be picked.
void DT_ContourEditingTool::ClearSelection()
{
    m_pendingInsertion = {nullptr, 0.0};
    for (auto it = m_anchors.begin(); it != m_anchors.end(); ++it)
        SetSelectionStatusOfAnchor(it, false);
    m_selectedAnchors.clear();
}

void DT_ContourEditingTool::DeselectAll()
{
    // With the flags already off, ClearSelection returns early for each anchor and follows no
    // curve accesses. The handles need no hiding, because FlushSelection then empties the map.
    for (auto& [position, anchor] : m_anchors)
        anchor.SetSelected(false);
    FlushSelection(true, true, true, true);
}

void DT_ContourEditingTool::FlushSelection(bool components, bool anchors, bool pickedHandle, bool pickedAnchor)
{
    if (anchors) {
        // Runs before the map is emptied because it walks the anchors; it also clears
        // m_selectedAnchors and the pending insertion.
        ClearSelection();
        m_anchors.clear();
    }
    if (components)
        m_selectedComponents.clear();
    if (pickedHandle) {
        m_pickedHandle.reset();
        m_handlesPulledOut = false;
    }
    if (pickedAnchor)
        m_pickedAnchor.reset();
    // Reset whichever parts were asked for.
    m_movingComponents = false;
}

bool DT_ContourEditingTool::SelectAll()
{
    RevalidateSelection();
    GR_DrawingAccess* access = VectorDrawingAccess();
    if (!access)
        return false;
    for (GR_LayerNode* node = access->GetCurrentDrawing()->GetBottomLayerNode(); node;
         node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        layer->UpdateTopology();
        for (GR_Component* component : layer->GetComponents())
            AddSelectedComponent(layer, component, false);
    }
    // False also when the drawing has layers but no component gave an anchor.
    if (m_anchors.empty())
        return false;
    // The flags are set after the components of every layer are in the map, so that each anchor
    // finds its selected neighbours and shows their facing handles.
    for (auto it = m_anchors.begin(); it != m_anchors.end(); ++it) {
        m_selectedAnchors.insert(it->first);
        SetSelectionStatusOfAnchor(it, true);
    }
    return true;
}

// Goes by the flag on each anchor, not by m_selectedAnchors, and returns unmoved positions.
void DT_ContourEditingTool::BuildListOfSelectedAnchors(PointSet& points) const
{
    points.clear();
    for (auto const& [position, anchor] : m_anchors) {
        if (anchor.IsSelected())
            points.insert(anchor.GetPoint());
    }
}

// --- Picking ---------------------------------------------------------------------------------------------------------

std::unique_ptr<GR_PickableObj> DT_ContourEditingTool::PickGeometricalyAt(UT_Point const& point) const
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return nullptr;
    // Converting from pixels keeps the reach the same on screen at each zoom. If a pixel measures
    // 2 units, the radius is 14 and radiusSq 196: an anchor off by (6, 8) gives 100 and is hit,
    // one off by (14, 0) gives 196 and is not.
    const double radius = VU_Utils::ScreenSizeToWorld(*ops, kPickRadiusPixels);
    const double radiusSq = radius * radius;
    GR_Point2d p;
    ops->DeviceToModel(point, p);

    // Anchors come first, then handles, then any stroke of the drawing.
    double best = radiusSq;
    AnchorPointsCanvasObj const* anchorHit = nullptr;
    for (auto const& [position, anchor] : m_anchors) {
        const double d = SquaredDistance(anchor.GetPoint(), p);
        // Strictly less, so of two anchors equally near the first in map order wins.
        if (d < best) {
            best = d;
            anchorHit = &anchor;
        }
    }
    if (anchorHit)
        return std::make_unique<GR_AnchorData<GR_Point2d>>(anchorHit->GetPoint());

    // Handles get the full radius again. They are tried only when no anchor was in reach, so an
    // anchor wins even over a nearer handle.
    best = radiusSq;
    std::optional<std::pair<GR_Point2d, GR_Point2d>> handleHit;
    std::vector<std::pair<unsigned, GR_Point2d>> handles;
    for (auto const& [position, anchor] : m_anchors) {
        anchor.BuildListOfControlPointToDraw(handles);
        for (auto const& [index, control] : handles) {
            const double d = SquaredDistance(control, p);
            if (d < best) {
                best = d;
                handleHit = std::make_pair(anchor.GetPoint(), control);
            }
        }
    }
    if (handleHit)
        return std::make_unique<GR_AnchorData<std::pair<GR_Point2d, GR_Point2d>>>(*handleHit);

    GR_DrawingAccess* access = VectorDrawingAccess();
    std::pair<GR_VectorStroke*, double> closest{nullptr, 0.0};
    if (!access || !access->GetClosestPoint(p, radiusSq, closest) || !closest.first)
        return nullptr;
    GR_Layer* layer = closest.first->GetCurrentLayer();
    if (!layer)
        return nullptr;
    // The type inside the result tells what was hit: a point for an anchor, an anchor and handle
    // pair, or a layer and component. The component may be null when the layer finds none for the
    // stroke.
    return std::make_unique<GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>>(
        std::make_pair(layer, layer->FindComponent(closest.first)));
}

// --- The selection by position ---------------------------------------------------------------------------------------

void DT_ContourEditingTool::StoreSelection(SelectionItems& items) const
{
    items.clear();
    // Records where an anchor is now, including a move, and not the key it is stored under, so
    // after a committed drag the record names the new places.
    for (auto const& [position, anchor] : m_anchors)
        items.insert(SelectionItem(Quantize(anchor.GetPosition()), anchor.IsSelected()));
}

void DT_ContourEditingTool::RestoreSelection(SelectionItems const& items)
{
    FlushSelection(true, true, true, true);
    if (!VectorDrawingAccess())
        return;
    // A position that no longer lies on a stroke (its anchor was deleted) is skipped; what the positions before it
    // selected stays selected.
    for (SelectionItem const& item : items) {
        // The first pass only brings the components back. The search also flags the anchor at the
        // point, so that flag is taken off again here.
        SelectComponentsThrough(item.m_point);
        const auto anchor = m_anchors.find(item.m_point);
        if (anchor != m_anchors.end())
            SetSelectionStatusOfAnchor(anchor, false);
    }
    m_selectedAnchors.clear();
    // A second pass is needed because taking a flag off hides the neighbours' facing handles. In
    // one pass, a selected A followed by an unselected neighbour B would lose A's handle towards
    // B.
    for (SelectionItem const& item : items) {
        if (!item.m_selected)
            continue;
        const auto anchor = m_anchors.find(item.m_point);
        if (anchor == m_anchors.end())
            continue;
        SetSelectionStatusOfAnchor(anchor, true);
        m_selectedAnchors.insert(item.m_point);
    }
}

bool DT_ContourEditingTool::StoreSelection(CPersistentStore& store)
{
    // The count comes first, then x, y and the flag of each anchor; RestoreSelection reads them in
    // exactly this order. An empty selection still writes its 0.
    store << static_cast<unsigned int>(m_anchors.size());
    for (auto& [position, anchor] : m_anchors) {
        const GR_Point2d quantized = Quantize(anchor.GetPosition());
        // The anchor takes the rounded position too, so memory and stream hold the same value.
        anchor.SetPosition(quantized);
        store << quantized.x << quantized.y << anchor.IsSelected();
    }
    return !m_anchors.empty();
}

bool DT_ContourEditingTool::RestoreSelection(CPersistentStore& store)
{
    FlushSelection(true, true, true, true);
    unsigned int count = 0;
    store >> count;
    // Every record is read, whatever happens to them, so that the stream stays in step.
    SelectionItems items;
    for (unsigned int i = 0; i < count; ++i) {
        GR_Point2d point;
        bool selected = false;
        store >> point.x >> point.y >> selected;
        items.insert(SelectionItem(point, selected));
    }
    if (!VectorDrawingAccess())
        return false;
    RestoreSelection(items);
    // Tells whether the stream held records, not whether their positions were found again.
    return count > 0;
}
