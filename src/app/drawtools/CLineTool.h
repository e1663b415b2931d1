#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "render/editor/CCanvasObj.h"

// Draws one straight stroke per drag, with a rubber band over the canvas overlay. Shift snaps the direction to
// multiples of 15 degrees; Option at the press starts the line at the end of the previous one, so connected lines
// can be drawn one after another (the very same device point is converted, so the ends meet exactly).
class CLineTool : public CDrawTool
{
public:
    // The rubber band from start to end, in device points, drawn in a copy of the line style.
    class LineCanvasObj : public CCanvasObj
    {
    public:
        LineCanvasObj(UT_Point const& start, UT_Point const& end, GR_LineStyle const& style);
        void Draw(CGraphicOps& ops) override;

    private:
        UT_Point m_start;
        UT_Point m_end;
        GR_LineStyle m_lineStyle;
    };

    explicit CLineTool(DT_ToolContext& context);
    ~CLineTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    // Also forgets the previous line.
    void ResetTool() override;
    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    // The rubber band goes to the overlay; the tool keeps nothing else to draw.
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    UT_Point const& GetStartPoint() const { return m_startPoint; }
    UT_Point const& GetEndPoint() const { return m_endPoint; }
    bool IsDragging() const { return m_dragging; }

private:
    void DragTo(PL_Keyboard::Flags flags, UT_Point const& point);
    void InsertLine(PL_Keyboard::Flags flags);
    void EndGesture();

    GR_BezierPath2d m_path;
    GR_LineStyle m_lineStyle;
    UT_Point m_startPoint;
    UT_Point m_endPoint;
    bool m_noPreviousLine = true;
    bool m_dragging = false;
};
