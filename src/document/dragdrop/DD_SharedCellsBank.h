#pragma once

#include "foundation/strings/UT_String.h"
#include <cstdint>

#include <map>
#include <memory>
#include <vector>

class DD_DragDataStore;

// What one drop has done so far, known by a name: for a level that receives cells, which drawing each dragged label
// became (its name and id, and the content a drop replaced, kept for undo); for the global bank, which shared level
// data each dropped content object went into, so that one content dropped into two levels is copied for the second.
class DD_SharedCellsBank
{
public:
    // The name of the bank that follows contents across the levels of one drop.
    static constexpr char s_globalBankName[] = "<*GlobalBank*>";

    struct Cell
    {
        UT_String m_newName;
        std::int32_t m_drawingId = -1;
        std::shared_ptr<DD_DragDataStore> m_oldContent;
    };

    DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t commonId);
    explicit DD_SharedCellsBank(const UT_String& name);
    ~DD_SharedCellsBank();

    // Records or replaces what the label became; the bank owns the data store (which may be null).
    void AddCell(const UT_String& label, const UT_String& newName, std::int32_t id = -1,
                 DD_DragDataStore* data = nullptr);
    // The name recorded for the label; empty when none.
    UT_String FindCell(const UT_String& label) const;
    const Cell* GetCell(const UT_String& label) const;
    // Every entry, by label in name order.
    const std::map<UT_String, Cell>& GetCells() const { return m_cells; }

    void AddDrawing(long content, std::int32_t commonId);
    // 0 not recorded, 2 recorded for this shared level, 1 for another.
    int FindDrawingInOtherCommonLevel(long content, std::int32_t commonId) const;

    const UT_String& GetName() const { return m_name; }
    std::int32_t GetLevelId() const { return m_levelId; }
    std::int32_t GetCommonLevelId() const { return m_commonId; }

private:
    std::int32_t m_levelId = -1;
    UT_String m_name;
    std::int32_t m_commonId = -1;
    std::map<UT_String, Cell> m_cells;
    std::multimap<long, std::int32_t> m_drawings;
};

// The banks of one drop, found by name.
class DD_SharedCellsBankList
{
public:
    DD_SharedCellsBankList();
    ~DD_SharedCellsBankList();
    DD_SharedCellsBankList(const DD_SharedCellsBankList&) = delete;
    DD_SharedCellsBankList& operator=(const DD_SharedCellsBankList&) = delete;

    DD_SharedCellsBank* FindBank(const UT_String& name) const;
    void AddBank(DD_SharedCellsBank* bank, bool owned);
    const std::vector<DD_SharedCellsBank*>& GetBanks() const { return m_banks; }

private:
    std::vector<DD_SharedCellsBank*> m_banks;
    std::vector<std::unique_ptr<DD_SharedCellsBank>> m_owned;
};
