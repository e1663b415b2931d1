#include "graphics/drawing/GR_Utilities.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using Indexes = std::vector<uint32_t>;

UT_NodePosition MakePosition(const Indexes& indexes)
{
    UT_NodePosition position;
    for (const uint32_t index : indexes)
        position.Append(index);
    return position;
}

const Indexes& CheckedEventPosition(const UT_NodePosition& position)
{
    if (position.GetIndexes().empty())
        throw std::out_of_range("GR_Utilities: an event position names no node");
    return position.GetIndexes();
}

// The number of leading indexes the two paths share.
std::size_t Shared(const Indexes& p, const Indexes& x)
{
    std::size_t level = 0;
    while (level < p.size() && level < x.size() && p[level] == x[level])
        ++level;
    return level;
}

bool Equals(const Indexes& p, const Indexes& x)
{
    return p == x;
}

bool Inside(const Indexes& p, const Indexes& x)
{
    return p.size() > x.size() && Shared(p, x) == x.size();
}

void Increment(uint32_t& index)
{
    if (index == std::numeric_limits<uint32_t>::max())
        throw std::out_of_range("GR_Utilities: a position index leaves the 32-bit range");
    ++index;
}

// A node inserted at x pushes the node at its place and every later sibling, with their subtrees, one place up.
void ShiftForInsertion(Indexes& p, const Indexes& x)
{
    const std::size_t a = x.size();
    const std::size_t shared = Shared(p, x);
    if (p.size() >= a && (shared == a - 1 || shared == a) && p[a - 1] >= x[a - 1])
        Increment(p[a - 1]);
}

// A node removed from x pulls every later sibling, with their subtrees, one place down.
void ShiftForRemoval(Indexes& p, const Indexes& x)
{
    const std::size_t a = x.size();
    if (p.size() >= a && Shared(p, x) == a - 1 && p[a - 1] > x[a - 1])
        --p[a - 1];
}

// The node at `from` (or inside it) follows its subtree to `to`.
Indexes Relocated(const Indexes& p, const Indexes& from, const Indexes& to)
{
    Indexes result = to;
    result.insert(result.end(), p.begin() + static_cast<std::ptrdiff_t>(from.size()), p.end());
    return result;
}

// A move from `from` to `to`: the moved node and its subtree follow it; every other node shifts for the removal,
// then for the insertion. Mapping backward is the same move with the ends swapped.
void AcrossMove(Indexes& p, const Indexes& from, const Indexes& to)
{
    if (Equals(p, from) || Inside(p, from)) {
        p = Relocated(p, from, to);
        return;
    }
    ShiftForRemoval(p, from);
    ShiftForInsertion(p, to);
}

} // namespace

bool GR_Utilities::MapForward(Event::Type type, const UT_NodePosition& eventPosition,
                              const UT_NodePosition& secondPosition, Indexes& p)
{
    if (type == Event::LayerChanged)
        return !p.empty();
    const Indexes& a = CheckedEventPosition(eventPosition);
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
        AcrossMove(p, a, CheckedEventPosition(secondPosition));
        break;
    default:
        break;
    }
    return !p.empty();
}

bool GR_Utilities::MapBackward(Event::Type type, const UT_NodePosition& eventPosition,
                               const UT_NodePosition& secondPosition, Indexes& p)
{
    if (type == Event::LayerChanged)
        return !p.empty();
    const Indexes& a = CheckedEventPosition(eventPosition);
    switch (type) {
    case Event::NodeCreated:
        if (Inside(p, a)) {
            p.clear();
            return false;
        }
        if (!Equals(p, a))
            ShiftForRemoval(p, a);
        break;
    case Event::NodeErased:
        ShiftForInsertion(p, a);
        break;
    case Event::NodeMoved:
        AcrossMove(p, CheckedEventPosition(secondPosition), a);
        break;
    default:
        break;
    }
    return !p.empty();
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
    for (EventIterator event = first; event != last && !p.empty(); ++event)
        MapForward(event->m_type, event->m_position, event->m_secondPosition, p);
    return MakePosition(p);
}
