#pragma once

#include "document/scene/AS_ClonableLevel.h"

class AS_CommonParamGroupLevel;

// One parameter of an effect in the composition order: the levels placed under it feed that parameter (the clip
// shape of a clip effect). It has no cells, frames or files and draws nothing; its name is the one it was built
// with.
//
// Stored as a clonable level; the shared data (AS_CommonParamGroupLevel) as shared level data.
class AS_ParamGroupLevel : public AS_ClonableLevel
{
public:
    // For the type registry; Load fills it.
    AS_ParamGroupLevel();
    AS_ParamGroupLevel(DopeSheetLevelId id, AS_CommonParamGroupLevel* common);
    AS_ParamGroupLevel(AS_ParamGroupLevel* other, DopeSheetLevelId id);
    ~AS_ParamGroupLevel() override;

    // A new level over new shared data named name, with id as its shared-level id. Owned by the caller.
    static AS_ParamGroupLevel* BuildLevel(const UT_String& name, const DopeSheetLevelId& id);

    void Load(CPersistentStore& store) override { AS_ClonableLevel::Load(store); }
    void Store(CPersistentStore& store) const override { AS_ClonableLevel::Store(store); }
    UT_String GetLevelName() const override { return AS_ClonableLevel::GetLevelName(); }
    // Without decoration: a parameter group is never cloned.
    UT_String GetDecoratedLevelName() const override { return GetLevelName(); }
    void SetLevelName(const UT_String&) override {}
    void ClearModifiedFlag(bool) override {}
    int Range() const override { return 0; }
    int FirstFrame() const override { return 0; }
    int LastFrame() const override { return 0; }
    UT_String GetExtension() const override { return UT_String(); }
    UT_String GetSubDir() const override { return UT_String(); }
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    DD_DragDataStore* CreateLevelProperties() override;
    bool DropSequence(long, long, CPersistentObjBase&, const DD_DropMode&, DD_SharedCellsBankList&, DB_RegisterObjList&,
                      bool) override
    {
        return false;
    }
    CPersistentObjBase* CreateSequence(long, long, DB_RegisterObjList&, const DD_DragMode&) override { return nullptr; }
    void Draw(CGraphicOps&, int) override {}
    void StoreWithoutCommon(CPersistentStore& store) override { AS_ClonableLevel::StoreWithoutCommon(store); }
    void LoadWithoutCommon(CPersistentStore& store) override { AS_ClonableLevel::LoadWithoutCommon(store); }
    AS_ClonableLevel* Clone(const DopeSheetLevelId&, bool) override { return nullptr; }
    bool IsClonable() const override { return false; }

    AS_CommonParamGroupLevel* GetCommon() const;
    void PropertyCopy(AS_ParamGroupLevel*) {}
    void PropertyLoad(CPersistentStore&) {}
    void PropertyStore(CPersistentStore&) const {}
};
