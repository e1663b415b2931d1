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
    Restart();
}

void SR_RowSchedule::Restart()
{
    m_next = 0;
    m_active.clear();
    m_row = INT32_MIN;
}

const std::vector<uint32_t>& SR_RowSchedule::At(int32_t row)
{
    if (!m_ordered) {
        m_byFirst.resize(m_items.size());
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_byFirst[i] = static_cast<uint32_t>(i);
        std::stable_sort(m_byFirst.begin(), m_byFirst.end(),
                         [this](uint32_t a, uint32_t b) { return m_items[a].first < m_items[b].first; });
        m_ordered = true;
        Restart();
    }
    if (row < m_row)
        Restart();
    m_row = row;
    std::erase_if(m_active, [this, row](uint32_t item) { return m_items[item].last < row; });
    const auto joined = static_cast<std::ptrdiff_t>(m_active.size());
    for (; m_next < m_byFirst.size() && m_items[m_byFirst[m_next]].first <= row; ++m_next) {
        const uint32_t item = m_byFirst[m_next];
        if (m_items[item].last >= row)
            m_active.push_back(item);
    }
    if (static_cast<std::ptrdiff_t>(m_active.size()) > joined) {
        std::sort(m_active.begin() + joined, m_active.end());
        std::inplace_merge(m_active.begin(), m_active.begin() + joined, m_active.end());
    }
    return m_active;
}
