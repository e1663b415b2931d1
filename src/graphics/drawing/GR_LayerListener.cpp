/*
 * Filters events by the layer their node holds at the time of the call, each match replacing the
 * one before.
 */
#include "graphics/drawing/GR_LayerListener.h"

#include "graphics/drawing/GR_LayerNode.h"

GR_DrawingAccess::GR_LayerListener::~GR_LayerListener() = default;

void GR_DrawingAccess::GR_LayerListener::Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& node,
                                                const Event& event)
{
    const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node);
    // A node holding no layer matches only if m_layer is null.
    if (layerNode && layerNode->GetLayer() == m_layer)
        m_lastEvent = event;
}
