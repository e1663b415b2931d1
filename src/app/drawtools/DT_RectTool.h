#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/context/GR_LayerType.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "render/editor/CCanvasObj.h"

#include <memory>

class UT_String;

// Draws a rectangle by dragging its box: a rubber band over the canvas overlay while the button is down, one stroke
// in a new layer on top of the drawing at the release. Shift squares the box, Option makes the press point its
// centre; both are read from the keyboard at every step, so pressing or releasing them mid-drag shows at once.
class DT_RectTool : public CDrawTool
{
public:
    // The rubber band: the tool's path (not owned) in a copy of its line style.
    class RectangleCanvasObj : public CCanvasObj
    {
    public:
        RectangleCanvasObj(GR_BezierPath2d const* path, GR_LineStyle const& style);
        void Draw(CGraphicOps& ops) override;

    private:
        GR_BezierPath2d const* m_path;
        GR_LineStyle m_lineStyle;
    };

    explicit DT_RectTool(DT_ToolContext& context);
    ~DT_RectTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    // The rubber band goes to the overlay; the tool keeps nothing else to draw.
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // Builds the shape of the box into the path; the corners are device points.
    virtual void CalcBezierPath(UT_Point const& first, UT_Point const& second, float thickness);
    virtual UT_String GetToolName() const;
    virtual GR_LayerType GetLayerType() const;

    // Applies the held modifiers to the box (Shift squares it, Option centres it on the first point), then orders it
    // so that first holds the larger coordinates.
    void FindTopLeftBottomRightPt(UT_Point& first, UT_Point& second) const;

    // The rubber band of the gesture; null when idle.
    GR_BezierPath2d const* GetPath() const { return m_path.get(); }
    GR_LineStyle const& GetLineStyle() const { return m_lineStyle; }

protected:
    // An empty path ready for the shape; callers append to it.
    GR_BezierPath2d& StartPath();

private:
    void DragTo(UT_Point const& point);
    bool RepeatDragForModifier(PL_Keyboard::Key key);

    std::unique_ptr<GR_BezierPath2d> m_path;
    GR_LineStyle m_lineStyle;
    UT_Point m_pressPoint;
    UT_Point m_currentPoint;
};
