#include "document/scene/AS_VectorGraphicLevelObj.h"

#include "document/scene/AS_CommonVectorDrawingLevel.h"

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj() : AS_VectorGraphicLevelObj(kNoLevelId, nullptr) {}

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj(DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_DrawingLevelObj(kVectorLevelType, id, common)
{
}

AS_VectorGraphicLevelObj::~AS_VectorGraphicLevelObj() = default;

AS_VectorGraphicLevelObj* AS_VectorGraphicLevelObj::BuildLevel(const UT_String& name, DopeSheetLevelId id)
{
    auto* common = new AS_CommonVectorDrawingLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_VectorGraphicLevelObj(id, common);
}

UT_String AS_VectorGraphicLevelObj::GetSubDir() const
{
    return UT_String("Drawing");
}

AS_ClonableLevel* AS_VectorGraphicLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool)
{
    AS_VectorGraphicLevelObj* duplicate = BuildLevel(name, id);
    CloneCore(duplicate);
    duplicate->SetPalList(GetPalList());
    return duplicate;
}

bool AS_VectorGraphicLevelObj::IsDuplicatable() const
{
    return true;
}

AS_ClonableLevel* AS_VectorGraphicLevelObj::Clone(const DopeSheetLevelId& id, bool)
{
    auto* clone = new AS_VectorGraphicLevelObj(id, GetCommon());
    CloneCore(clone);
    clone->SetPalList(GetPalList());
    return clone;
}

bool AS_VectorGraphicLevelObj::IsClonable() const
{
    return true;
}
