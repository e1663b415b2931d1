#include "document/dragdrop/DD_SharedCellsBank.h"

DD_SharedCellsBank::DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t commonLevelId)
    : m_name(name), m_levelId(levelId), m_commonLevelId(commonLevelId)
{
}

DD_SharedCellsBank::DD_SharedCellsBank(const UT_String& name) : m_name(name) {}

void DD_SharedCellsBank::AddCell(const UT_String& label, const UT_String& newName)
{
    m_cells[label] = newName;
}

UT_String DD_SharedCellsBank::FindCell(const UT_String& label) const
{
    const auto found = m_cells.find(label);
    return found == m_cells.end() ? UT_String() : found->second;
}

DD_SharedCellsBankList::DD_SharedCellsBankList() = default;

DD_SharedCellsBankList::~DD_SharedCellsBankList() = default;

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
    m_banks.push_back(bank);
    if (owned)
        m_owned.emplace_back(bank);
}
