/*
 * Rewrites index paths in place so that they follow a node across created, erased and moved
 * events. The overloads that take positions or whole events end in the two span mappings, which
 * shift one sibling index, swap a prefix or empty the path. Both check the event's position first,
 * because the shift helpers read its last index. Trail stores the positions of many events in one
 * block for the same mappings.
 */
#include "graphics/drawing/GR_Utilities.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

using Indexes = std::vector<uint32_t>;
using Span = GR_Utilities::Span;

Span Checked(Span position)
{
    if (position.empty())
        throw std::out_of_range("GR_Utilities: an event position names no node");
    return position;
}

// The number of leading indexes the two paths share.
std::size_t Shared(const Indexes& p, Span x)
{
    std::size_t level = 0;
    while (level < p.size() && level < x.size() && p[level] == x[level])
        ++level;
    return level;
}

bool Equals(const Indexes& p, Span x)
{
    return p.size() == x.size() && Shared(p, x) == x.size();
}

bool Inside(const Indexes& p, Span x)
{
    return p.size() > x.size() && Shared(p, x) == x.size();
}

void Increment(uint32_t& index)
{
    // Tested before the change: wrapping round to 0 would name the first sibling.
    if (index == std::numeric_limits<uint32_t>::max())
        throw std::out_of_range("GR_Utilities: a position index leaves the 32-bit range");
    ++index;
}

// A node inserted at x pushes the node at its place and every later sibling, with their subtrees, one place up.
void ShiftForInsertion(Indexes& p, Span x)
{
    const std::size_t a = x.size();
    const std::size_t shared = Shared(p, x);
    // A shared count of a - 1 means a sibling branch, a count of a means the node at x or one
    // inside it. Inserting at 0.2 turns 0.2.5 into 0.3.5 and leaves 0.1 alone. The size test comes
    // first, as a path to the parent has no index a - 1.
    if (p.size() >= a && (shared == a - 1 || shared == a) && p[a - 1] >= x[a - 1])
        Increment(p[a - 1]);
}

// A node removed from x pulls every later sibling, with their subtrees, one place down.
void ShiftForRemoval(Indexes& p, Span x)
{
    const std::size_t a = x.size();
    // Removing 0.2 turns 0.4.1 into 0.3.1. The index is greater than another unsigned one, so it
    // cannot drop below 0.
    if (p.size() >= a && Shared(p, x) == a - 1 && p[a - 1] > x[a - 1])
        --p[a - 1];
}

// The node at `from` (or inside it) follows its subtree to `to`.
void Relocate(Indexes& p, Span from, Span to)
{
    // Only the prefix changes: with from 0.1 and to 0.3, the path 0.1.4 becomes 0.3.4.
    Indexes result(to.begin(), to.end());
    result.insert(result.end(), p.begin() + static_cast<std::ptrdiff_t>(from.size()), p.end());
    p = std::move(result);
}

// A move from `from` to `to`: the moved node and its subtree follow it; every other node shifts for the removal,
// then for the insertion. Mapping backward is the same move with the ends swapped.
void AcrossMove(Indexes& p, Span from, Span to)
{
    if (Equals(p, from) || Inside(p, from)) {
        Relocate(p, from, to);
        return;
    }
    // The target counts places after the removal, so the order matters. For a move from 0.1 to
    // 0.3, the node at 0.3 drops to 0.2 and stays there; inserting first would leave it at 0.3.
    ShiftForRemoval(p, from);
    ShiftForInsertion(p, to);
}

Span SpanOf(const UT_NodePosition& position)
{
    return Span(position.GetIndexes());
}

} // namespace

UT_NodePosition GR_Utilities::MakePosition(const Indexes& indexes)
{
    UT_NodePosition position;
    for (const uint32_t index : indexes)
        position.Append(index);
    return position;
}

bool GR_Utilities::MapForward(Event::Type type, Span a, Span second, Indexes& p)
{
    // Such an event shifts no node, so it returns before Checked and its positions may be empty.
    if (type == Event::LayerChanged)
        return !p.empty();
    Checked(a);
    switch (type) {
    case Event::NodeCreated:
        ShiftForInsertion(p, a);
        break;
    case Event::NodeErased:
        if (Equals(p, a) || Inside(p, a)) {
            p.clear();
            return false;
        }
        ShiftForRemoval(p, a);
        break;
    case Event::NodeMoved:
        AcrossMove(p, a, Checked(second));
        break;
    default:
        break;
    }
    return !p.empty();
}

bool GR_Utilities::MapBackward(Event::Type type, Span a, Span second, Indexes& p)
{
    if (type == Event::LayerChanged)
        return !p.empty();
    Checked(a);
    switch (type) {
    case Event::NodeCreated:
        // Nodes inside the created one have no earlier position, while the created node itself
        // keeps its path.
        if (Inside(p, a)) {
            p.clear();
            return false;
        }
        if (!Equals(p, a))
            ShiftForRemoval(p, a);
        break;
    case Event::NodeErased:
        // With 0.2 erased, the node now at 0.2 came from 0.3, just as if a node were inserted
        // there.
        ShiftForInsertion(p, a);
        break;
    case Event::NodeMoved:
        AcrossMove(p, Checked(second), a);
        break;
    default:
        break;
    }
    return !p.empty();
}

bool GR_Utilities::MapForward(Event::Type type, const UT_NodePosition& eventPosition,
                              const UT_NodePosition& secondPosition, Indexes& indexes)
{
    return MapForward(type, SpanOf(eventPosition), SpanOf(secondPosition), indexes);
}

bool GR_Utilities::MapBackward(Event::Type type, const UT_NodePosition& eventPosition,
                               const UT_NodePosition& secondPosition, Indexes& indexes)
{
    return MapBackward(type, SpanOf(eventPosition), SpanOf(secondPosition), indexes);
}

UT_NodePosition GR_Utilities::TransformForwardWithEvent(const Event& event, const UT_NodePosition& position)
{
    Indexes p = position.GetIndexes();
    MapForward(event.m_type, event.m_position, event.m_secondPosition, p);
    return MakePosition(p);
}

UT_NodePosition GR_Utilities::TransformBackwardWithEvent(const Event& event, const UT_NodePosition& position)
{
    Indexes p = position.GetIndexes();
    MapBackward(event.m_type, event.m_position, event.m_secondPosition, p);
    return MakePosition(p);
}

UT_NodePosition GR_Utilities::WalkForward(EventIterator first, EventIterator last, const UT_NodePosition& position)
{
    Indexes p = position.GetIndexes();
    // An emptied path is too short for any later event to change, so the walk can end.
    for (EventIterator event = first; event != last && !p.empty(); ++event)
        MapForward(event->m_type, event->m_position, event->m_secondPosition, p);
    return MakePosition(p);
}

void GR_Utilities::Trail::Clear()
{
    m_steps.clear();
    m_indexes.clear();
}

void GR_Utilities::Trail::Append(Event::Type type, const UT_NodePosition& position,
                                 const UT_NodePosition& secondPosition)
{
    const Indexes& first = position.GetIndexes();
    const Indexes& second = secondPosition.GetIndexes();
    // The offset is taken before the indexes are added. Appending 0.1 with 0.2.3 to an empty trail
    // stores offset 0 and sizes 2 and 3, so the next step starts at 5. Growing the block can
    // invalidate spans obtained earlier.
    m_steps.push_back(Step{type, static_cast<uint32_t>(m_indexes.size()), static_cast<uint32_t>(first.size()),
                           static_cast<uint32_t>(second.size())});
    m_indexes.insert(m_indexes.end(), first.begin(), first.end());
    m_indexes.insert(m_indexes.end(), second.begin(), second.end());
}

bool GR_Utilities::Trail::IsAt(std::size_t i, const Indexes& indexes) const
{
    return Equals(indexes, PositionAt(i));
}
