#pragma once

#include "document/scene/AS_DrawingLevelObj.h"

// A level of vector drawings, the drawings the drawing tools edit. Its drawing files lie in the scene's "Drawing"
// folder. Drawings without a pivot of their own take the level's rotation pivot when they are dropped or restored.
class AS_VectorGraphicLevelObj : public AS_DrawingLevelObj
{
public:
    // For the type registry; Load fills it.
    AS_VectorGraphicLevelObj();
    AS_VectorGraphicLevelObj(DopeSheetLevelId id, AS_CommonLevel* common);
    ~AS_VectorGraphicLevelObj() override;

    // A new level with shared data of its own, named and numbered by its id; owned by the caller.
    static AS_VectorGraphicLevelObj* BuildLevel(const UT_String& name, DopeSheetLevelId id);

    // With cells, the duplicate's shared data holds copies of every drawing.
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells) override;
    bool IsDuplicatable() const override;
    // Shares this level's drawings.
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool withCells) override;
    bool IsClonable() const override;
    bool CanBuildDisplayList() const override;
    // A vector drawing without a pivot takes the level's rotation pivot; it is not marked modified.
    void CopyPivotToDrawing(GR_DrawingObj* content) override;
};
