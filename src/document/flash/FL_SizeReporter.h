#pragma once

#include "document/swfmodel/flaDump.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

class FL_FlashExport;

// Where the bytes of an exported movie went. Every object the exporter creates carries a cost code, the index of
// an item of this tree (scenes, their frames and levels, and below the levels what was written for them); the
// writer charges each bit it writes to the current code, and the reporter adds it up the item's parents. Item 0
// collects what belongs to no object (the file header, untracked tags). Counts are 64-bit: a movie of 512 MiB or
// more would overflow 32-bit bit counts.
class FL_SizeReporter : public flaDump::SizeCallback
{
public:
    class Item
    {
    public:
        Item(UT_String const& name, std::uint32_t parent) : m_name(name), m_parent(parent) {}

        UT_String const& GetName() const { return m_name; }
        void AddBits(std::uint64_t bits) { m_bitCount += bits; }
        std::uint64_t GetBitCount() const { return m_bitCount; }
        void SetParent(std::uint32_t parent) { m_parent = parent; }
        // 0 for a top-level item.
        std::uint32_t GetParent() const { return m_parent; }

    private:
        UT_String m_name;
        std::uint32_t m_parent;
        std::uint64_t m_bitCount = 0;
    };
    using ItemIterator = std::vector<Item>::const_iterator;

    // The engine that made the reporter (null for a reporter of its own), kept for the exporters that reach the
    // engine through it.
    explicit FL_SizeReporter(FL_FlashExport* owner);

    FL_FlashExport* GetOwner() const { return m_owner; }

    // A new item under `parent` (0: top level), its code returned; while an override is set, the override and no
    // new item, so that everything a sprite's frames create is charged to the sprite.
    std::uint32_t AddItem(UT_String const& name, std::uint32_t parent);
    // Null for a code no item has.
    Item* GetItem(std::uint32_t code);
    std::size_t GetItemCount() const { return m_items.size(); }

    // Adds the bits to the item and every ancestor, and to the total. A code no item has is charged to item 0.
    void ReportBits(std::uint32_t code, std::uint32_t bits) override;
    std::uint64_t GetTotalSize() const { return m_totalBits; }

    void AddHeader(UT_String const& line);
    // Every header line followed by CR LF; without any, the text that says so.
    UT_String GetHeader() const;

    void SetCostCodeOverride(std::uint32_t code) { m_costCodeOverride = code; }
    void ClearCostCodeOverride() { m_costCodeOverride = 0; }

    // Puts the items in tree order: item 0, then each top-level item followed by its whole subtree, siblings in
    // the order they were created. The codes handed out no longer name the same items, so this runs on a copy
    // once nothing more will be reported.
    void SortItems();
    ItemIterator BeginItems() const { return m_items.begin(); }
    ItemIterator EndItems() const { return m_items.end(); }
    // 1 for a top-level item (and item 0), one more for every further ancestor.
    int GetItemLevel(ItemIterator item) const;

    // The size report: the header, the title, then one line per item in tree order (indented by depth, long
    // names cut, the size in bytes right-aligned after a tab). Sorts a copy; this reporter is left as it is.
    UT_String BuildReport() const;

private:
    // The item's parent when it is a real ancestor: parents always come before their children, so a walk that
    // follows only smaller indexes ends even when a parent was set by hand.
    bool HasAncestor(std::uint32_t code) const;

    FL_FlashExport* m_owner;
    std::vector<UT_String> m_headers;
    std::vector<Item> m_items;
    std::uint32_t m_costCodeOverride = 0;
    std::uint64_t m_totalBits = 0;
};
