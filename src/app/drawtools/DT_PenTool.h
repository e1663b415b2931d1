#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_BezierPath2d.h"

// The pencil: records the pointer's path as a polyline in model coordinates, drawing each new piece at once in the
// pen style's line style, and at the release fits cubic curves to it and adds them as one stroke in a new layer on
// top of the drawing. Pressure plays no part.
class DT_PenTool : public CDrawTool
{
public:
    explicit DT_PenTool(DT_ToolContext& context);
    ~DT_PenTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    // Drops a stroke in progress without inserting anything.
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // The fitting tolerance in model units: the pen's smoothing at the context's zoom, never tighter than 1.
    static double FittingTolerance(double smoothing, double discretizationScale);

    // The polyline of the gesture; empty when idle.
    GR_BezierPath2d const& GetRecordedPath() const { return m_path; }
    GR_LineStyle const& GetLineStyle() const { return m_lineStyle; }

private:
    // Appends the point unless it repeats the last one as stored; true when it was recorded.
    bool Record(GR_Point2d const& point, GR_BezierPath2d& piece);
    void DrawPieceNow(GR_BezierPath2d const& piece);
    GR_StrokeData FitStroke() const;

    GR_BezierPath2d m_path;
    GR_LineStyle m_lineStyle;
};
