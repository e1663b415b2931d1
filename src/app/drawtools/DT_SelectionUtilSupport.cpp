/*
 * Notes a node's position together with the number of change events heard so far, and later
 * replays only the events after that to find where the node went.
 */
#include "app/drawtools/DT_SelectionUtilSupport.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <algorithm>

void SelectionUtilNodeTracker::Track(const UT_Node* node)
{
    if (node)
        m_tracked.emplace_back(UT_NodePosition(node), GetEvents().size());
}

std::vector<UT_Node*> SelectionUtilNodeTracker::Resolve(GR_VectorDrawingObj& drawing) const
{
    std::vector<UT_Node*> nodes;
    for (const auto& [position, from] : m_tracked) {
        bool erased = false;
        // Tracked after three of five events, a node is walked through the last two.
        const UT_NodePosition now =
            WalkPosition(position, GetEvents().begin() + static_cast<std::ptrdiff_t>(from), GetEvents().end(), &erased);
        UT_Node* node = erased ? nullptr : drawing.GetNodeAt(now);
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return nodes;
}
