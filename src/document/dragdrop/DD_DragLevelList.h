#pragma once

#include "document/dragdrop/DD_OwningList.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

class DD_DragLevel;

// The data half of a dragged block of columns: one dragged level per column, entry for entry with the level
// descriptors of the payload; the name of the level the block is named after; the scene it was taken from and the
// open project that scene belonged to. Scene ids are small numbers every project hands out alike: only the project
// id tells whether cells come back to the very drawings they were taken from.
//
// Body: the count, then per entry an empty flag (1 for an empty entry) and the level as a typed object; the source
// name (read from version 45 on), the scene id (i32, read from version 51 on) and, from kFirstProjectIdVersion on, the
// project id (8 bytes; below 10001, where other writers' versions begin). Store writes name and scene id always, the
// project id at the versions that read it. A stored entry of another class than DD_DragLevel is read as an empty entry.
class DD_DragLevelList : public CPersistentObjBase
{
public:
    static constexpr int kFirstProjectIdVersion = 54;

    // No entries, empty source name, no scene, no project (0).
    DD_DragLevelList();
    DD_DragLevelList(const UT_String& sourceName, const AS_DopeSheetId& sceneId, const UT_Id& projectId = UT_Id(0));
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
    // 0 when the stream did not say (older versions) or the scene belonged to no open project.
    const UT_Id& GetProjectId() const { return m_projectId; }

private:
    DD_OwningList<DD_DragLevel> m_levels;
    UT_String m_sourceName;
    AS_DopeSheetId m_sceneId;
    UT_Id m_projectId{0};
};
