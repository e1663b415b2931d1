#pragma once

#include "graphics/drawing/GR_Listener.h"

#include <set>
#include <vector>

class GR_Layer;

// Records the node events of an operation or an undo bracket (layer changes are ignored) and answers afterwards
// where the nodes it saw created, or any position, ended up.
class GR_DrawingAccess::GR_ChangeListener : public GR_DrawingAccess::GR_Listener
{
public:
    using EventVector = std::vector<Event>;

    GR_ChangeListener() = default;
    ~GR_ChangeListener() override;

    // Keeps a copy of every event but LayerChanged.
    void Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event) override;

    const EventVector& GetEvents() const { return m_events; }

    // Adds the final position of every node whose creation was recorded and that still exists.
    void GetAllNewLayerPosition(std::set<UT_NodePosition>& positions) const;
    // Appends, in ascending position order, the drawing's layer at each of those positions (null where the node is
    // not a layer node).
    void GetAllNewLayers(const GR_VectorDrawingObj& drawing, std::vector<GR_Layer*>& layers) const;
    // The position walked forward through every recorded event; empty when the node was erased on the way.
    UT_NodePosition GetTranslatedLayerPosition(const UT_NodePosition& position) const;
    // The position walked forward through the events [first, last); *erased tells whether it came out empty.
    static UT_NodePosition WalkPosition(const UT_NodePosition& position, EventVector::const_iterator first,
                                        EventVector::const_iterator last, bool* erased);

private:
    EventVector m_events;
};
