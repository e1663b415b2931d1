#pragma once

#include "app/timeline/TL_ReferenceVisualControl.h"

// A viewport on a larger reference: it shows the part of the reference that starts at the portion position, clips
// the drawing to its own rectangle, shifts the mouse by the portion position and, while a drag is held near one of
// its edges, scrolls itself in steps of 30 pixels on the window's timer.
class TL_PortionVisualControl : public TL_ReferenceVisualControl
{
public:
    // The band inside each edge where a held drag scrolls, and the step of one timer tick.
    static constexpr int kEdgeZone = 30;
    static constexpr int kScrollStep = 30;

    explicit TL_PortionVisualControl(TL_VisualControl* parent) : TL_ReferenceVisualControl(parent) {}

    // The viewport only; the reference keeps its own size and position.
    void SetSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    UT_Rect GetVisibleRectangle(const UT_Rect& rect) const override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;

    // Only store: the owner redraws.
    void SetXPortionPosition(int x) { m_xPortion = x; }
    void SetYPortionPosition(int y) { m_yPortion = y; }
    int GetXPortionPosition() const { return m_xPortion; }
    int GetYPortionPosition() const { return m_yPortion; }

private:
    bool IsInside(int x, int y) const;
    bool IsInEdgeZone(int x, int y) const;
    // A drag of a control inside the viewport, or something dragged over the window from outside.
    bool IsDragInProgress(TL_VisualControl* capture) const;
    void StartTimer();
    void StopTimer();
    // One automatic step along one axis; the farthest portion never goes below 0, so a reference smaller than the
    // viewport does not scroll.
    static int ScrolledPortion(int pointer, int portion, int viewportSize, int referenceSize);

    int m_xPortion = 0;
    int m_yPortion = 0;
};
