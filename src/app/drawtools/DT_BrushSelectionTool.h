#pragma once

#include "app/drawtools/DT_BrushTool.h"

#include <cstdint>
#include <vector>

class GR_StrokeData;

// The brush used as a shape rather than as ink. The eraser paints its trail in the background colour and, at the
// release, erases from the drawing whatever the traced trail covers, as one undo step. Brush selection shows its
// trail the same way and changes nothing.
class DT_BrushSelectionTool : public DT_BrushTool
{
public:
    enum BrushType : int32_t
    {
        BrushSelection = 1,
        EraserBrush = 2,
    };

    DT_BrushSelectionTool(BrushType type, DT_ToolContext& context);
    ~DT_BrushSelectionTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    BrushType GetBrushType() const { return m_type; }

private:
    VS_RGBA BackgroundColor() const;
    void Erase();
    // A thick line shows as discs of its thickness round its centre line: cut where the trail's edge crosses that
    // centre, its round ends would still cover the trail. So each thickness of line near the trail is cut again by
    // the trail grown by that thickness, and its pieces within are hidden.
    void ClearThickLinesFromTrail();
    // The trail's contours with every disc of the trail grown by the radius, in model units.
    bool VectorizeGrown(std::vector<GR_StrokeData*>& contours, int radius);

    BrushType m_type;
};
