/*
 * Builds and copies levels of vector drawings and hands them the level's pivot. Duplicate and
 * Clone both make a new level and pass it to the inherited FinishCopy. They differ in the common
 * data: a duplicate gets a fresh object through BuildLevel, a clone keeps pointing at this level's
 * own.
 */
#include "document/scene/AS_VectorGraphicLevelObj.h"

#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj() : AS_VectorGraphicLevelObj(kNoLevelId, nullptr) {}

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj(DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_DrawingLevelObj(kVectorLevelType, id, common)
{
}

AS_VectorGraphicLevelObj::~AS_VectorGraphicLevelObj() = default;

AS_VectorGraphicLevelObj* AS_VectorGraphicLevelObj::BuildLevel(const UT_String& name, DopeSheetLevelId id)
{
    return new AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name, AS_CommonLevelId(id)));
}

AS_ClonableLevel* AS_VectorGraphicLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells)
{
    return FinishCopy(BuildLevel(name, id), withCells, true);
}

bool AS_VectorGraphicLevelObj::IsDuplicatable() const
{
    return true;
}

AS_ClonableLevel* AS_VectorGraphicLevelObj::Clone(const DopeSheetLevelId& id, bool withCells)
{
    return FinishCopy(new AS_VectorGraphicLevelObj(id, GetCommon()), withCells, false);
}

bool AS_VectorGraphicLevelObj::IsClonable() const
{
    return true;
}

bool AS_VectorGraphicLevelObj::CanBuildDisplayList() const
{
    return true;
}

void AS_VectorGraphicLevelObj::CopyPivotToDrawing(GR_DrawingObj* content)
{
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(content);
    // Null content and drawings of another kind fail the cast and are left alone. A pivot the
    // drawing already has wins over the level's, so a repeated call changes nothing.
    if (!drawing || drawing->HasPivot())
        return;
    drawing->SetPivot(GR_Point2d(double(GetRotationPivot().GetX()), double(GetRotationPivot().GetY())));
}
