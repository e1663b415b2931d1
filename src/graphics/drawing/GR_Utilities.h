#pragma once

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_Listener.h"

#include <cstddef>
#include <cstdint>
#include <span>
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
    static UT_NodePosition MakePosition(const Indexes& indexes);
    // The same mappings across an event whose positions are given as index spans.
    using Span = std::span<const uint32_t>;
    static bool MapForward(Event::Type type, Span eventPosition, Span secondPosition, Indexes& indexes);
    static bool MapBackward(Event::Type type, Span eventPosition, Span secondPosition, Indexes& indexes);

    // A run of events whose positions lie side by side in one block. An edit of hundreds of layers carries each of
    // hundreds of positions across hundreds of events; read from the events themselves, every step would visit the
    // heap blocks of two index vectors.
    class Trail
    {
    public:
        void Clear();
        void Append(Event::Type type, const UT_NodePosition& position, const UT_NodePosition& secondPosition);
        std::size_t Size() const { return m_steps.size(); }
        Event::Type TypeAt(std::size_t i) const { return m_steps[i].m_type; }
        Span PositionAt(std::size_t i) const { return Span(m_indexes).subspan(m_steps[i].m_first, m_steps[i].m_size); }
        Span SecondPositionAt(std::size_t i) const
        {
            return Span(m_indexes).subspan(m_steps[i].m_first + m_steps[i].m_size, m_steps[i].m_secondSize);
        }
        bool IsAt(std::size_t i, const Indexes& indexes) const;
        bool MapForward(std::size_t i, Indexes& indexes) const
        {
            return GR_Utilities::MapForward(TypeAt(i), PositionAt(i), SecondPositionAt(i), indexes);
        }
        bool MapBackward(std::size_t i, Indexes& indexes) const
        {
            return GR_Utilities::MapBackward(TypeAt(i), PositionAt(i), SecondPositionAt(i), indexes);
        }

    private:
        struct Step
        {
            Event::Type m_type;
            uint32_t m_first;
            uint32_t m_size;
            uint32_t m_secondSize;
        };
        std::vector<Step> m_steps;
        std::vector<uint32_t> m_indexes;
    };
};
