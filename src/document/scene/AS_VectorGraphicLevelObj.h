#pragma once

#include "document/scene/AS_DrawingLevelObj.h"

// A level of vector drawings. Stored, so far, as a clonable level (level base, clone number, shared data).
class AS_VectorGraphicLevelObj : public AS_DrawingLevelObj
{
public:
    // For the type registry; Load fills it.
    AS_VectorGraphicLevelObj();
    AS_VectorGraphicLevelObj(DopeSheetLevelId id, AS_CommonLevel* common);
    ~AS_VectorGraphicLevelObj() override;

    // A new level with shared data of its own, named and numbered by its id; owned by the caller.
    static AS_VectorGraphicLevelObj* BuildLevel(const UT_String& name, DopeSheetLevelId id);

    UT_String GetSubDir() const override;
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool copyData) override;
    bool IsDuplicatable() const override;
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool copyData) override;
    bool IsClonable() const override;
};
