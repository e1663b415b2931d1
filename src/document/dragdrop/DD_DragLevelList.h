#pragma once

#include "document/dragdrop/DD_OwningList.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

class DD_DragLevel;

// The data half of a dragged block of columns: one dragged level per column, entry for entry with the level
// descriptors of the payload; the name of the level the block is named after; the scene it was taken from.
//
// Body: the count, then per entry an empty flag (1 for an empty entry) and the level as a typed object; the source
// name (read from version 45 on) and the scene id (i32, read from version 51 on). Store writes both always. A stored
// entry of another class than DD_DragLevel is read as an empty entry.
class DD_DragLevelList : public CPersistentObjBase
{
public:
    // No entries, empty source name, no scene.
    DD_DragLevelList();
    DD_DragLevelList(const UT_String& sourceName, const AS_DopeSheetId& sceneId);
    ~DD_DragLevelList() override;

    // Appends to the entries already present; a name or scene id the version does not hold keeps its value.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual void AddLevel(DD_DragLevel* level, bool owned);
    virtual unsigned int CountLevel() const;
    virtual DD_DragLevel* GetLevel(unsigned int index) const;
    virtual DD_DragLevel* ChangeOwnership(unsigned int index, bool owned);

    const UT_String& GetName() const { return m_sourceName; }
    AS_DopeSheetId GetSceneId() const { return m_sceneId; }

private:
    DD_OwningList<DD_DragLevel> m_levels;
    UT_String m_sourceName;
    AS_DopeSheetId m_sceneId;
};
