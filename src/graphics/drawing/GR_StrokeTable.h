#pragma once

#include "graphics/drawing/GR_AddressHash.h"
#include "graphics/drawing/GR_Prefetch.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A table from objects (by address) to small values, open-addressed in one block. Building a layer looks up every
// stroke in such tables several times: a table with a node per stroke allocated and freed tens of thousands of nodes
// per build and scattered them over memory. Clear empties the table by starting a new generation, keeping its room,
// so emptying a large table between builds touches nothing.
//
// Only looked up, never walked: nothing depends on the order of addresses.
template <class Value> class GR_StrokeTable
{
public:
    // Room for count keys without growing.
    void Reserve(std::size_t count)
    {
        if (2 * count > m_slots.size())
            Rehash(2 * count);
    }

    void Clear()
    {
        m_size = 0;
        if (++m_generation != 0)
            return;
        // After 2^32 generations a stale slot could pass for a live one: start the count again.
        for (Slot& slot : m_slots)
            slot.m_generation = 0;
        m_generation = 1;
    }

    std::size_t Size() const { return m_size; }

    // The value of key; null when absent.
    Value* Find(const void* key)
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = Home(key);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (slot.m_generation != m_generation)
                return nullptr;
            if (slot.m_key == key)
                return &slot.m_value;
        }
    }
    const Value* Find(const void* key) const { return const_cast<GR_StrokeTable*>(this)->Find(key); }

    // Starts loading the slot where the search for key begins, for a lookup a few steps later: the slots of a large
    // table lie far apart and each first lookup would wait for main memory.
    void Prefetch(const void* key) const
    {
        if (!m_slots.empty())
            GR_PrefetchLine(&m_slots[Home(key)]);
    }

    // The value of key, added value-initialised when absent; second tells whether it was added.
    std::pair<Value*, bool> TryEmplace(const void* key)
    {
        if (2 * (m_size + 1) > m_slots.size())
            Rehash(2 * (m_size + 1));
        for (std::size_t i = Home(key);; i = Next(i)) {
            Slot& slot = m_slots[i];
            if (slot.m_generation != m_generation) {
                slot = Slot{key, m_generation, Value()};
                ++m_size;
                return {&slot.m_value, true};
            }
            if (slot.m_key == key)
                return {&slot.m_value, false};
        }
    }

private:
    struct Slot
    {
        const void* m_key = nullptr;
        uint32_t m_generation = 0;
        Value m_value{};
    };

    std::size_t Home(const void* key) const { return static_cast<std::size_t>(GR_MixAddress(key) >> m_shift); }
    std::size_t Next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    void Rehash(std::size_t wanted)
    {
        std::size_t capacity = 16;
        unsigned shift = 60;
        while (capacity < wanted) {
            capacity *= 2;
            --shift;
        }
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        m_shift = shift;
        const uint32_t live = m_generation;
        m_generation = 1;
        m_size = 0;
        for (const Slot& slot : old) {
            if (slot.m_generation == live)
                *TryEmplace(slot.m_key).first = slot.m_value;
        }
    }

    std::vector<Slot> m_slots;
    uint32_t m_generation = 1;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

// A set of objects by address, walked in the order they first came in: a layer notes every stroke inserted since its
// topology was last up to date, thousands at a paint's copies, and a node allocated per stroke cost more than the
// patch that reads them. An object taken out keeps its place in the list, marked gone, until the set is cleared, and
// takes it again if it comes back.
template <class Object> class GR_StrokeTableSet
{
public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool contains(const Object* object) const
    {
        const bool* live = m_live.Find(object);
        return live && *live;
    }
    void insert(const Object* object)
    {
        const auto [live, added] = m_live.TryEmplace(object);
        if (added)
            m_inOrder.push_back(object);
        if (!*live)
            ++m_count;
        *live = true;
    }
    void erase(const Object* object)
    {
        bool* live = m_live.Find(object);
        if (live && *live) {
            *live = false;
            --m_count;
        }
    }
    void clear()
    {
        m_inOrder.clear();
        m_live.Clear();
        m_count = 0;
    }
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (const Object* object : m_inOrder) {
            if (contains(object))
                visit(object);
        }
    }

private:
    std::vector<const Object*> m_inOrder;
    GR_StrokeTable<bool> m_live;
    std::size_t m_count = 0;
};
