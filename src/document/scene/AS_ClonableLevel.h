#pragma once

#include "document/scene/AS_CommonLevel.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>

// A level whose name and content live in shared data (AS_CommonLevel), so that several levels, its clones, show the
// same content. Each clone has a clone number of its own.
//
// Stored as the level base, the clone number (i32) and the shared data as a registered object: clones written to
// one stream share one AS_CommonLevel again when read back. A level read without shared data (none, or an object of
// another class) is a DB_Exception.
class AS_ClonableLevel : public AS_DopeSheetLevelObj
{
public:
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_ClonableLevel() override;

    AS_CommonLevelId GetCommonLevelId() const override;
    UT_String GetLevelName() const override;
    // The name alone while fewer than two levels hold the shared data; else the name and "(clone number)".
    UT_String GetDecoratedLevelName() const override;
    // On the shared data: every clone shows the new name.
    void SetLevelName(const UT_String& name) override;

    virtual bool IsLastClone();
    virtual void StoreWithoutCommon(CPersistentStore& store);
    virtual void LoadWithoutCommon(CPersistentStore& store);
    virtual bool IsCloneBrotherLevel(const AS_DopeSheetLevelObj* other);
    // Takes the other level's shared data when this one has none.
    virtual void SetCloneBrother(AS_ClonableLevel* other);
    // A copy with shared data of its own, under a new name and id; null for kinds that cannot be duplicated.
    virtual AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool copyData);
    virtual bool IsDuplicatable() const;
    // A new level sharing this level's data; null for kinds that cannot be cloned.
    virtual AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool copyData);
    virtual bool IsClonable() const;

    AS_CommonLevel* GetCommon() const { return m_common.Get(); }
    std::int32_t GetCloneNumber() const { return m_cloneNumber; }

protected:
    // With shared data, the level takes the data's next clone number; without, its clone number is 0.
    AS_ClonableLevel(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common);

private:
    UT_SharedPtr<AS_CommonLevel> m_common;
    std::int32_t m_cloneNumber = 0;
};
