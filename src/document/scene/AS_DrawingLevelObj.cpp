#include "document/scene/AS_DrawingLevelObj.h"

AS_DrawingLevelObj::AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_ClonableLevel(type, id, common)
{
}

AS_DrawingLevelObj::~AS_DrawingLevelObj() = default;

void AS_DrawingLevelObj::ClearModifiedFlag(bool flag)
{
    if (AS_CommonLevel* common = GetCommon())
        common->ClearModifiedFlag(flag);
}

int AS_DrawingLevelObj::Range() const
{
    return 0;
}

int AS_DrawingLevelObj::FirstFrame() const
{
    return 0;
}

int AS_DrawingLevelObj::LastFrame() const
{
    return -1;
}

void AS_DrawingLevelObj::Draw(CGraphicOps&, int) {}
