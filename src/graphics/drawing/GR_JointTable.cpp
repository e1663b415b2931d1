/*
 * Joints sit in a power-of-two array of slots, at most half full, so every linear probe ends at a
 * free slot. Growing and erasing move joints between slots and mark the walk order stale; begin or
 * end then rebuilds it as sorted slot indices.
 */
#include "graphics/drawing/GR_JointTable.h"

#include <algorithm>
#include <bit>
#include <utility>

GR_JointTable::const_iterator GR_JointTable::begin() const
{
    if (m_orderStale)
        SortOrder();
    return const_iterator(this, m_order.data());
}

GR_JointTable::const_iterator GR_JointTable::end() const
{
    if (m_orderStale)
        SortOrder();
    return const_iterator(this, m_order.data() + m_order.size());
}

void GR_JointTable::SortOrder() const
{
    m_order.clear();
    m_order.reserve(m_size);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].m_used)
            m_order.push_back(static_cast<uint32_t>(i));
    }
    // Positions are distinct, so the order is total.
    const GR_Point2d::PointLessXY less;
    std::sort(m_order.begin(), m_order.end(), [this, &less](uint32_t a, uint32_t b) {
        return less(m_slots[a].m_entry.first, m_slots[b].m_entry.first);
    });
    m_orderStale = false;
}

void GR_JointTable::Erase(const GR_Point2d& position)
{
    if (m_slots.empty())
        return;
    std::size_t hole = Home(position);
    for (;; hole = Next(hole)) {
        if (!m_slots[hole].m_used)
            return;
        if (SamePosition(m_slots[hole].m_entry.first, position))
            break;
    }
    // Linear probing without tombstones: each joint after the hole in its run moves back into it unless the hole
    // lies before the joint's home slot (cyclically), where a search for it would never look.
    for (std::size_t i = Next(hole); m_slots[i].m_used; i = Next(i)) {
        const std::size_t home = Home(m_slots[i].m_entry.first);
        // With 16 slots, hole 14 and i 1, a joint whose home is 15 stays, while one whose home is
        // 14 moves into the hole.
        const bool homeAfterHole = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (homeAfterHole)
            continue;
        m_slots[hole] = m_slots[i];
        hole = i;
    }
    m_slots[hole] = Slot();
    --m_size;
    m_orderStale = true;
}

void GR_JointTable::Clear()
{
    m_slots = std::vector<Slot>();
    // Shifting a 64-bit hash by 64 is undefined, so Home must not be called until Rehash has made
    // slots.
    m_shift = 64;
    m_size = 0;
    m_order.clear();
    m_orderStale = false;
}

void GR_JointTable::Reserve(std::size_t count)
{
    std::size_t slotCount = 16;
    // Twice the count keeps the load within half: 8 joints fit 16 slots, 9 need 32.
    while (slotCount < 2 * count)
        slotCount *= 2;
    if (slotCount > m_slots.size())
        Rehash(slotCount);
}

void GR_JointTable::Rehash(std::size_t slotCount)
{
    std::vector<Slot> former = std::exchange(m_slots, std::vector<Slot>(slotCount));
    // 16 slots give a shift of 60, which leaves the top four bits of the hash, 0 to 15.
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(slotCount));
    for (const Slot& slot : former) {
        if (!slot.m_used)
            continue;
        std::size_t i = Home(slot.m_entry.first);
        // Positions in the former slots are already distinct, so only a free slot is sought.
        while (m_slots[i].m_used)
            i = Next(i);
        m_slots[i] = slot;
    }
    m_orderStale = true;
}
