/*
 * Draws a slider from lines and pixels and lets the user drag its knob. A press on the knob starts
 * the window's mouse capture and answers this control; moves and the release change the position
 * only when they name this control as the capture. SetNewVisualPos then turns their x into a
 * cursor position, repaints and notifies.
 */
#include "app/timeline/toolkit/TL_VisualSelector.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <algorithm>

namespace {
// Where the track starts inside the control.
constexpr int kVisualSelectorTrackStart = 5;
// An offset rather than a pixel count: ticks at 0, 10, 20, 30, 40 and 50 make six.
constexpr int kVisualSelectorTrackLength = 50;
} // namespace

TL_VisualSelector::TL_VisualSelector(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(kWidth, kHeight);
}

void TL_VisualSelector::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int top = GetPositionY() + originY;
    const int left = GetPositionX() + originX + kVisualSelectorTrackStart;
    const unsigned long face = toolbox->GetFaceColor();
    const unsigned long hilight = toolbox->GetHilightColor();
    const unsigned long shadow = toolbox->GetShadowColor();
    const unsigned long dark = toolbox->GetDarkShadowColor();

    toolbox->DrawLine(left, top + 8, left + kVisualSelectorTrackLength, top + 8, hilight, 0);
    toolbox->DrawLine(left, top + 9, left + kVisualSelectorTrackLength, top + 9, dark, 0);
    for (int tick = left; tick <= left + kVisualSelectorTrackLength; tick += 10)
        toolbox->DrawLine(tick, top + 13, tick, top + 14, shadow, 0);

    // The knob covers five columns, knob to knob + 4, so at position 46 its right edge lies at
    // left + 50, the track's end.
    const int knob = left + m_cursor;
    toolbox->DrawSolidRectangle(knob + 1, top + 2, 3, 8, face);
    toolbox->SetPixel(knob + 2, top + 9, face);
    toolbox->DrawLine(knob, top + 1, knob + 4, top + 1, hilight, 0);
    toolbox->DrawLine(knob, top + 2, knob, top + 9, hilight, 0);
    toolbox->SetPixel(knob + 1, top + 10, hilight);
    toolbox->DrawLine(knob + 4, top + 2, knob + 4, top + 9, dark, 0);
    toolbox->SetPixel(knob + 3, top + 10, dark);
    toolbox->DrawLine(knob + 2, top + 11, knob + 2, top + 12, dark, 0);
}

TL_VisualControl* TL_VisualSelector::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    // The 10 is the track start 5 plus the knob's width 5: with m_cursor at 20, x from 25 to 29
    // hits.
    const bool onKnob = x >= m_cursor + kVisualSelectorTrackStart && x < m_cursor + 10 && y >= 1 && y <= 12;
    if (!onKnob)
        return nullptr;
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartMouseCapture();
    return this;
}

void TL_VisualSelector::OnLeftButtonUp(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this)
        SetNewVisualPos(x);
}

void TL_VisualSelector::OnMouseMove(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this)
        SetNewVisualPos(x);
}

bool TL_VisualSelector::SetNewVisualPos(int x)
{
    // Clamps x to 5..51, then takes off the track start: x 30 gives 25, x 2 gives 0, x 80 gives
    // 46.
    const int position =
        std::clamp(x, kVisualSelectorTrackStart, kVisualSelectorTrackStart + kMaxPosition) - kVisualSelectorTrackStart;
    m_cursor = position;
    Refresh();
    // Comes after the store, so listeners read the new position; they are told even when it is
    // unchanged.
    NotifyListeners(kChanged);
    return true;
}
