#pragma once

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_DrawingAccess.h"

#include <cstdint>
#include <utility>

class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_Node;

// Hears every change the editing interface makes to a drawing's layer tree. A listener is registered with an
// editing interface, which does not own it.
class GR_DrawingAccess::GR_Listener
{
public:
    // One change. Events that announce a change come before it, with the node still intact; creations and moves
    // come after.
    class Event
    {
    public:
        enum Type : int32_t
        {
            // After a node was inserted; position: where it was inserted.
            NodeCreated = 0,
            // Before a node is removed; position: where it still is.
            NodeErased = 1,
            // Before the strokes, colours or line styles of a layer change, at most once per layer and bracket;
            // position: the layer node's.
            LayerChanged = 2,
            // After a node was moved; position: before the move; second position: after it.
            NodeMoved = 3,
        };

        Event() = default;
        Event(Type type, UT_NodePosition position, UT_NodePosition secondPosition = UT_NodePosition())
            : m_type(type), m_position(std::move(position)), m_secondPosition(std::move(secondPosition))
        {
        }
        Event(const Event& other) = default;
        Event& operator=(const Event& other) = default;

        bool operator==(const Event& other) const = default;

        Type m_type = NodeCreated;
        UT_NodePosition m_position;
        // Empty for every type but NodeMoved.
        UT_NodePosition m_secondPosition;
    };

    GR_Listener() = default;
    GR_Listener(const GR_Listener&) = delete;
    GR_Listener& operator=(const GR_Listener&) = delete;
    virtual ~GR_Listener();

    virtual void Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event) = 0;
    // Right before the interface deletes a stroke that was taken out of its layer (or never reached one), with its
    // path still readable: a listener that keeps changes stroke by stroke takes what it needs to make it again.
    virtual void StrokeDeleting(const GR_VectorStroke& /*stroke*/) {}
};
