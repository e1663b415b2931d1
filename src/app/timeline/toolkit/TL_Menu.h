#pragma once

#include "app/timeline/toolkit/TL_MenuItem.h"
#include "foundation/strings/UT_String.h"

#include <vector>

// A menu or submenu that a window fills in FillMenu. It lists its items' addresses: the items must outlive the
// menu's use.
class TL_Menu : public TL_MenuItem
{
public:
    TL_Menu() = default;
    explicit TL_Menu(const UT_String& name) : m_name(name) {}

    // Appends the address; the same item twice gives two entries.
    void AddItem(const TL_MenuItem& item) { m_items.push_back(&item); }
    int GetNumberOfItems() const { return static_cast<int>(m_items.size()); }
    const TL_MenuItem* GetItem(int index) const { return m_items[static_cast<size_t>(index)]; }
    UT_String GetItemName() const { return m_name; }
    // Forgets the items; deletes nothing.
    void Clear() { m_items.clear(); }

private:
    std::vector<const TL_MenuItem*> m_items;
    UT_String m_name;
};
