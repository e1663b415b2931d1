#pragma once

#include "graphics/drawing/GR_Joint.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

// A layer's joints by position, open-addressed in one block. Linking an end looks its position up once: a tree of
// joints cost a dozen comparisons and as many cache misses per end on a large layer, and a node allocated per joint.
//
// Positions are compared exactly, -0 and +0 as one (as GR_Point2d::PointLessXY tells them apart: not at all); a joint
// keeps the position it was made with. Walking the table (begin/end) visits the joints in x-then-y order of their
// positions, an order sorted on the first walk after a change. ForEachUnordered visits them in no set order, without
// that sort. Any change invalidates pointers to joints and the walk's iterators.
class GR_JointTable
{
public:
    using value_type = std::pair<GR_Point2d, GR_Joint>;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GR_JointTable::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        const_iterator(const GR_JointTable* table, const uint32_t* place) : m_table(table), m_place(place) {}
        reference operator*() const { return m_table->m_slots[*m_place].m_entry; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++()
        {
            ++m_place;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_place;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_place == b.m_place; }

    private:
        const GR_JointTable* m_table = nullptr;
        const uint32_t* m_place = nullptr;
    };

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // In x-then-y order of the positions.
    const_iterator begin() const;
    const_iterator end() const;

    template <class Visit> void ForEachUnordered(Visit&& visit) const
    {
        for (const Slot& slot : m_slots) {
            if (slot.m_used)
                visit(slot.m_entry);
        }
    }

    // The joint at the position; null when there is none.
    GR_Joint* Find(const GR_Point2d& position)
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = Home(position);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (!slot.m_used)
                return nullptr;
            if (SamePosition(slot.m_entry.first, position))
                return &slot.m_entry.second;
        }
    }
    const GR_Joint* Find(const GR_Point2d& position) const { return const_cast<GR_JointTable*>(this)->Find(position); }

    // The joint at the position, made empty at that position when there is none.
    GR_Joint& FindOrAdd(const GR_Point2d& position)
    {
        if (2 * (m_size + 1) > m_slots.size())
            Rehash(std::max<std::size_t>(16, 2 * m_slots.size()));
        std::size_t i = Home(position);
        for (; m_slots[i].m_used; i = Next(i)) {
            if (SamePosition(m_slots[i].m_entry.first, position))
                return m_slots[i].m_entry.second;
        }
        Slot& made = m_slots[i];
        made.m_used = true;
        made.m_entry = value_type(position, GR_Joint());
        ++m_size;
        m_orderStale = true;
        return made.m_entry.second;
    }

    // Takes out the joint at the position, if any.
    void Erase(const GR_Point2d& position);
    void Clear();
    // Room for count joints without growing.
    void Reserve(std::size_t count);

private:
    struct Slot
    {
        value_type m_entry;
        bool m_used = false;
    };

    static bool SamePosition(const GR_Point2d& a, const GR_Point2d& b) { return a.x == b.x && a.y == b.y; }
    static uint64_t HashOf(const GR_Point2d& position);
    std::size_t Home(const GR_Point2d& position) const { return static_cast<std::size_t>(HashOf(position) >> m_shift); }
    std::size_t Next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    void Rehash(std::size_t slotCount);
    void SortOrder() const;

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    // 64 minus the bits of the slot count: the home slot is the top bits of the hash.
    unsigned m_shift = 64;
    // Slot indices of the joints in position order, sorted again on the first walk after a change.
    mutable std::vector<uint32_t> m_order;
    mutable bool m_orderStale = false;
};

inline uint64_t GR_JointTable::HashOf(const GR_Point2d& position)
{
    // Adding +0 turns -0 into +0, so both zeros hash alike. Coordinates are mostly floats widened, whose low bits are
    // all zero: the multiplications and the fold spread the high bits over the top ones.
    constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;
    const auto bitsOf = [](double coordinate) { return std::bit_cast<uint64_t>(coordinate + 0.0); };
    uint64_t mixed = (bitsOf(position.x) * golden) ^ bitsOf(position.y);
    mixed ^= mixed >> 29;
    return mixed * golden;
}
