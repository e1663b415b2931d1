#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which items of a list, each reaching a range of pixel rows, reach a given row, for rows asked for from the top down:
// an item joins at its first row and leaves after its last, so each row costs the items it meets rather than a look
// at every item. A picture of thousands of small stroke pieces asks this for every one of its rows.
class SR_RowSchedule
{
public:
    // Items are numbered in the order they are added; an item whose last row comes before its first reaches none.
    void Add(int32_t first, int32_t last);
    void Clear();
    std::size_t GetCount() const { return m_items.size(); }

    // The items reaching the row, in the order they were added. Asking for a row above the last one asked for
    // starts the walk from the top again.
    const std::vector<uint32_t>& At(int32_t row);

private:
    struct Item
    {
        int32_t first;
        int32_t last;
    };

    void Restart();

    std::vector<Item> m_items;
    // The items by first row, made at the first question after an item was added.
    std::vector<uint32_t> m_byFirst;
    bool m_ordered = false;
    std::size_t m_next = 0;
    std::vector<uint32_t> m_active;
    int32_t m_row = INT32_MIN;
};
