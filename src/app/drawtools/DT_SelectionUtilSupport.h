#pragma once

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"

#include <cstddef>
#include <utility>
#include <vector>

class GR_VectorDrawingObj;
class UT_Node;

// Follows nodes of the layer tree that a command made or moved through the edits that come after, so that the
// command can select them at its end: a bracket that closes erases the layers it left empty, and groups emptied with
// them, and an address kept from before would then dangle.
class SelectionUtilNodeTracker : public GR_DrawingAccess::GR_ChangeListener
{
public:
    // The node as it stands now; it is followed through the events still to come.
    void Track(const UT_Node* node);
    // The tracked nodes that still exist, each once, in the order they were tracked.
    std::vector<UT_Node*> Resolve(GR_VectorDrawingObj& drawing) const;

private:
    std::vector<std::pair<UT_NodePosition, std::size_t>> m_tracked;
};

// Keeps a listener on an editing interface for one scope.
class SelectionUtilListening
{
public:
    SelectionUtilListening(GR_DrawingAccess& access, GR_DrawingAccess::GR_Listener& listener)
        : m_access(access), m_listener(listener)
    {
        m_access.AddListener(&m_listener);
    }
    SelectionUtilListening(const SelectionUtilListening&) = delete;
    SelectionUtilListening& operator=(const SelectionUtilListening&) = delete;
    ~SelectionUtilListening() { m_access.RemoveListener(&m_listener); }

private:
    GR_DrawingAccess& m_access;
    GR_DrawingAccess::GR_Listener& m_listener;
};
