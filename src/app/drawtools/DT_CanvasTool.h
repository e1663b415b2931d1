#pragma once

#include "app/drawtools/CDrawTool.h"
#include "foundation/units/UT_Rect.h"

#include <memory>

class DT_RectRecorder;
class VL_View;

// The tools that change how the drawing view looks at the drawing, never the drawing: they act on the view
// parameters of the drawing tool manager. They work on locked drawings too, and as temporary tools they leave the
// tool underneath as it was.
class DT_CanvasTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    bool IsSupportingFeature(Feature feature) const override;
    bool LockedDrawingAware() const override { return true; }

    // What the tool draws on top of the canvas while it previews a view change.
    virtual void DrawTool(CGraphicOps& ops) = 0;
    // Puts the tool's view parameter back to its starting value and redraws.
    virtual void ResetOperation() = 0;

    // Registers the move, rotate and zoom tools in every kind of tool context.
    static void RegisterTools();

protected:
    // Redraws every canvas object with the context, and the tool's DrawTool on top; nothing without a canvas.
    void DrawCanvasOverlay(CGraphicOps& ops);
    // The drawing tool manager's view parameters; null without a view.
    VL_View* GetView() const;
    void InvalidateCanvas() const;
    int GetCurrentFrame() const;
};

// The grabber: dragging pans the view.
class DT_CanvasMoveTool : public DT_CanvasTool
{
public:
    using DT_CanvasTool::DT_CanvasTool;
    ~DT_CanvasMoveTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override { m_dragging = false; }
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    void DrawTool(CGraphicOps& ops) override;
    void ResetOperation() override;

private:
    // The view offset moved by the pointer's way from the press point, in unzoomed normalised device units.
    void MoveView(VL_View& view, CGraphicOps const& ops, UT_Point const& point) const;

    bool m_dragging = false;
    UT_Point m_pressPoint;
};

// Turns the view about the centre of the viewport by the angle the pointer sweeps about it.
class DT_CanvasRotateTool : public DT_CanvasTool
{
public:
    using DT_CanvasTool::DT_CanvasTool;
    ~DT_CanvasRotateTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override { m_dragging = false; }
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    // The rotation indicator, on top of the view.
    void DrawTool(CGraphicOps& ops) override;
    void ResetOperation() override;

    // The angle in radians from the press point to the point about the centre; false when either lies on it.
    bool ComputeRotation(UT_Point const& point, float& angle) const;

private:
    bool m_dragging = false;
    UT_Point m_pressPoint;
    UT_Point m_centre;
};

// Zooms one step in (out with Option) at a click, keeping the clicked point in place, or to a dragged rectangle.
class DT_CanvasZoomTool : public DT_CanvasTool
{
public:
    explicit DT_CanvasZoomTool(DT_ToolContext& context);
    ~DT_CanvasZoomTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override { m_dragging = false; }
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    void DrawTool(CGraphicOps& ops) override;
    void ResetOperation() override;

    // The rectangle spanned by the press point and the point, left not above right and top not above bottom.
    UT_Rect GetWindowProportionalRect(UT_Point const& point) const;

private:
    std::unique_ptr<DT_RectRecorder> m_rubberBand;
    bool m_dragging = false;
    UT_Point m_pressPoint;
};
