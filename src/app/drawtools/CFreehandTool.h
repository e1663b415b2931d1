#pragma once

#include "app/drawtools/DT_BrushTool.h"

// The brush that paints into vector drawings: the pen's colour on press, and on release the traced stroke as one
// new layer on top of the drawing, one undo step, creating the drawing first in an empty cell.
class CFreehandTool : public DT_BrushTool
{
public:
    explicit CFreehandTool(DT_ToolContext& context);
    ~CFreehandTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

private:
    // True when a layer was made.
    bool InsertStrokes(std::vector<GR_StrokeData*>& strokes);
    void InvalidateCanvas() const;
};
