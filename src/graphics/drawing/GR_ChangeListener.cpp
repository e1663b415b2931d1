#include "graphics/drawing/GR_ChangeListener.h"

#include "graphics/drawing/GR_Utilities.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <cstddef>

GR_DrawingAccess::GR_ChangeListener::~GR_ChangeListener() = default;

void GR_DrawingAccess::GR_ChangeListener::Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& /*node*/,
                                                 const Event& event)
{
    if (event.m_type != Event::LayerChanged)
        m_events.push_back(event);
}

void GR_DrawingAccess::GR_ChangeListener::GetAllNewLayerPosition(std::set<UT_NodePosition>& positions) const
{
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
