/*
 * Turns picked handles, strokes, layers and tree nodes into entries of two containers, a map from
 * layer to its contours and strokes and a list of text layers, and answers queries and draws
 * outlines from them. The adding methods that are given a layer, a text layer, a handle or strokes
 * first ask IsInGroup; a grouped object is routed to its primary node, whose subtree is then
 * walked, and an ungrouped one goes straight into its container. The containers hold bare
 * pointers, and their ordering reads serials from the objects, so contours must still exist when
 * an entry is searched or extended. Draw plays a recorded outline that is identified by a key
 * built from the same containers.
 */
#include "app/selection/DT_DrawingSelection.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/context/GR_ManipulableObj.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <limits>

namespace {

// Lines that are drawn: kept, hair and thick lines. Boundary and cutting lines are selected only through the areas
// they bound.
bool IsLineStyle(const GR_VectorStroke* stroke)
{
    const GR_LineStyle::LineType type = stroke->GetLineStyle().GetLineType();
    return type == GR_LineStyle::KeptLine || type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine;
}

// A region of a layer that the selection takes: filled, and not the outer boundary of a component.
bool IsSelectableContour(const GR_Contour* contour)
{
    return contour->GetInsideColor() && !contour->IsOutlineContour();
}

// Climbs until the parent is the root, which is the node without a parent. For root > A > B >
// layer the walk goes from the layer to B, then to A, and stops there because A's parent has no
// parent itself. A node directly under the root, or the root itself, comes back unchanged.
UT_Node* PrimaryNodeOf(UT_Node* node)
{
    if (!node)
        return nullptr;
    while (node->GetParent() && node->GetParent()->GetParent())
        node = node->GetParent();
    return node;
}

// A layer outside a group is its own primary node, so the two differ only below a group. For a
// layer in no tree both sides are null, and it counts as ungrouped.
bool IsInGroup(const GR_Layer& layer)
{
    return DT_DrawingSelection::PrimaryNode(layer) != layer.GetLayerNode();
}

bool IsInGroup(const GR_TextLayerInterface& textLayer)
{
    return DT_DrawingSelection::PrimaryNode(textLayer) != textLayer.GetTextNode();
}

// Follows first children only, so the kind of the first leaf decides for the whole subtree. A null
// node gives false, since the cast of a null pointer is null.
bool LeadsToTextLayers(const UT_Node* node)
{
    while (node && node->GetFirstChild())
        node = node->GetFirstChild();
    return dynamic_cast<const GR_TextNode*>(node) != nullptr;
}

bool IsEntryEmpty(const DT_DrawingSelection::LayerEntry& entry)
{
    return entry.first.empty() && entry.second.empty();
}

// The connected strokes are gathered in a set of their own and then merged, so strokes selected
// earlier stay and duplicates fall away.
void InsertConnectedLineStyles(GR_VectorStroke* stroke, GR_StrokeSet& strokes)
{
    GR_StrokeSet connected;
    GR_DrawingAccess::FindConnectedLineStyles(stroke, connected);
    strokes.insert(connected.begin(), connected.end());
}

void EraseConnectedLineStyles(GR_VectorStroke* stroke, GR_StrokeSet& strokes, bool& erased)
{
    GR_StrokeSet connected;
    GR_DrawingAccess::FindConnectedLineStyles(stroke, connected);
    // The erase stands before the "or" on purpose: with the operands swapped, the first hit would
    // short-circuit the rest and leave the other connected strokes selected. The flag is only ever
    // raised here, so the caller must initialise it.
    for (GR_VectorStroke* each : connected)
        erased = strokes.erase(each) > 0 || erased;
}

// A thickness (never negative) truncated to whole units; one too large for the result, as a stored drawing may
// carry, gives the largest width instead of an undefined conversion.
unsigned TruncatedWidth(float thickness)
{
    // A float holds 2^32 exactly but not 2^32 - 1, hence the strict comparison with the power
    // itself. A thickness of 3.7 gives 3, while 5e9 fails the test and gives the maximum, as a NaN
    // would.
    constexpr float kTooLarge = 4294967296.0f; // 2^32
    return thickness < kTooLarge ? static_cast<unsigned>(thickness) : std::numeric_limits<unsigned>::max();
}

// The first corner is appended again at the end, so four corners make a path of five points that
// closes on itself.
GR_BezierPath2d TextBoxOutline(const GR_TextLayerInterface& textLayer)
{
    GR_Point2d corners[4];
    textLayer.getTransfoBox(corners);
    GR_BezierPath2d path;
    for (const GR_Point2d& corner : corners)
        path.Append(corner, true);
    path.Append(corners[0], true);
    return path;
}

} // namespace

// A contour region {5} sorts before a line region {1}, because the kind is compared first. Within
// one kind the index sets compare lexicographically, so {1, 4} comes before {2}.
bool DT_DrawingSelection::Region::operator<(const Region& other) const
{
    if (m_isLineStyle != other.m_isLineStyle)
        return !m_isLineStyle;
    return m_strokeIndices < other.m_strokeIndices;
}

DT_DrawingSelection::LayerTranslate::~LayerTranslate() = default;

DT_DrawingSelection::ChangeListener::~ChangeListener() = default;

// Answers the LayerTranslate interface with the positions the listener base has tracked, so that
// one object can both listen to an edit and be passed as the translation when the record is
// restored.
UT_NodePosition DT_DrawingSelection::ChangeListener::operator()(const UT_NodePosition& position) const
{
    return GetTranslatedLayerPosition(position);
}

// Both pointers are dereferenced, so a null contour must not enter a ContourSet, and even a lookup
// needs every stored contour it meets to be alive. Contours with equal serials would count as one
// element.
bool DT_DrawingSelection::ContourSerialLess::operator()(const GR_Contour* a, const GR_Contour* b) const
{
    return a->GetSerial() < b->GetSerial();
}

// The kind is compared before the position because a layer node and a text node can sit at equal
// positions in their two trees. By position alone they would be equivalent, and a NodeSet would
// drop one of them.
bool DT_DrawingSelection::PrimaryNodeLess::operator()(const UT_Node* a, const UT_Node* b) const
{
    const bool aText = LeadsToTextLayers(a);
    const bool bText = LeadsToTextLayers(b);
    if (aText != bText)
        return bText;
    return UT_NodePosition(a) < UT_NodePosition(b);
}

DT_DrawingSelection::~DT_DrawingSelection() = default;

UT_Node* DT_DrawingSelection::PrimaryNode(const GR_Layer& layer)
{
    return PrimaryNodeOf(layer.GetLayerNode());
}

UT_Node* DT_DrawingSelection::PrimaryNode(const GR_TextLayerInterface& textLayer)
{
    return PrimaryNodeOf(textLayer.GetTextNode());
}

// Leaves the recorded outline alone; the next Draw passes a key computed from the containers as
// they are then.
void DT_DrawingSelection::Clear()
{
    m_layers.clear();
    m_textLayers.clear();
}

bool DT_DrawingSelection::IsSelectable(const GR_ManipulableObj* handle)
{
    return dynamic_cast<const GR_SolidContourData*>(handle) || dynamic_cast<const GR_StyledStrokeData*>(handle);
}

// --- Adding ----------------------------------------------------------------------------------------------------------

void DT_DrawingSelection::LowLevelAddLayer(GR_Layer& layer)
{
    LayerEntry& entry = m_layers[&layer];
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
        if (IsLineStyle(stroke))
            entry.second.insert(stroke);
    }
    layer.UpdateTopology();
    for (GR_Contour* contour : layer.GetContours()) {
        if (IsSelectableContour(contour))
            entry.first.insert(contour);
    }
    if (IsEntryEmpty(entry))
        m_layers.erase(&layer);
}

// A node without children is a layer node, a text node or something else such as an empty group;
// only the last gives false. A layer node counts as found even when it carries no layer or its
// layer has nothing to select.
bool DT_DrawingSelection::AddToSelection(UT_Node& node)
{
    if (!node.GetFirstChild()) {
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(&node)) {
            // This must stay the low-level call. AddToSelection for a grouped layer goes back up
            // to the primary node, which would start this same walk again without end.
            if (layerNode->GetLayer())
                LowLevelAddLayer(*layerNode->GetLayer());
            return true;
        }
        if (auto* textNode = dynamic_cast<GR_TextNode*>(&node)) {
            GR_TextLayerInterface* textLayer = textNode->GetTextLayer();
            if (textLayer && FindTextLayer(textLayer) == m_textLayers.end())
                m_textLayers.push_back(textLayer);
            return true;
        }
        return false;
    }
    bool found = false;
    // The recursive call stands first so that it runs for every child; after "found ||" the
    // siblings behind the first hit would be skipped.
    for (UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
        found = AddToSelection(*child) || found;
    return found;
}

bool DT_DrawingSelection::AddToSelection(GR_Layer& layer)
{
    if (IsInGroup(layer))
        AddToSelection(*PrimaryNode(layer));
    else
        LowLevelAddLayer(layer);
    return true;
}

bool DT_DrawingSelection::AddToSelection(GR_TextLayerInterface& textLayer)
{
    if (IsInGroup(textLayer))
        AddToSelection(*PrimaryNode(textLayer));
    else if (FindTextLayer(&textLayer) == m_textLayers.end())
        m_textLayers.push_back(&textLayer);
    return true;
}

// The layer and the object behind the handle are checked before the map is indexed, because
// indexing creates an entry and a rejected handle would leave an empty one behind. A null handle
// fails both casts and gives false.
bool DT_DrawingSelection::AddToSelection(GR_DrawingAccess& /*access*/, const GR_ManipulableObj* handle)
{
    if (const auto* contour = dynamic_cast<const GR_SolidContourData*>(handle)) {
        GR_Layer* layer = contour->GetLayer();
        if (!layer || !contour->GetContour())
            return false;
        if (IsInGroup(*layer))
            return AddToSelection(*PrimaryNode(*layer));
        m_layers[layer].first.insert(contour->GetContour());
        return true;
    }
    if (const auto* line = dynamic_cast<const GR_StyledStrokeData*>(handle)) {
        GR_Layer* layer = line->GetLayer();
        if (!layer || !line->GetStroke())
            return false;
        if (IsInGroup(*layer))
            return AddToSelection(*PrimaryNode(*layer));
        InsertConnectedLineStyles(line->GetStroke(), m_layers[layer].second);
        return true;
    }
    return false;
}

void DT_DrawingSelection::LowLevelAddStroke(GR_DrawingAccess& /*access*/, LayerMap::value_type& entry,
                                            GR_VectorStroke* stroke)
{
    if (IsLineStyle(stroke))
        InsertConnectedLineStyles(stroke, entry.second.second);
    const GR_Layer* layer = entry.first;
    // The two extremities lead to the contours on the two sides of the stroke. For a filled disc
    // lying inside a filled square, one side gives the disc and the other the disc's outer
    // boundary, which is swapped for the square as the parent contour. An island with no parent
    // contour adds nothing for that side, and a contour met from both sides is stored once.
    for (const int32_t extremity : {0, 1}) {
        GR_Contour* contour = layer->FindContour(GR_StrokeAccess(stroke, extremity));
        if (!contour || !contour->GetInsideColor())
            continue;
        // Beside the outer boundary of an island lies the area around the island.
        if (contour->IsOutlineContour())
            contour = contour->GetComponent() ? contour->GetComponent()->GetParentContour() : nullptr;
        if (contour)
            entry.second.first.insert(contour);
    }
}

void DT_DrawingSelection::AddStrokesToSelection(GR_DrawingAccess& access, const GR_StrokeSet& strokes)
{
    // Groups are gathered first and added after the loop, so a group hit by 200 strokes has its
    // subtree walked once rather than 200 times.
    NodeSet groups;
    for (GR_VectorStroke* stroke : strokes) {
        GR_Layer* layer = stroke->GetCurrentLayer();
        if (!layer)
            continue;
        if (IsInGroup(*layer)) {
            groups.insert(PrimaryNode(*layer));
            continue;
        }
        // An entry that already exists is kept and extended, so an area selection can add to an
        // earlier one.
        auto entry = m_layers.try_emplace(layer).first;
        LowLevelAddStroke(access, *entry, stroke);
    }
    AddPrimaryNodes(groups);
}

void DT_DrawingSelection::AddPrimaryNodes(const NodeSet& nodes)
{
    for (UT_Node* node : nodes)
        AddToSelection(*node);
}

// --- Removing --------------------------------------------------------------------------------------------------------

bool DT_DrawingSelection::RemoveFromSelection(GR_DrawingAccess& /*access*/, const GR_ManipulableObj* handle)
{
    const auto* contour = dynamic_cast<const GR_SolidContourData*>(handle);
    const auto* line = dynamic_cast<const GR_StyledStrokeData*>(handle);
    GR_Layer* layer = contour ? contour->GetLayer() : line ? line->GetLayer() : nullptr;
    if (!layer)
        return false;
    const auto found = m_layers.find(layer);
    if (found == m_layers.end())
        return false;
    // Any handle in a grouped layer removes the entries of all layers sharing its primary node.
    // The erase may destroy the entry that "found" points to, so the iterator is not used after
    // it.
    if (IsInGroup(*layer)) {
        const UT_Node* group = PrimaryNode(*layer);
        return std::erase_if(m_layers, [group](const auto& each) { return PrimaryNode(*each.first) == group; }) > 0;
    }
    bool erased = false;
    if (contour)
        erased = found->second.first.erase(contour->GetContour()) > 0;
    else if (line->GetStroke())
        EraseConnectedLineStyles(line->GetStroke(), found->second.second, erased);
    // Also drops an entry that was empty before the call, as an area selection can leave one; the
    // result is then still false, since no object was erased.
    if (IsEntryEmpty(found->second))
        m_layers.erase(found);
    return erased;
}

bool DT_DrawingSelection::RemoveFromSelection(GR_TextLayerInterface& textLayer)
{
    const auto found = FindTextLayer(&textLayer);
    if (found == m_textLayers.end())
        return false;
    m_textLayers.erase(found);
    return true;
}

// --- Queries ---------------------------------------------------------------------------------------------------------

bool DT_DrawingSelection::IsInSelection(const GR_ManipulableObj* handle) const
{
    if (const auto* contour = dynamic_cast<const GR_SolidContourData*>(handle)) {
        return std::ranges::any_of(
            m_layers, [contour](const auto& entry) { return entry.second.first.contains(contour->GetContour()); });
    }
    if (const auto* line = dynamic_cast<const GR_StyledStrokeData*>(handle)) {
        return std::ranges::any_of(
            m_layers, [line](const auto& entry) { return entry.second.second.contains(line->GetStroke()); });
    }
    return false;
}

bool DT_DrawingSelection::IsInSelection(const GR_VectorStroke* stroke) const
{
    // The cast only matches the set's key type; the stroke is not changed through it.
    auto* key = const_cast<GR_VectorStroke*>(stroke);
    for (const auto& [layer, entry] : m_layers) {
        if (entry.second.contains(key))
            return true;
        // The boundary is collected anew for each selected contour, so the cost grows with the
        // selected areas. The cheap lookup among the layer's selected lines comes first for that
        // reason.
        for (const GR_Contour* contour : entry.first) {
            GR_StrokeSet boundary;
            contour->GetContourAndChildrenStrokes(boundary);
            if (boundary.contains(key))
                return true;
        }
    }
    return false;
}

bool DT_DrawingSelection::GetLineWidth(unsigned& width) const
{
    bool found = false;
    // Within a layer the first hair or thick line counts, and kept lines are passed over. A later
    // layer with such a line overwrites the width, so the last one in map order decides: with a
    // thick line of 4.8 in the first layer and a hair line in the second, the result is 0.
    for (const auto& [layer, entry] : m_layers) {
        const auto visible = std::ranges::find_if(entry.second, [](const GR_VectorStroke* stroke) {
            const GR_LineStyle::LineType type = stroke->GetLineStyle().GetLineType();
            return type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine;
        });
        if (visible == entry.second.end())
            continue;
        const GR_LineStyle& style = (*visible)->GetLineStyle();
        width = style.GetLineType() == GR_LineStyle::ThickLine ? TruncatedWidth(style.GetThickness()) : 0u;
        found = true;
    }
    return found;
}

// Strokes contribute the points of their paths, without their thickness, and text layers the
// corners of their transformed boxes, so a rotated text layer is enclosed by an upright box.
GR_Box2d DT_DrawingSelection::GetBoundingBox() const
{
    GR_Box2d box;
    for (const auto& [layer, entry] : m_layers) {
        for (const GR_Contour* contour : entry.first)
            box.Add(contour->GetBox());
        for (const GR_VectorStroke* stroke : entry.second) {
            const GR_BezierPath2d& path = stroke->GetPath();
            for (unsigned i = 0; i < path.GetNumPoints(); ++i)
                box.AddClosed(path.GetPoint(i));
        }
    }
    for (const GR_TextLayerInterface* textLayer : m_textLayers) {
        GR_Point2d corners[4];
        textLayer->getTransfoBox(corners);
        for (const GR_Point2d& corner : corners)
            box.AddClosed(corner);
    }
    return box;
}

// Two contours and three strokes in a free layer plus three layers of one group count as 2 + 3 + 1
// = 6. An entry with empty sets in a free layer adds 0, so the count can be 0 while IsEmpty is
// false.
unsigned DT_DrawingSelection::CountPrimaryObjects() const
{
    unsigned count = 0;
    NodeSet groups;
    for (const auto& [layer, entry] : m_layers) {
        if (IsInGroup(*layer))
            groups.insert(PrimaryNode(*layer));
        else
            count += static_cast<unsigned>(entry.first.size() + entry.second.size());
    }
    return count + static_cast<unsigned>(groups.size());
}

unsigned DT_DrawingSelection::CountPrimaryTextObjects() const
{
    unsigned count = 0;
    NodeSet groups;
    for (const GR_TextLayerInterface* textLayer : m_textLayers) {
        // A text layer in no tree would pass as ungrouped, with null equal to null, and be
        // counted; this test leaves it out.
        if (!textLayer->GetTextNode())
            continue;
        if (IsInGroup(*textLayer))
            groups.insert(PrimaryNode(*textLayer));
        else
            ++count;
    }
    return count + static_cast<unsigned>(groups.size());
}

// Asks only the layers that have an entry; text layers and their groups do not influence the
// answer.
bool DT_DrawingSelection::DetermineIfHasGroups() const
{
    return std::ranges::any_of(m_layers, [](const auto& entry) { return IsInGroup(*entry.first); });
}

bool DT_DrawingSelection::HasContour() const
{
    // The sets are examined rather than the map's size, because a layer may keep an entry with
    // nothing in it.
    return std::ranges::any_of(m_layers, [](const auto& entry) { return !entry.second.first.empty(); });
}

bool DT_DrawingSelection::HasLineStyle() const
{
    return std::ranges::any_of(m_layers, [](const auto& entry) { return !entry.second.second.empty(); });
}

DT_DrawingSelection::LayerMap::iterator DT_DrawingSelection::FindLayer(const GR_Layer* layer)
{
    return m_layers.find(const_cast<GR_Layer*>(layer));
}

DT_DrawingSelection::LayerMap::const_iterator DT_DrawingSelection::FindLayer(const GR_Layer* layer) const
{
    return m_layers.find(const_cast<GR_Layer*>(layer));
}

DT_DrawingSelection::TextLayerList::iterator DT_DrawingSelection::FindTextLayer(const GR_TextLayerInterface* textLayer)
{
    return std::ranges::find(m_textLayers, textLayer);
}

DT_DrawingSelection::TextLayerList::const_iterator
DT_DrawingSelection::FindTextLayer(const GR_TextLayerInterface* textLayer) const
{
    return std::ranges::find(m_textLayers, textLayer);
}

// Layers of one group share a primary node and so yield a single element. Objects in no tree have
// none and are skipped.
void DT_DrawingSelection::GetSelectedPrimaryNodes(NodeSet& nodes) const
{
    for (const auto& entry : m_layers) {
        if (UT_Node* node = PrimaryNode(*entry.first))
            nodes.insert(node);
    }
    for (const GR_TextLayerInterface* textLayer : m_textLayers) {
        if (UT_Node* node = PrimaryNode(*textLayer))
            nodes.insert(node);
    }
}

// Recorded once for each selection and content, and played at every pass of every frame: a drag and the frames
// after a drop draw the same outlines many times over.
void DT_DrawingSelection::Draw(CGraphicOps& context) const
{
    // Text boxes move with their layers' transforms, which leave the drawing's content as it was: not keyed.
    const std::uint64_t key = m_textLayers.empty() ? OutlineKey(context) : 0;
    // The callback draws into the operations object it is handed, not into the context captured
    // from outside, so that the outlines end up wherever the recorder directs them.
    m_outlines.Draw(context, key, [this](CGraphicOps& ops) { DrawOutlines(ops); });
}

// Whatever DrawOutlines comes to depend on must be mixed in here too, or an old recording could be
// played for a changed selection.
std::uint64_t DT_DrawingSelection::OutlineKey(CGraphicOps& context) const
{
    DT_RecordedOutline::Key key(context, s_outlineColor);
    for (const auto& [layer, entry] : m_layers) {
        key.Mix(reinterpret_cast<std::uintptr_t>(layer));
        // The serial accompanies the address because a new layer may be allocated where a freed
        // one stood. The drawing's modification stamp covers edits that leave all the pointers
        // equal.
        key.Mix(layer->GetSerial());
        key.Mix(layer->GetDrawing() ? layer->GetDrawing()->GetModificationStamp().GetValue() : 0);
        // The sizes mark where each set ends. Contour A with stroke B mixes 1, A, 1, B, whereas
        // the same two pointers both in the first set would mix 2, A, B, 0; without the sizes the
        // two sequences would be alike.
        key.Mix(entry.first.size());
        for (const GR_Contour* contour : entry.first)
            key.Mix(reinterpret_cast<std::uintptr_t>(contour));
        key.Mix(entry.second.size());
        for (const GR_VectorStroke* stroke : entry.second)
            key.Mix(reinterpret_cast<std::uintptr_t>(stroke));
    }
    return key.Value();
}

void DT_DrawingSelection::DrawOutlines(CGraphicOps& context) const
{
    GR_LayerRenderer renderer;
    for (const auto& [layer, entry] : m_layers) {
        for (const GR_Contour* contour : entry.first)
            renderer.DrawContourOutline(context, contour, s_outlineColor);
        for (const GR_VectorStroke* stroke : entry.second)
            renderer.DrawVectorStrokeCenterLine(context, stroke, s_outlineColor);
    }
    // The transformed box of each text layer, as a thin closed line.
    for (const GR_TextLayerInterface* textLayer : m_textLayers)
        renderer.DrawBezierPath(context, TextBoxOutline(*textLayer), s_outlineColor, true, 0.0f, 1.0f);
}
