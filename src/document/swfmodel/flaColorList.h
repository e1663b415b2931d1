#pragma once

#include "document/swfmodel/flaColor.h"

#include <memory>
#include <unordered_map>
#include <vector>

// The fill styles or the line styles of one shape part, in order; the list owns its entries.
class flaColorList
{
public:
    // A style array of this many entries or more is written as this byte followed by its 16-bit count.
    static constexpr std::size_t kLongCount = 255;

    flaColor* Add(std::unique_ptr<flaColor> colour);
    void DeleteAllElements()
    {
        m_colours.clear();
        m_positions.clear();
    }
    std::size_t size() const { return m_colours.size(); }
    bool empty() const { return m_colours.empty(); }
    flaColor* operator[](std::size_t index) const { return m_colours[index].get(); }

    // Whether some entry has the same four colour bytes (type and ids are not compared).
    bool CheckColorAlreadyExist(flaColor const& colour) const;
    // Whether the very entry is in the list.
    bool CheckPtrInList(flaColor const* colour) const { return IndexOf(colour) != 0; }
    // The 1-based position of the entry, 0 when absent (or null).
    int IndexOf(flaColor const* colour) const;

private:
    std::vector<std::unique_ptr<flaColor>> m_colours;
    // Each entry's 1-based position: every edge of a shape asks for its styles' positions, and shapes hold
    // thousands of styles.
    std::unordered_map<flaColor const*, int> m_positions;
};
