#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

// A small horizontal slider: a track of 51 pixels with six ticks and a knob the user drags. The cursor position runs
// from 0 to 46.
class TL_VisualSelector : public TL_GenericVisualControl
{
public:
    static constexpr int kWidth = 61;
    static constexpr int kHeight = 16;
    static constexpr int kMaxPosition = 46;

    explicit TL_VisualSelector(TL_VisualControl* parent);

    // Draws at the control's position shifted by (originX, originY); the repaint area is not used.
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int) override;
    // On the knob the selector takes the mouse.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;

    // Moves the knob to the horizontal position, repaints and tells the listeners (code 0).
    bool SetNewVisualPos(int x);
    // Without repaint or notification.
    int GetCursorPosition() const { return m_cursor; }
    void SetCursorPosition(int position) { m_cursor = position; }

private:
    int m_cursor = 0;
};
