#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What one drop learns about the cells it places, kept under a name so that every level of the drop finds it: for
// each label of the source (a drawing or sound name), the name that the content received in the target. Later cells
// that carry only the label find the content again through it.
class DD_SharedCellsBank
{
public:
    // A bank of one level: its level id and the id of its shared data (the raw ids of the scene model).
    DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t commonLevelId);
    // A bank known by its name only.
    explicit DD_SharedCellsBank(const UT_String& name);

    const UT_String& GetName() const { return m_name; }
    std::int32_t GetLevelId() const { return m_levelId; }
    std::int32_t GetCommonLevelId() const { return m_commonLevelId; }

    // Records, or replaces, the name the label's content received.
    void AddCell(const UT_String& label, const UT_String& newName);
    // The name recorded for the label; empty when none.
    UT_String FindCell(const UT_String& label) const;

private:
    UT_String m_name;
    std::int32_t m_levelId = -1;
    std::int32_t m_commonLevelId = -1;
    std::map<UT_String, UT_String> m_cells;
};

// The banks of one drop, found by name.
class DD_SharedCellsBankList
{
public:
    DD_SharedCellsBankList();
    DD_SharedCellsBankList(const DD_SharedCellsBankList&) = delete;
    DD_SharedCellsBankList& operator=(const DD_SharedCellsBankList&) = delete;
    ~DD_SharedCellsBankList();

    // The first bank of that name, or null.
    DD_SharedCellsBank* FindBank(const UT_String& name) const;
    // Adds the bank; the list deletes it at the end when owned.
    void AddBank(DD_SharedCellsBank* bank, bool owned);

private:
    std::vector<DD_SharedCellsBank*> m_banks;
    std::vector<std::unique_ptr<DD_SharedCellsBank>> m_owned;
};
