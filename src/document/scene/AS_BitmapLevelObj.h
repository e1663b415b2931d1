#pragma once

#include "document/scene/AS_DrawingLevelObj.h"

// A level of bitmap drawings (imported or scanned pictures), one TGA file per drawing in the scene's "Bitmap"
// folder.
class AS_BitmapLevelObj : public AS_DrawingLevelObj
{
public:
    // For the type registry; Load fills it.
    AS_BitmapLevelObj();
    AS_BitmapLevelObj(DopeSheetLevelId id, AS_CommonLevel* common);
    ~AS_BitmapLevelObj() override;

    // A new level with shared data of its own, named and numbered by its id; owned by the caller.
    static AS_BitmapLevelObj* BuildLevel(const UT_String& name, DopeSheetLevelId id);

    // With cells, the duplicate's shared data holds copies of every drawing.
    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells) override;
    bool IsDuplicatable() const override;
    // Shares this level's drawings.
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool withCells) override;
    bool IsClonable() const override;
};
