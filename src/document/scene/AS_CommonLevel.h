#pragma once

#include "document/scene/AS_CommonLevelId.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>

// The data that clones of one level share: the name and whatever content the kind keeps here. Counted: it lives as
// long as one level, command or clipboard entry holds it. Each clonable kind has its own subclass.
//
// Stored as the name (string), the last clone number (i32) and the common id (i32). Files before version 32 hold a
// plain i32 in place of the common id, which is read and dropped.
class AS_CommonLevel : public CPersistentObjBase, public UT_ShareBase
{
public:
    AS_CommonLevel();
    explicit AS_CommonLevel(const UT_String& name);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_CommonLevel() override;
    virtual void SetLevelName(const UT_String& name);
    virtual UT_String GetLevelName() const;
    virtual void ClearModifiedFlag(bool flag);
    // The shared part of a drag's level properties: the stored form above. A level that receives dropped properties
    // keeps its own name and id, so the block is read and dropped.
    void StoreLevelProperties(CPersistentStore& store) const;
    static void LoadLevelProperties(CPersistentStore& store);

    AS_CommonLevelId GetId() const { return m_id; }
    void SetId(const AS_CommonLevelId& id) { m_id = id; }
    // The clone number of the next level that takes this data: the last one plus one, remembered. The first level
    // gets 0.
    std::int32_t GetNextCloneId() { return ++m_lastCloneNumber; }
    std::int32_t GetLastCloneNumber() const { return m_lastCloneNumber; }

private:
    UT_String m_name;
    std::int32_t m_lastCloneNumber = -1;
    AS_CommonLevelId m_id;
};
