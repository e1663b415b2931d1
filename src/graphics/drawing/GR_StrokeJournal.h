#pragma once

#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Strokes, each with a value, walked in creation order: the strokes an edit bracket touches, the strokes of the grid
// index. Most strokes come in creation order, after every stroke listed before: those are appended to a sorted list
// instead of getting a tree node each, allocated, balanced in and freed again. A stroke older than the newest one
// listed (an old stroke erased or moved after a new one was made, a drawing indexed layer by layer) waits in a tree
// until the list is walked, so that no arrival order makes the list shift for every stroke. Entries leaving the
// journal are marked gone and dropped when the list is put in order again; the oldest entries go from the front
// without a shift. Values are moved, never copied, when the list is put in order: a value's own heap block stays
// where it is.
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
        if (m_sorted.capacity() > s_keptRoom) {
            std::vector<Entry>().swap(m_sorted);
            std::vector<uint64_t>().swap(m_serials);
        } else {
            m_sorted.clear();
            m_serials.clear();
        }
        m_late.clear();
        m_head = 0;
        m_live = 0;
        m_gone = 0;
    }

    // The value of the stroke; null when the stroke is not journaled.
    Value* Find(const GR_VectorStroke* stroke) { return FindSerial(stroke->GetSerial()); }
    // The same by the stroke's serial, for a stroke that may be deleted already.
    Value* FindSerial(uint64_t serial)
    {
        if (Entry* entry = FindSorted(serial))
            return entry->m_stroke ? &entry->m_value : nullptr;
        if (m_late.empty())
            return nullptr;
        const auto late = m_late.find(serial);
        return late != m_late.end() ? &late->second.m_value : nullptr;
    }
    const Value* Find(const GR_VectorStroke* stroke) const { return const_cast<GR_StrokeJournal*>(this)->Find(stroke); }
    bool contains(const GR_VectorStroke* stroke) const { return Find(stroke) != nullptr; }

    // The value of the stroke, value-initialised when the stroke was not journaled.
    Value& operator[](GR_VectorStroke* stroke) { return *try_emplace(stroke).first; }

    // The value of the stroke and whether it was journaled just now, value-initialised.
    std::pair<Value*, bool> try_emplace(GR_VectorStroke* stroke)
    {
        const uint64_t serial = stroke->GetSerial();
        if (m_head == m_sorted.size() && m_late.empty()) {
            m_sorted.clear();
            m_serials.clear();
            m_head = 0;
        }
        if (m_serials.empty() || m_serials.back() < serial) {
            // The last entry listed, gone or not, is the newest since the list was last put in order, and every late
            // entry is older than it: a newer stroke is nowhere yet.
            m_sorted.push_back(Entry{serial, stroke, Value()});
            m_serials.push_back(serial);
            ++m_live;
            return {&m_sorted.back().m_value, true};
        }
        if (Entry* entry = FindSorted(serial)) {
            if (entry->m_stroke)
                return {&entry->m_value, false};
            // The stroke left the journal and comes back (a stroke cut in a later pass of the same bracket, a stroke
            // indexed again after its erasure).
            *entry = Entry{serial, stroke, Value()};
            --m_gone;
            ++m_live;
            return {&entry->m_value, true};
        }
        const auto [late, added] = m_late.try_emplace(serial, Entry{serial, stroke, Value()});
        m_live += added ? 1 : 0;
        return {&late->second.m_value, added};
    }

    void erase(const GR_VectorStroke* stroke) { EraseSerial(stroke->GetSerial()); }
    void EraseSerial(uint64_t serial)
    {
        if (Entry* entry = FindSorted(serial)) {
            if (entry->m_stroke)
                Leave(*entry);
            return;
        }
        if (!m_late.empty())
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
        std::vector<uint64_t> serials;
        merged.reserve(m_live);
        serials.reserve(m_live);
        const auto take = [&](Entry& entry) {
            serials.push_back(entry.m_serial);
            merged.push_back(std::move(entry));
        };
        auto late = m_late.begin();
        for (std::size_t i = m_head; i < m_sorted.size(); ++i) {
            if (!m_sorted[i].m_stroke)
                continue;
            for (; late != m_late.end() && late->first < m_serials[i]; ++late)
                take(late->second);
            take(m_sorted[i]);
        }
        for (; late != m_late.end(); ++late)
            take(late->second);
        m_sorted.swap(merged);
        m_serials.swap(serials);
        m_late.clear();
        m_head = 0;
        m_gone = 0;
    }

    // Drops the gone entries once they are many and outnumber the listed ones, so that a journal kept for long (the
    // grid index, through strokes made and erased click after click) does not grow with every stroke it ever held.
    // Never during a walk.
    void DropGoneWhenMostlyGone()
    {
        static constexpr std::size_t s_fewGone = 32;
        if (m_gone >= s_fewGone && 2 * m_gone > m_sorted.size() - m_head)
            Sort();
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
    // The listed entry with this serial, gone or not. A binary search without branches on the comparison: every walk
    // step of a paint fill asks the grid for a stroke's runs, and which half holds it is as good as random. Serials
    // are unique, so the last one not above the serial sought is it when it is there at all.
    // Serials are handed out one after another, so the list is nearly dense: a guess by proportion lands on or next
    // to the serial, where a binary search over a large journal meets a cold cache line at every halving.
    Entry* FindSorted(uint64_t serial)
    {
        const std::size_t begin = m_head;
        const std::size_t end = m_serials.size();
        if (begin == end || serial < m_serials[begin] || serial > m_serials[end - 1])
            return nullptr;
        const uint64_t span = m_serials[end - 1] - m_serials[begin];
        const double share =
            span == 0 ? 0.0 : static_cast<double>(serial - m_serials[begin]) / static_cast<double>(span);
        const std::size_t guess =
            std::min(end - 1, begin + static_cast<std::size_t>(share * static_cast<double>(end - 1 - begin)));
        // Widened by doubling steps until m_serials[low] <= serial <= m_serials[high]; the ends bound both walks.
        std::size_t low = guess;
        std::size_t high = guess;
        for (std::size_t step = 1; m_serials[high] < serial; step *= 2) {
            low = high;
            high = std::min(end - 1, high + step);
        }
        for (std::size_t step = 1; m_serials[low] > serial; step *= 2) {
            high = low;
            low = low - begin > step ? low - step : begin;
        }
        const auto found = std::lower_bound(m_serials.begin() + static_cast<std::ptrdiff_t>(low),
                                            m_serials.begin() + static_cast<std::ptrdiff_t>(high) + 1, serial);
        return *found == serial ? &m_sorted[static_cast<std::size_t>(found - m_serials.begin())] : nullptr;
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
    // The serials of m_sorted's entries again, apart from them: a look-up searches a few cache lines of numbers rather
    // than one line per entry it passes.
    std::vector<uint64_t> m_serials;
    std::size_t m_head = 0;
    std::map<uint64_t, Entry> m_late;
    std::size_t m_live = 0;
    // Gone entries of m_sorted at or after m_head.
    std::size_t m_gone = 0;
};
