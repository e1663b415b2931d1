#pragma once

#include "graphics/fill/GR_PaintCellGrid.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The boxes of the outlines one paint search has found, in a uniform grid over the drawing, so that the outlines that
// may hold a point are found among the few whose boxes share its cell instead of among every island found so far.
// Points and boxes beyond the area fall into its border cells. Each cell chains its outlines through one list of
// entries: a search of a large drawing adds thousands of islands over thousands of cells, and a list of its own per
// cell cost an allocation for every cell an island first reached.
class GR_PaintOutlineIndex
{
    static constexpr uint32_t s_none = ~uint32_t(0);

    struct Entry
    {
        uint32_t m_outline;
        uint32_t m_next;
    };

public:
    // The outlines of one cell, newest first.
    class Outlines
    {
    public:
        class Iterator
        {
        public:
            Iterator(const std::vector<Entry>* entries, uint32_t at) : m_entries(entries), m_at(at) {}
            uint32_t operator*() const { return (*m_entries)[m_at].m_outline; }
            Iterator& operator++()
            {
                m_at = (*m_entries)[m_at].m_next;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

        private:
            const std::vector<Entry>* m_entries;
            uint32_t m_at;
        };

        Outlines(const std::vector<Entry>* entries, uint32_t first) : m_entries(entries), m_first(first) {}
        Iterator begin() const { return Iterator(m_entries, m_first); }
        Iterator end() const { return Iterator(m_entries, s_none); }

    private:
        const std::vector<Entry>* m_entries;
        uint32_t m_first;
    };

    // Empties the index and lays a grid of about `cells` cells over the area.
    void Reset(const GR_Box2d& area, std::size_t cells);
    void Add(uint32_t outline, const GR_Box2d& box);
    // The outlines added whose boxes share the point's cell, each once, the one added last first.
    Outlines At(const GR_Point2d& point) const;

private:
    GR_PaintCellGrid m_grid;
    // Per cell, its newest entry.
    std::vector<uint32_t> m_heads;
    std::vector<Entry> m_entries;
};
