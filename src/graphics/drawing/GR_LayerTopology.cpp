// The lazily built topology of a layer: contours, components, their nesting and order.

#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

void GR_Layer::ResetTopology() const
{
    if (!m_topologyBuilt)
        return;
    m_topologyBuilt = false;
    FreeComponents();
    FreeContours();
    m_box.Clear();
}

void GR_Layer::UpdateTopology() const
{
    if (m_topologyBuilt)
        return;
    m_topologyBuilt = true;
    BuildContoursAndComponents();
    BuildTopology();
    TraverseTopology();
}

GR_Box2d GR_Layer::GetControlBox() const
{
    if (m_topologyBuilt)
        return m_box;
    GR_Box2d box;
    for (const GR_VectorStroke* stroke : m_strokes)
        box.Add(stroke->GetControlBox());
    return box;
}

void GR_Layer::FreeContours() const
{
    m_strokePlaces.clear();
    m_contours.clear();
    m_ownedContours.clear();
}

void GR_Layer::FreeComponents() const
{
    m_strokePlaces.clear();
    m_topLevelComponents.clear();
    m_components.clear();
    m_ownedComponents.clear();
}

const std::vector<GR_Contour*>& GR_Layer::GetContours() const
{
    UpdateTopology();
    return m_contours;
}

const std::vector<GR_Component*>& GR_Layer::GetComponents() const
{
    UpdateTopology();
    return m_components;
}

const std::vector<GR_Component*>& GR_Layer::GetTopLevelComponents() const
{
    UpdateTopology();
    return m_topLevelComponents;
}

namespace GR_LayerTopology {

// The strokes of a layer in creation order, each with a mark set once a contour walk has passed it and one per end once
// a walk has gone along it. A component starts at the oldest stroke not yet passed, which a cursor finds by moving
// forward only, and a walk looks a stroke's marks up by its address: no tree of strokes still to pass to keep in order
// and prune. The marks lie in one open-addressed block, not in a node per stroke.
class StrokeMarks
{
public:
    explicit StrokeMarks(const UT_List<GR_VectorStroke*>& strokes)
    {
        m_bySerial.reserve(static_cast<std::size_t>(strokes.size()));
        m_marks.Reserve(static_cast<std::size_t>(strokes.size()));
        // Sorted by serials taken once, not through a comparison that reaches into both strokes. A layer filled by
        // one bracket holds its strokes in creation order already: the check costs a pass, the sort far more.
        for (const GR_VectorStroke* stroke : strokes) {
            m_bySerial.emplace_back(stroke->GetSerial(), const_cast<GR_VectorStroke*>(stroke));
            m_marks.TryEmplace(stroke);
        }
        if (!std::is_sorted(m_bySerial.begin(), m_bySerial.end()))
            std::sort(m_bySerial.begin(), m_bySerial.end());
    }

    // The oldest stroke no walk has passed; null when every stroke has been passed.
    GR_VectorStroke* NextUnpassed()
    {
        while (m_cursor < m_bySerial.size() && m_marks.Find(m_bySerial[m_cursor].second)->m_passed)
            ++m_cursor;
        return m_cursor < m_bySerial.size() ? m_bySerial[m_cursor].second : nullptr;
    }
    // Marks the end walked and its stroke passed; false for a stroke passed before or not of the layer.
    bool Walk(const GR_StrokeAccess& end)
    {
        Marks* found = m_marks.Find(end.GetStroke());
        if (!found)
            return false;
        found->m_walked[end.GetExtremity()] = true;
        return !std::exchange(found->m_passed, true);
    }
    bool IsWalked(const GR_StrokeAccess& end) const
    {
        const Marks* found = m_marks.Find(end.GetStroke());
        return found && found->m_walked[end.GetExtremity()];
    }

private:
    struct Marks
    {
        bool m_passed = false;
        bool m_walked[2] = {false, false};
    };
    std::vector<std::pair<uint64_t, GR_VectorStroke*>> m_bySerial;
    GR_StrokeTable<Marks> m_marks;
    std::size_t m_cursor = 0;
};

// The stroke ends of a component still to walk, the lowest by creation serial and then extremity first, as the tree
// of ends ordered by GR_StrokeAccess::StrokeAccessLess gave them. A heap of keys taken once: an end is added only
// when its stroke is first passed, and an end walked since it was added is dropped when it comes to the top, instead
// of erasing every walked end from a tree whose every comparison reaches into two strokes.
class PendingEnds
{
public:
    void Push(const GR_StrokeAccess& end)
    {
        m_heap.push_back(Entry{end.GetStroke()->GetSerial(), end});
        std::push_heap(m_heap.begin(), m_heap.end(), Later());
    }
    // The lowest end not walked yet; null when none is left.
    GR_StrokeAccess PopUnwalked(const StrokeMarks& marks)
    {
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end(), Later());
            const GR_StrokeAccess end = m_heap.back().m_end;
            m_heap.pop_back();
            if (!marks.IsWalked(end))
                return end;
        }
        return GR_StrokeAccess();
    }

private:
    struct Entry
    {
        uint64_t m_serial;
        GR_StrokeAccess m_end;
    };
    // std::push_heap keeps the greatest on top: the order is reversed so that the lowest end comes first.
    struct Later
    {
        bool operator()(const Entry& a, const Entry& b) const
        {
            if (a.m_serial != b.m_serial)
                return a.m_serial > b.m_serial;
            return a.m_end.GetExtremity() > b.m_end.GetExtremity();
        }
    };
    std::vector<Entry> m_heap;
};

} // namespace GR_LayerTopology

void GR_Layer::BuildContoursAndComponents() const
{
    // The topology reaches strokes through their ends, which hand out modifiable strokes.
    GR_LayerTopology::StrokeMarks marks(m_strokes);
    GR_LayerTopology::PendingEnds pending;
    GR_StrokeTable<bool> seen;
    while (GR_VectorStroke* first = marks.NextUnpassed()) {
        m_ownedComponents.push_back(std::make_unique<GR_Component>());
        GR_Component* component = m_ownedComponents.back().get();
        m_components.push_back(component);

        // Every end reached from the first stroke is walked exactly once; each walk is one contour.
        pending.Push(GR_StrokeAccess(first, GR_StrokeAccess::FirstEnd));
        for (GR_StrokeAccess start = pending.PopUnwalked(marks); !start.IsNull(); start = pending.PopUnwalked(marks)) {
            GR_StrokeAccess end = start;
            do {
                if (marks.Walk(end))
                    pending.Push(end.GetOtherEnd());
                end = end.GetNextOnContour();
            } while (end != start && !end.IsNull());
            m_ownedContours.push_back(std::make_unique<GR_Contour>(start));
            GR_Contour* contour = m_ownedContours.back().get();
            // Every stroke is walked by some contour: the layer's box is the union of theirs.
            m_box.Add(contour->GetBox());
            m_contours.push_back(contour);
            component->InsertContour(contour);
            contour->SetComponent(component);
        }
        component->FindOutlineContour(seen);
    }
}

void GR_Layer::BuildTopology() const
{
    // A sweep in x-then-y order over the component boxes. A component is placed once its whole inner box has been
    // passed; the contours whose boxes are open at that moment are the candidate parents, and the one whose
    // boundary the ray from the component's point meets first is the innermost.
    // A sorted list rather than a tree: the events are all known before the sweep. Sorting stably keeps events at
    // one point in the order they were listed, as a multimap would.
    std::vector<std::pair<GR_Point2d, TopologyEvent>> events;
    events.reserve(m_components.size() + 2 * m_contours.size());
    for (GR_Component* component : m_components) {
        events.emplace_back(component->GetInnerBox().GetMax(), TopologyEvent{nullptr, component});
        for (GR_Contour* contour : component->GetInnerContours()) {
            events.emplace_back(contour->GetBox().GetMin(), TopologyEvent{contour, component});
            events.emplace_back(contour->GetBox().GetMax(), TopologyEvent{contour, component});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return GR_Point2d::PointLessXY()(a.first, b.first); });
    // The open contours in the order of the events' comparison, as a tree would hold them: a sorted list, since only a
    // band of the layer is open at once and every component walks all of it.
    std::vector<TopologyEvent> active;
    const TopologyEventLess less;
    for (const auto& [key, event] : events) {
        if (event.m_contour) {
            const auto place = std::lower_bound(active.begin(), active.end(), event, less);
            if (place != active.end() && !less(event, *place))
                active.erase(place);
            else
                active.insert(place, event);
            continue;
        }
        GR_Component* component = event.m_component;
        GR_Point2d point;
        if (!component->GetPointOnComponent(point))
            continue;
        GR_Contour* parent = nullptr;
        double nearest = 0.0;
        const GR_Box2d& inner = component->GetInnerBox();
        for (const TopologyEvent& open : active) {
            if (open.m_component == component)
                continue;
            // Most open contours lie beside the component, not around it: their corners tell, before the full
            // containment test weighs which sides are closed.
            const GR_Box2d& around = open.m_contour->GetBox();
            if (!around.IsEmpty() && !inner.IsEmpty() &&
                (inner.GetMin().x < around.GetMin().x || inner.GetMin().y < around.GetMin().y ||
                 inner.GetMax().x > around.GetMax().x || inner.GetMax().y > around.GetMax().y))
                continue;
            double abscissa = 0.0;
            if (!around.IsContaining(inner) ||
                !open.m_contour->IsContaining(point, GR_Constants::NonZeroWinding, &abscissa))
                continue;
            if (!parent || abscissa < nearest) {
                parent = open.m_contour;
                nearest = abscissa;
            }
        }
        if (parent) {
            parent->AddChild(component);
            component->SetParentContour(parent);
        } else {
            m_topLevelComponents.push_back(component);
        }
    }
}

void GR_Layer::TraverseTopology() const
{
    m_components.clear();
    m_contours.clear();
    for (GR_Component* component : m_topLevelComponents)
        TraverseComponent(component);
}

void GR_Layer::TraverseComponent(GR_Component* component) const
{
    m_components.push_back(component);
    if (component->GetOutlineContour())
        m_contours.push_back(component->GetOutlineContour());
    for (GR_Contour* contour : component->GetInnerContours()) {
        m_contours.push_back(contour);
        for (GR_Component* child : contour->GetChildren())
            TraverseComponent(child);
    }
}

const GR_Layer::StrokePlace* GR_Layer::FindStrokePlace(const GR_VectorStroke* stroke) const
{
    UpdateTopology();
    if (m_strokePlaces.empty()) {
        // One pass over the topology instead of one per lookup: a contour's or a component's strokes were walked
        // anew for every stroke asked about. The first contour (component) in list order wins, as a search would.
        for (GR_Contour* contour : m_contours) {
            contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
                GR_Contour*& slot = m_strokePlaces[end.GetStroke()].m_contours[end.GetExtremity()];
                if (!slot)
                    slot = contour;
            });
        }
        for (GR_Component* component : m_components) {
            GR_StrokeSet strokes;
            component->GetComponentStrokes(strokes);
            for (const GR_VectorStroke* member : strokes) {
                GR_Component*& slot = m_strokePlaces[member].m_component;
                if (!slot)
                    slot = component;
            }
        }
    }
    const auto found = m_strokePlaces.find(stroke);
    return found != m_strokePlaces.end() ? &found->second : nullptr;
}

GR_Contour* GR_Layer::FindContour(const GR_StrokeAccess& end) const
{
    if (end.IsNull() || end.GetStroke()->GetCurrentLayer() != this)
        return nullptr;
    const StrokePlace* place = FindStrokePlace(end.GetStroke());
    return place ? place->m_contours[end.GetExtremity()] : nullptr;
}

GR_Component* GR_Layer::FindComponent(const GR_VectorStroke* stroke) const
{
    if (!stroke || stroke->GetCurrentLayer() != this)
        return nullptr;
    const StrokePlace* place = FindStrokePlace(stroke);
    return place ? place->m_component : nullptr;
}

GR_Contour* GR_Layer::FindContainingContour(const GR_Point2d& point) const
{
    UpdateTopology();
    if (!m_box.IsContaining(point))
        return nullptr;
    // Deeper contours come later in the list, so the first hit from the end is the innermost.
    for (auto it = m_contours.rbegin(); it != m_contours.rend(); ++it) {
        GR_Contour* contour = *it;
        if (!contour->IsOutlineContour() && contour->IsContaining(point, GR_Constants::NonZeroWinding, nullptr))
            return contour;
    }
    return nullptr;
}

GR_Box2d GR_Layer::GetColoredContourBox() const
{
    GR_Box2d box;
    for (const GR_Contour* contour : GetContours()) {
        if (!contour->IsOutlineContour() && contour->GetInsideColor())
            box.Add(contour->GetBox());
    }
    return box;
}

GR_Box2d GR_Layer::GetSemiTransparentContourBox(const CGraphicOps& context) const
{
    GR_Box2d box;
    for (const GR_Contour* contour : GetContours()) {
        if (contour->IsOutlineContour())
            continue;
        const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
        if (!color)
            continue;
        // A colour that no palette can show is not known to cover what lies below.
        const CM_BaseColorObj* object = context.GetColor(color->GetColorID());
        if (!object || !object->IsOpaque())
            box.Add(contour->GetBox());
    }
    return box;
}
