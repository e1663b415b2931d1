#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Which items of a list, each reaching a range of pixel rows, reach a given row, for rows asked for from the top down:
// an item joins at its first row and leaves after its last, so each row costs the items it meets rather than a look
// at every item. A picture of thousands of small stroke pieces asks this for every one of its rows.
//
// Up to s_walks walks go down the rows side by side, each asked for by one thread: a picture shaded by several
// threads gives each its own walk over its own rows. Once ordered, walks share nothing but the items.
class SR_RowSchedule
{
public:
    static constexpr int s_walks = 8;

    // Items are numbered in the order they are added; an item whose last row comes before its first reaches none.
    void Add(int32_t first, int32_t last);
    void Clear();
    std::size_t GetCount() const { return m_items.size(); }
    // Orders the items by their first rows. The first question after an item was added does it too; walks asked for
    // on several threads at once need it done before.
    void Order();

    // The items reaching the row, in the order they were added. Asking a walk for a row above the last one it was
    // asked for starts it from the top again.
    const std::vector<uint32_t>& At(int32_t row, int walk = 0);

private:
    struct Item
    {
        int32_t first;
        int32_t last;
    };
    struct Walk
    {
        std::size_t next = 0;
        std::vector<uint32_t> active;
        int32_t row = INT32_MIN;

        void Restart();
    };

    std::vector<Item> m_items;
    // The items by first row, made at the first question after an item was added.
    std::vector<uint32_t> m_byFirst;
    bool m_ordered = false;
    std::array<Walk, s_walks> m_walks;
};
