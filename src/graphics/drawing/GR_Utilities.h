#pragma once

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_Listener.h"

#include <cstdint>
#include <vector>

// Carries tree positions across the events of the editing interface. Forward: from the position of a node before
// an event to its position after it (empty when the event erased the node or a node around it). Backward: from the
// position after the event to the one before it (empty for a node inside the node the event created).
//
// Positions are index paths from the root (UT_NodePosition). An event whose position (or, for a move, second
// position) is empty names no node; mapping across it throws std::out_of_range, as does an index that would leave
// the 32-bit range. Positions taken from a drawing's own tree never cause either.
class GR_Utilities
{
public:
    using Event = GR_DrawingAccess::GR_Listener::Event;
    using EventIterator = std::vector<Event>::const_iterator;
    using Indexes = std::vector<uint32_t>;

    static UT_NodePosition TransformForwardWithEvent(const Event& event, const UT_NodePosition& position);
    static UT_NodePosition TransformBackwardWithEvent(const Event& event, const UT_NodePosition& position);
    // Forward through each event of [first, last) in order; stops as soon as the position is empty.
    static UT_NodePosition WalkForward(EventIterator first, EventIterator last, const UT_NodePosition& position);
    // The same mappings on the indexes of a position, in place, across an event given by its parts: an edit journals
    // hundreds of events and maps positions across all of them, which must make no copy at each step. False when
    // the position is left empty.
    static bool MapForward(Event::Type type, const UT_NodePosition& eventPosition,
                           const UT_NodePosition& secondPosition, Indexes& indexes);
    static bool MapBackward(Event::Type type, const UT_NodePosition& eventPosition,
                            const UT_NodePosition& secondPosition, Indexes& indexes);
};
