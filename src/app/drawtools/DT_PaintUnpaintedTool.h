#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/vector/GR_Point2d.h"

#include <memory>

class DT_BezierPathRecorder;
class GR_BezierPath2d;
class GR_Contour;

// Fills, in one gesture, every zone of the current drawing that has no colour yet and that the gesture selects: a
// rectangle, or with Option a lasso, selects the unpainted zones whose boundary it meets or that hold all of it.
// Zones are found with the strokes of all layers together; each is then filled in the drawing at a point inside it,
// without closing gaps. Painted zones are never touched. One undo entry.
class DT_PaintUnpaintedTool : public CDrawTool
{
public:
    explicit DT_PaintUnpaintedTool(DT_ToolContext& context);
    ~DT_PaintUnpaintedTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // Paints the unpainted zones the closed path (model coordinates) selects.
    void ModifySelectionPermenantly(GR_BezierPath2d const& path) const;
    // A point meant to lie inside the contour's zone; (0, 0) when none is found.
    static GR_Point2d FindPointInside(GR_Contour const& contour);

private:
    bool IsLassoGesture() const;

    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
};
