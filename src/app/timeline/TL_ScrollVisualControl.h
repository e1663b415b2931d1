#pragma once

#include "app/timeline/TL_PortionVisualControl.h"
#include "app/timeline/toolkit/TL_ScrollBar.h"

// A scroll frame: a horizontal bar along the bottom, a vertical bar along the right, a viewport on the content
// filling the rest, an optional small control at the left end of the horizontal bar and a plain square in the
// corner. Bars and viewport are kept equal both ways; every change of the viewport's position is told as code 0.
class TL_ScrollVisualControl : public TL_ReferenceVisualControl
{
public:
    explicit TL_ScrollVisualControl(TL_VisualControl* parent);

    void SetBasicWindow(TL_BasicWindow* window) override;
    void SetSize(int width, int height) override;
    // The frame only: the bars follow on the next SetSize.
    void SetPosition(int x, int y) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    // The content goes into the viewport.
    void SetReference(TL_VisualControl* content) override;
    using TL_ReferenceVisualControl::OnNotified;
    void OnNotified(TL_Notifier* notifier) override;

    // Not owned.
    void SetLeftBottomControl(TL_VisualControl* control);
    // The bars limit the values; neither redraws (RefreshScrollablePortion does).
    void SetXScrollPosition(int x);
    void SetYScrollPosition(int y);
    int GetXScrollPosition() { return m_horizontal.GetScrollPosition(); }
    int GetYScrollPosition() { return m_vertical.GetScrollPosition(); }
    void SetXScrollIncrement(int increment) { m_horizontal.SetScrollIncrement(increment); }
    void SetYScrollIncrement(int increment) { m_vertical.SetScrollIncrement(increment); }
    // The bars' ranges become the content's size.
    void UpdateFromContentSize();
    void RefreshScrollablePortion() { m_viewport.Refresh(); }
    int GetPortionWidth() const { return m_viewport.GetWidth(); }
    int GetPortionHeight() const { return m_viewport.GetHeight(); }
    // True while the frame tells of a scroll the viewport made by itself during a drag.
    bool IsInAutomaticScroll() const { return m_inAutomaticScroll; }

    TL_ScrollBar& GetHorizontalScrollBar() { return m_horizontal; }
    TL_ScrollBar& GetVerticalScrollBar() { return m_vertical; }
    TL_PortionVisualControl& GetViewport() { return m_viewport; }

private:
    // The top of the horizontal bar's row, in the frame.
    int BarRowTop();

    TL_ScrollBar m_horizontal;
    TL_ScrollBar m_vertical;
    TL_PortionVisualControl m_viewport;
    TL_VisualControl* m_leftBottom = nullptr;
    bool m_inAutomaticScroll = false;
};
