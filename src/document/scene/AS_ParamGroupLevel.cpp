/*
 * Keeps a parameter group's name and properties in shared data and passes property drags on to it.
 * BuildLevel makes the level and its shared data together. CreateLevelProperties and
 * DropProperties handle the level's own part before the shared one, and that order has to match.
 */
#include "document/scene/AS_ParamGroupLevel.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/AS_CommonParamGroupLevel.h"

AS_ParamGroupLevel::AS_ParamGroupLevel() : AS_ClonableLevel(kParamGroupLevelType, kNoLevelId, nullptr) {}

AS_ParamGroupLevel::AS_ParamGroupLevel(DopeSheetLevelId id, AS_CommonParamGroupLevel* common)
    : AS_ClonableLevel(kParamGroupLevelType, id, common)
{
}

// Shares the other level's data instead of copying it; other must not be null.
AS_ParamGroupLevel::AS_ParamGroupLevel(AS_ParamGroupLevel* other, DopeSheetLevelId id)
    : AS_ClonableLevel(kParamGroupLevelType, id, other->GetCommon())
{
}

AS_ParamGroupLevel::~AS_ParamGroupLevel() = default;

AS_ParamGroupLevel* AS_ParamGroupLevel::BuildLevel(const UT_String& name, const DopeSheetLevelId& id)
{
    auto* common = new AS_CommonParamGroupLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_ParamGroupLevel(id, common);
}

AS_CommonParamGroupLevel* AS_ParamGroupLevel::GetCommon() const
{
    // Null when the shared data is absent or of another type, so callers test the result.
    return dynamic_cast<AS_CommonParamGroupLevel*>(AS_ClonableLevel::GetCommon());
}

DD_DragDataStore* AS_ParamGroupLevel::CreateLevelProperties()
{
    auto* data = new DD_DragDataStore();
    CreateDragProperties(data);
    if (AS_CommonParamGroupLevel* common = GetCommon())
        common->CreateLevelProperties(data);
    return data;
}

void AS_ParamGroupLevel::DropProperties(DD_DragDataStore* store, bool)
{
    if (!store)
        return;
    AS_DopeSheetLevelObj::DropProperties(store, false);
    if (AS_CommonParamGroupLevel* common = GetCommon())
        common->DropLevelProperties(store);
}
