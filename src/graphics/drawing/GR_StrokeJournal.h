#pragma once

#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

// The strokes an edit bracket touches, each with a small value, walked in creation order. Most strokes of a bracket
// are new and come in creation order, after every stroke journaled before: those are appended to a sorted list
// instead of getting a tree node each, allocated, balanced in and freed again. A stroke older than the newest one
// listed (an old stroke erased or moved after a new one was made) waits in a tree until the list is walked, so that
// no arrival order makes the list shift for every stroke. Entries leaving the journal are marked gone and dropped
// when the list is put in order again; the oldest entries go from the front without a shift.
//
// Strokes are named by creation serial, read once from the stroke: a stroke deleted while journaled is never looked
// up again, and a new stroke at its address is another stroke.
template <class Value> class GR_StrokeJournal
{
public:
    struct Entry
    {
        uint64_t m_serial;
        // Null once the entry has left the journal.
        GR_VectorStroke* m_stroke;
        Value m_value;
    };

    bool empty() const { return m_live == 0; }
    std::size_t size() const { return m_live; }

    // Forgets every stroke. The list keeps its room for the next bracket (the paint fill fills one of thousands of
    // strokes at every click) unless it is larger than any such bracket.
    void clear()
    {
        static constexpr std::size_t s_keptRoom = 65536;
        if (m_sorted.capacity() > s_keptRoom)
            std::vector<Entry>().swap(m_sorted);
        else
            m_sorted.clear();
        m_late.clear();
        m_head = 0;
        m_live = 0;
        m_gone = 0;
    }

    // The value of the stroke; null when the stroke is not journaled.
    Value* Find(const GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        if (Entry* entry = FindSorted(serial))
            return entry->m_stroke ? &entry->m_value : nullptr;
        const auto late = m_late.find(serial);
        return late != m_late.end() ? &late->second.m_value : nullptr;
    }
    bool contains(const GR_VectorStroke* stroke) const
    {
        return const_cast<GR_StrokeJournal*>(this)->Find(stroke) != nullptr;
    }

    // The value of the stroke, value-initialised when the stroke was not journaled.
    Value& operator[](GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        if (m_head == m_sorted.size() && m_late.empty()) {
            m_sorted.clear();
            m_head = 0;
        }
        if (m_sorted.empty() || m_sorted.back().m_serial < serial) {
            // The last entry listed, gone or not, is the newest since the list was last put in order, and every late
            // entry is older than it: a newer stroke is nowhere yet.
            m_sorted.push_back(Entry{serial, stroke, Value()});
            ++m_live;
            return m_sorted.back().m_value;
        }
        if (Entry* entry = FindSorted(serial)) {
            if (!entry->m_stroke) {
                // The stroke left the journal and comes back (a stroke cut in a later pass of the same bracket).
                *entry = Entry{serial, stroke, Value()};
                --m_gone;
                ++m_live;
            }
            return entry->m_value;
        }
        const auto [late, added] = m_late.try_emplace(serial, Entry{serial, stroke, Value()});
        m_live += added ? 1 : 0;
        return late->second.m_value;
    }

    void erase(const GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        if (Entry* entry = FindSorted(serial)) {
            if (entry->m_stroke)
                Leave(*entry);
            return;
        }
        m_live -= m_late.erase(serial);
    }

    // Puts the late entries in their place among the others and drops the gone ones: the list is then one run in
    // creation order. Walks and Front ask for it; between them, erasing keeps the order.
    void Sort()
    {
        // Gone entries are skipped by the walks; they are dropped only when they outnumber the rest.
        if (m_late.empty() && m_gone <= m_live)
            return;
        std::vector<Entry> merged;
        merged.reserve(m_live);
        auto late = m_late.begin();
        for (std::size_t i = m_head; i < m_sorted.size(); ++i) {
            const Entry& entry = m_sorted[i];
            if (!entry.m_stroke)
                continue;
            for (; late != m_late.end() && late->first < entry.m_serial; ++late)
                merged.push_back(late->second);
            merged.push_back(entry);
        }
        for (; late != m_late.end(); ++late)
            merged.push_back(late->second);
        m_sorted.swap(merged);
        m_late.clear();
        m_head = 0;
        m_gone = 0;
    }

    // The oldest journaled stroke's entry; the journal must not be empty.
    Entry& Front()
    {
        if (!m_late.empty())
            Sort();
        SkipGone();
        return m_sorted[m_head];
    }
    void PopFront() { Leave(Front()); }

    // Visits every entry in creation order. The visit returns true when the entry leaves the journal; it may erase
    // other strokes, but journals none.
    template <class Visit> void ForEachInOrder(Visit visit)
    {
        Sort();
        for (std::size_t i = m_head; i < m_sorted.size(); ++i) {
            Entry& entry = m_sorted[i];
            if (entry.m_stroke && visit(entry))
                Leave(entry);
        }
    }

    // Visits every entry, in no particular order.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (std::size_t i = m_head; i < m_sorted.size(); ++i) {
            if (m_sorted[i].m_stroke)
                visit(m_sorted[i]);
        }
        for (const auto& [serial, entry] : m_late)
            visit(entry);
    }

private:
    Entry* FindSorted(uint64_t serial)
    {
        const auto begin = m_sorted.begin() + static_cast<std::ptrdiff_t>(m_head);
        const auto found = std::lower_bound(begin, m_sorted.end(), serial,
                                            [](const Entry& entry, uint64_t key) { return entry.m_serial < key; });
        return found != m_sorted.end() && found->m_serial == serial ? &*found : nullptr;
    }

    // Marks a listed entry gone; the front ones go at once.
    void Leave(Entry& entry)
    {
        entry.m_stroke = nullptr;
        --m_live;
        ++m_gone;
        SkipGone();
    }

    void SkipGone()
    {
        while (m_head < m_sorted.size() && !m_sorted[m_head].m_stroke) {
            ++m_head;
            --m_gone;
        }
    }

    // In creation order from m_head; gone entries keep their serial so that the order stays searchable.
    std::vector<Entry> m_sorted;
    std::size_t m_head = 0;
    std::map<uint64_t, Entry> m_late;
    std::size_t m_live = 0;
    // Gone entries of m_sorted at or after m_head.
    std::size_t m_gone = 0;
};
