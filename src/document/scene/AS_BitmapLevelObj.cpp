/*
 * Builds bitmap levels and copies of them: Duplicate goes through BuildLevel and so gets new
 * shared data, while Clone hands on this level's common object. Both leave the rest of the copying
 * to FinishCopy.
 */
#include "document/scene/AS_BitmapLevelObj.h"

#include "document/scene/AS_CommonBitmapDrawingLevel.h"

AS_BitmapLevelObj::AS_BitmapLevelObj() : AS_BitmapLevelObj(kNoLevelId, nullptr) {}

AS_BitmapLevelObj::AS_BitmapLevelObj(DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_DrawingLevelObj(kBitmapLevelType, id, common)
{
}

AS_BitmapLevelObj::~AS_BitmapLevelObj() = default;

AS_BitmapLevelObj* AS_BitmapLevelObj::BuildLevel(const UT_String& name, DopeSheetLevelId id)
{
    return new AS_BitmapLevelObj(id, new AS_CommonBitmapDrawingLevel(name, AS_CommonLevelId(id)));
}

AS_ClonableLevel* AS_BitmapLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells)
{
    // The last argument separates the two kinds of copy: true here, false from Clone.
    return FinishCopy(BuildLevel(name, id), withCells, true);
}

bool AS_BitmapLevelObj::IsDuplicatable() const
{
    return true;
}

AS_ClonableLevel* AS_BitmapLevelObj::Clone(const DopeSheetLevelId& id, bool withCells)
{
    return FinishCopy(new AS_BitmapLevelObj(id, GetCommon()), withCells, false);
}

bool AS_BitmapLevelObj::IsClonable() const
{
    return true;
}
