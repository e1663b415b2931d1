#include "graphics/drawing/GR_ChangeListener.h"

#include "graphics/drawing/GR_Utilities.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

using Event = GR_DrawingAccess::GR_Listener::Event;

// The indexes past which a carried index is not followed by the comparisons below: the general mapping takes over,
// and throws where an index would leave the 32-bit range.
constexpr uint32_t kGone = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kHighest = kGone - 2;

// The creations among the events carried to where they ended up, when every event names a child of one and the same
// parent (the top level of a drawing of one layer per stroke, edited there): only the last index of a position
// moves, and carrying it across an event is a comparison, as GR_Utilities::MapForward does it for siblings. False,
// with nothing added, when the events are not all of that kind.
bool CarryCreationsAmongSiblings(const std::vector<Event>& events, std::set<UT_NodePosition>& positions)
{
    if (events.empty() || events.front().m_position.GetIndexes().empty())
        return false;
    const std::vector<uint32_t>& first = events.front().m_position.GetIndexes();
    const auto sibling = [&first](const UT_NodePosition& position) {
        const std::vector<uint32_t>& indexes = position.GetIndexes();
        return indexes.size() == first.size() && indexes.back() <= kHighest &&
               std::equal(indexes.begin(), indexes.end() - 1, first.begin());
    };
    for (const Event& event : events) {
        if (!sibling(event.m_position) || (event.m_type == Event::NodeMoved && !sibling(event.m_secondPosition)))
            return false;
    }
    // The last index of each creation so far; kGone once erased.
    std::vector<uint32_t> carried;
    for (const Event& event : events) {
        const uint32_t at = event.m_position.GetIndexes().back();
        if (event.m_type == Event::NodeCreated) {
            for (uint32_t& index : carried) {
                if (index != kGone && index >= at && index++ == kHighest)
                    return false;
            }
            carried.push_back(at);
        } else if (event.m_type == Event::NodeErased) {
            for (uint32_t& index : carried) {
                if (index != kGone && index >= at)
                    index = index == at ? kGone : index - 1;
            }
        } else if (event.m_type == Event::NodeMoved) {
            const uint32_t to = event.m_secondPosition.GetIndexes().back();
            for (uint32_t& index : carried) {
                if (index == kGone)
                    continue;
                if (index == at) {
                    index = to;
                    continue;
                }
                if (index > at)
                    --index;
                if (index >= to && index++ == kHighest)
                    return false;
            }
        }
    }
    std::vector<uint32_t> path(first.begin(), first.end());
    for (const uint32_t index : carried) {
        if (index == kGone)
            continue;
        path.back() = index;
        positions.insert(GR_Utilities::MakePosition(path));
    }
    return true;
}

} // namespace

GR_DrawingAccess::GR_ChangeListener::~GR_ChangeListener() = default;

void GR_DrawingAccess::GR_ChangeListener::Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& /*node*/,
                                                 const Event& event)
{
    if (event.m_type != Event::LayerChanged)
        m_events.push_back(event);
}

void GR_DrawingAccess::GR_ChangeListener::GetAllNewLayerPosition(std::set<UT_NodePosition>& positions) const
{
    if (CarryCreationsAmongSiblings(m_events, positions))
        return;
    // Each creation is carried across every event after it: the events are laid side by side once for all of them.
    GR_Utilities::Trail trail;
    for (const Event& event : m_events)
        trail.Append(event.m_type, event.m_position, event.m_secondPosition);
    GR_Utilities::Indexes carried;
    for (std::size_t created = 0; created < trail.Size(); ++created) {
        if (trail.TypeAt(created) != Event::NodeCreated)
            continue;
        const GR_Utilities::Span at = trail.PositionAt(created);
        carried.assign(at.begin(), at.end());
        bool kept = !carried.empty();
        for (std::size_t later = created + 1; kept && later < trail.Size(); ++later)
            kept = trail.MapForward(later, carried);
        if (kept)
            positions.insert(GR_Utilities::MakePosition(carried));
    }
}

void GR_DrawingAccess::GR_ChangeListener::GetAllNewLayers(const GR_VectorDrawingObj& drawing,
                                                          std::vector<GR_Layer*>& layers) const
{
    std::set<UT_NodePosition> positions;
    GetAllNewLayerPosition(positions);
    for (const UT_NodePosition& position : positions)
        layers.push_back(drawing.GetLayerAt(position));
}

UT_NodePosition GR_DrawingAccess::GR_ChangeListener::GetTranslatedLayerPosition(const UT_NodePosition& position) const
{
    return WalkPosition(position, m_events.begin(), m_events.end(), nullptr);
}

UT_NodePosition GR_DrawingAccess::GR_ChangeListener::WalkPosition(const UT_NodePosition& position,
                                                                  EventVector::const_iterator first,
                                                                  EventVector::const_iterator last, bool* erased)
{
    const UT_NodePosition result = GR_Utilities::WalkForward(first, last, position);
    if (erased)
        *erased = result.GetIndexes().empty();
    return result;
}
