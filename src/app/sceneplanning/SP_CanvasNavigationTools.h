#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "graphics/vector/GR_Point2d.h"

// The hand of the scene views: a drag pans the current view so that the grabbed point stays under the pointer, and
// the arrow keys pan it by a quarter of the unzoomed normalised view.
class SP_CanvasGrabberTool : public SP_CanvasTool
{
public:
    static constexpr int s_openHandCursor = 12;
    static constexpr int s_closedHandCursor = 11;
    // The pan of one arrow key, in unzoomed normalised device units.
    static constexpr double s_keyStep = 0.25;

    int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point) override;
    void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                       float pressure) override;
    void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                     float const* pressures, unsigned count) override;
    void OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnRButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) override;
    bool InInteractiveMode() override { return m_dragging; }
    void ResetTool(SP_CanvasToolContext& context) override;

private:
    int m_cursor = s_openHandCursor;
    GR_Point2d m_grabPoint;
    bool m_dragging = false;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
};

// The zoom of the scene views: a click zooms one step in (out with Option) about the clicked point, a drag larger
// than 24 pixels zooms to the dragged rectangle.
class SP_CanvasZoomTool : public SP_CanvasTool
{
public:
    static constexpr int s_zoomOutCursor = 43;
    static constexpr int s_zoomInCursor = 44;
    // A drag no longer than this on both axes is a click.
    static constexpr int s_clickSlop = 24;

    int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point) override;
    void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                       float pressure) override;
    void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                     float const* pressures, unsigned count) override;
    void OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnRButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    bool InInteractiveMode() override { return m_pressed; }
    void ResetTool(SP_CanvasToolContext& context) override;

    void PerformZoomAction(SP_CanvasToolContext& context, UT_Point const& point, bool zoomOut);

private:
    int m_cursor = s_zoomInCursor;
    bool m_pressed = false;
    bool m_optionClickDone = false;
    UT_Point m_downPoint;
    UT_Point m_currentPoint;
    VL_View* m_downView = nullptr;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
};
