#pragma once

#include "app/drawtools/CDrawTool.h"

#include <memory>

class CGraphicOps;
class GR_DrawingObj;
class GR_PickableObj;
class GR_PickingCanvas;

// One picking pass of a drawing on the view's picking canvas that reports only what was drawn at the very pixel:
// no search around it, so a press beside a thin line never takes the line. The object picked stays valid while the
// pass lives; the pass ends with it.
class DT_PixelPick
{
public:
    // Draws the drawing (none allowed) with a copy of the context's drawing context and picks at the point (device
    // coordinates). Nothing is picked without a drawing context or picking canvas, or when the pass cannot begin.
    DT_PixelPick(DT_ToolContext& context, GR_DrawingObj* drawing, UT_Point const& point);
    DT_PixelPick(DT_PixelPick const&) = delete;
    DT_PixelPick& operator=(DT_PixelPick const&) = delete;
    ~DT_PixelPick();

    bool HasBegun() const { return m_begun; }
    GR_PickableObj* GetPicked() const { return m_picked; }

private:
    std::unique_ptr<CGraphicOps> m_ops;
    std::unique_ptr<GR_PickingCanvas> m_pickingCanvas;
    bool m_begun = false;
    GR_PickableObj* m_picked = nullptr;
};

// The dropper: a press takes the colour of the zone or line under the pointer into the current pen style and tells
// everyone who follows the pen style. It changes no drawing, so it works on locked drawings and records nothing.
class DT_PickTool : public CDrawTool
{
public:
    explicit DT_PickTool(DT_ToolContext& context);
    ~DT_PickTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    bool LockedDrawingAware() const override;
};
