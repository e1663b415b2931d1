#include "graphics/drawing/GR_ChangeListener.h"

#include "graphics/drawing/GR_Utilities.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

GR_DrawingAccess::GR_ChangeListener::~GR_ChangeListener() = default;

void GR_DrawingAccess::GR_ChangeListener::Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& /*node*/,
                                                 const Event& event)
{
    if (event.m_type != Event::LayerChanged)
        m_events.push_back(event);
}

void GR_DrawingAccess::GR_ChangeListener::GetAllNewLayerPosition(std::set<UT_NodePosition>& positions) const
{
    for (auto event = m_events.begin(); event != m_events.end(); ++event) {
        if (event->m_type != Event::NodeCreated)
            continue;
        bool erased = false;
        const UT_NodePosition final = WalkPosition(event->m_position, event + 1, m_events.end(), &erased);
        if (!erased)
            positions.insert(final);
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
