/*
 * Sorts item indices by first row, then lets each walk sweep that order with a cursor and a list
 * of the items reaching its current row. Adding or clearing items drops the order, and rebuilding
 * it restarts the walks, since their cursors index into it.
 */
#include "graphics/renderer/SR_RowSchedule.h"

#include <algorithm>

void SR_RowSchedule::Add(int32_t first, int32_t last)
{
    m_items.push_back(Item{first, last});
    m_ordered = false;
}

void SR_RowSchedule::Clear()
{
    m_items.clear();
    m_ordered = false;
    for (Walk& walk : m_walks)
        walk.Restart();
}

void SR_RowSchedule::Walk::Restart()
{
    next = 0;
    active.clear();
    row = INT32_MIN;
}

void SR_RowSchedule::Order()
{
    if (m_ordered)
        return;
    m_byFirst.resize(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_byFirst[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_byFirst.begin(), m_byFirst.end(),
                     [this](uint32_t a, uint32_t b) { return m_items[a].first < m_items[b].first; });
    m_ordered = true;
    for (Walk& walk : m_walks)
        walk.Restart();
}

const std::vector<uint32_t>& SR_RowSchedule::At(int32_t row, int walkIndex)
{
    Order();
    Walk& walk = m_walks[std::size_t(walkIndex)];
    if (row < walk.row)
        walk.Restart();
    walk.row = row;
    std::vector<uint32_t>& active = walk.active;
    std::erase_if(active, [this, row](uint32_t item) { return m_items[item].last < row; });
    const auto joined = static_cast<std::ptrdiff_t>(active.size());
    for (; walk.next < m_byFirst.size() && m_items[m_byFirst[walk.next]].first <= row; ++walk.next) {
        const uint32_t item = m_byFirst[walk.next];
        // An item lying wholly between two asked rows is passed without joining.
        if (m_items[item].last >= row)
            active.push_back(item);
    }
    if (static_cast<std::ptrdiff_t>(active.size()) > joined) {
        // The older part is still in index order, so only newcomers need sorting. With item 0 on
        // rows 5 to 9 and item 1 on rows 2 to 6, row 5 asked after row 4 appends 0 to 1 and merges
        // to 0, 1.
        std::sort(active.begin() + joined, active.end());
        std::inplace_merge(active.begin(), active.begin() + joined, active.end());
    }
    return active;
}
