#pragma once

#include "graphics/drawing/GR_Listener.h"

class GR_Layer;

// Watches one layer: keeps a copy of the last event whose node is the watched layer's node. The editing interface
// uses it to learn whether a layer it made was removed again within the same bracket.
class GR_DrawingAccess::GR_LayerListener : public GR_DrawingAccess::GR_Listener
{
public:
    explicit GR_LayerListener(GR_Layer* layer) : m_layer(layer) {}
    ~GR_LayerListener() override;

    void Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event) override;

    // NodeCreated with empty positions until an event about the layer arrives.
    const Event& GetLastEvent() const { return m_lastEvent; }
    GR_Layer* GetLayer() const { return m_layer; }

private:
    Event m_lastEvent;
    GR_Layer* m_layer;
};
