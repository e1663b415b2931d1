#include "document/scene/AS_DrawingLevelObj.h"

AS_DrawingLevelObj::AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_BaseLevelElement(type, id, common)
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

GR_Box2d AS_DrawingLevelObj::GetBBox(int) const
{
    return GR_Box2d();
}

bool AS_DrawingLevelObj::IsIntersecting(int, const GR_BezierPath2d&) const
{
    return false;
}
