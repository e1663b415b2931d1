/*
 * Keeps two independent records in a bank: a map from label to cell, where a later entry replaces
 * the earlier one, and a multimap from content to shared level, where entries add up. The bank
 * list searches its banks by name and deletes just those handed over as owned.
 */
#include "document/dragdrop/DD_SharedCellsBank.h"

#include "document/dragdrop/DD_DragDataStore.h"

DD_SharedCellsBank::DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t commonId)
    : m_levelId(levelId), m_name(name), m_commonId(commonId)
{
}

DD_SharedCellsBank::DD_SharedCellsBank(const UT_String& name) : m_name(name) {}

DD_SharedCellsBank::~DD_SharedCellsBank() = default;

// Ownership of the raw pointer passes to a new shared_ptr, so the same pointer must not be passed
// twice.
void DD_SharedCellsBank::AddCell(const UT_String& label, const UT_String& newName, std::int32_t id,
                                 DD_DragDataStore* data)
{
    m_cells[label] = Cell{newName, id, std::shared_ptr<DD_DragDataStore>(data)};
}

UT_String DD_SharedCellsBank::FindCell(const UT_String& label) const
{
    const Cell* cell = GetCell(label);
    return cell ? cell->m_newName : UT_String();
}

// The pointer leads into the map: a later AddCell for the same label changes the cell it points
// to.
const DD_SharedCellsBank::Cell* DD_SharedCellsBank::GetCell(const UT_String& label) const
{
    auto const found = m_cells.find(label);
    return found == m_cells.end() ? nullptr : &found->second;
}

void DD_SharedCellsBank::AddDrawing(long content, std::int32_t commonId)
{
    m_drawings.emplace(content, commonId);
}

// With content 7 recorded for levels 3 and 4, asking for level 4 gives 2, for level 5 gives 1;
// unrecorded content 8 gives 0.
int DD_SharedCellsBank::FindDrawingInOtherCommonLevel(long content, std::int32_t commonId) const
{
    auto const [first, last] = m_drawings.equal_range(content);
    if (first == last)
        return 0;
    for (auto it = first; it != last; ++it) {
        if (it->second == commonId)
            return 2;
    }
    return 1;
}

DD_SharedCellsBankList::DD_SharedCellsBankList() = default;

DD_SharedCellsBankList::~DD_SharedCellsBankList() = default;

// When two banks share a name, the one added first is found.
DD_SharedCellsBank* DD_SharedCellsBankList::FindBank(const UT_String& name) const
{
    for (DD_SharedCellsBank* bank : m_banks) {
        if (bank->GetName() == name)
            return bank;
    }
    return nullptr;
}

void DD_SharedCellsBankList::AddBank(DD_SharedCellsBank* bank, bool owned)
{
    if (!bank)
        return;
    // A bank added without ownership must outlive its use through this list.
    m_banks.push_back(bank);
    if (owned)
        m_owned.emplace_back(bank);
}
