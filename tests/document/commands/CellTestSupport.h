#pragma once

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"

#include <initializer_list>
#include <vector>

// The first scene, current, with two drawing levels at the front of its order: "Ink" exposing 1 1 2 - 3 and
// "Paint" exposing A B B.
class CellCommandTest : public CommandTest
{
protected:
    void SetUp() override;

    AS_DrawingLevelObj* AddDrawingLevel(CDopeSheetObj& scene, const char* name,
                                        const std::vector<const char*>& pattern);
    AS_COVisIdx Column(const AS_DopeSheetLevelObj& level) const;
    // The frames [top, bottom] of the columns from first to last, current at the top of the first.
    AS_CellIterator Select(const AS_DopeSheetLevelObj& first, int top, int bottom) const;
    AS_CellIterator Select(const AS_DopeSheetLevelObj& first, const AS_DopeSheetLevelObj& last, int top,
                           int bottom) const;
    static std::vector<UT_String> Names(std::initializer_list<const char*> names);
    static std::vector<UT_String> Exposed(const AS_DrawingLevelObj& level);
    // Undoes, checks the exposure, redoes and checks again.
    void ExpectUndoRedo(const AS_DrawingLevelObj& level, std::initializer_list<const char*> before,
                        std::initializer_list<const char*> after);

    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_ink = nullptr;
    AS_DrawingLevelObj* m_paint = nullptr;
};
