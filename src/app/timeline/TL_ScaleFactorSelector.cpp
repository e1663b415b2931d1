/*
 * Turns mouse positions on a short groove into a value and the value back into a knob position. A
 * press, a move or a release with the capture goes through SetNewVisualPos, which interpolates in
 * the step table, stores the value, repaints and notifies. Drawing runs the other way, from the
 * stored value through KnobOffset. In stepped mode the stored value may lie between two steps, and
 * NearestStep settles which one is shown and read. The table has to be in rising order for the
 * interval search to work.
 */
#include "app/timeline/TL_ScaleFactorSelector.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <algorithm>

namespace {
constexpr int kScaleFactorGrooveLength = 50;
// First and last row in which a press counts, both included.
constexpr int kScaleFactorTopRow = 1;
constexpr int kScaleFactorBottomRow = 12;
} // namespace

TL_ScaleFactorSelector::TL_ScaleFactorSelector(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(kWidth, kHeight);
}

// Steps have to be set in rising index order, because setting one drops those after it. From {5,
// 48}, index 0 with value 10 leaves {10}; index 3 on a table of two entries changes nothing.
void TL_ScaleFactorSelector::SetStepValue(int index, int value)
{
    if (index < 0)
        return;
    if (static_cast<int>(m_stepValues.size()) > index)
        m_stepValues.resize(static_cast<size_t>(index));
    if (static_cast<int>(m_stepValues.size()) == index)
        m_stepValues.push_back(value);
}

int TL_ScaleFactorSelector::UsableSteps() const
{
    return std::min(m_steps, static_cast<int>(m_stepValues.size()));
}

int TL_ScaleFactorSelector::StepInterval() const
{
    const int steps = UsableSteps();
    if (steps == 0 || m_value < m_stepValues[0])
        return 0;
    for (int i = 0; i + 1 < steps; ++i) {
        if (m_stepValues[i] <= m_value && m_value < m_stepValues[i + 1])
            return i;
    }
    return steps - 1;
}

int TL_ScaleFactorSelector::NearestStep() const
{
    const int steps = UsableSteps();
    const int i = StepInterval();
    // The first test also covers an empty table: 0 >= -1 returns before any entry is read. It
    // keeps i + 1 inside the table below, too.
    if (i >= steps - 1 || m_value < m_stepValues[0])
        return i;
    // Half-way goes to the lower step.
    const bool upper = m_value - m_stepValues[i] > (m_stepValues[i + 1] - m_stepValues[i]) * 0.5;
    return upper ? i + 1 : i;
}

int TL_ScaleFactorSelector::GetSteppedCurrentValue() const
{
    // Without usable steps there is no entry to read, so the raw value is returned.
    if (m_continuous || UsableSteps() == 0)
        return m_value;
    return m_stepValues[NearestStep()];
}

bool TL_ScaleFactorSelector::SetNewVisualPos(int position)
{
    const int p = std::clamp(position, 0, kLastPosition);
    const int steps = UsableSteps();
    if (m_continuous && m_stepValues.size() >= 2) {
        // With {5, 48}, position 24 gives 24 / 48 * 43 + 5 = 26.5, stored as 26.
        m_value = static_cast<int>(p / static_cast<double>(kLastPosition) * (m_stepValues[1] - m_stepValues[0]) +
                                   m_stepValues[0]);
    } else if (!m_continuous && steps >= 2) {
        // The lower limit of 1 prevents a division by zero below: from 50 steps on, 48 / (steps -
        // 1) is cut to 0.
        const int stepWidth = std::max(static_cast<int>(kLastPosition / static_cast<float>(steps - 1)), 1);
        const int k = p / stepWidth;
        const int r = p - k * stepWidth;
        // Catches the right end, where no next step exists to interpolate towards. With {10, 20,
        // 40} the step width is 24, so position 48 gives k = 2 and value 40, while position 30
        // gives k = 1, r = 6 and value 25.
        if (k >= steps - 1) {
            m_value = m_stepValues[steps - 1];
        } else {
            m_value = static_cast<int>(r / static_cast<double>(stepWidth) * (m_stepValues[k + 1] - m_stepValues[k]) +
                                       m_stepValues[k]);
        }
    } else if (!m_stepValues.empty()) {
        // Fewer than two steps leave nothing to interpolate, so the first entry is the value; an
        // empty table keeps the old one.
        m_value = m_stepValues[0];
    }
    Refresh();
    NotifyListeners(kChanged);
    return true;
}

int TL_ScaleFactorSelector::KnobOffset() const
{
    const int steps = UsableSteps();
    if (m_continuous) {
        // Equal end values would make the divisor below zero.
        if (m_stepValues.size() < 2 || m_stepValues[1] == m_stepValues[0])
            return 0;
        return (m_value - m_stepValues[0]) * kLastPosition / (m_stepValues[1] - m_stepValues[0]);
    }
    if (steps < 2)
        return 0;
    const int i = NearestStep();
    // The last step gets the end position directly, because the cut step width can fall short:
    // with 6 steps it is 9, and 5 * 9 is only 45.
    return i >= steps - 1 ? kLastPosition : (kLastPosition / (steps - 1)) * i;
}

void TL_ScaleFactorSelector::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int x = originX + GetPositionX() + kGrooveStart;
    const int y = originY + GetPositionY() + 1;
    toolbox->DrawLine(x, y + 7, x + kScaleFactorGrooveLength, y + 7, toolbox->GetHilightColor(), 0);
    toolbox->DrawLine(x, y + 8, x + kScaleFactorGrooveLength, y + 8, toolbox->GetDarkShadowColor(), 0);
    const int steps = UsableSteps();
    if (steps >= 2) {
        const float tickWidth = kLastPosition / static_cast<float>(steps - 1);
        for (int i = 0; i < steps; ++i) {
            // The extra 1 puts the tick under the knob's middle column: with 4 steps the knob
            // offsets are 0, 16, 32 and 48 and the ticks stand at 1, 17, 33 and 49.
            const int tick = static_cast<int>(static_cast<float>(i) * tickWidth + static_cast<float>(x) + 1.0f);
            toolbox->DrawLine(tick, y + 12, tick, y + 13, toolbox->GetShadowColor(), 0);
        }
    }
    DrawKnob(toolbox, x + KnobOffset(), y);
}

void TL_ScaleFactorSelector::DrawKnob(TL_GraphicToolbox* toolbox, int tx, int y)
{
    const unsigned long face = toolbox->GetFaceColor();
    const unsigned long hilight = toolbox->GetHilightColor();
    const unsigned long dark = toolbox->GetDarkShadowColor();
    toolbox->DrawSolidRectangle(tx, y + 1, 3, 8, face);
    toolbox->SetPixel(tx + 1, y + 8, face);
    toolbox->DrawLine(tx - 1, y, tx + 3, y, hilight, 0);
    toolbox->DrawLine(tx - 1, y + 1, tx - 1, y + 8, hilight, 0);
    toolbox->SetPixel(tx, y + 9, hilight);
    toolbox->DrawLine(tx + 3, y + 1, tx + 3, y + 8, dark, 0);
    toolbox->SetPixel(tx + 2, y + 9, dark);
    toolbox->DrawLine(tx + 1, y + 10, tx + 1, y + 11, dark, 0);
}

TL_VisualControl* TL_ScaleFactorSelector::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    if (x < 0 || x >= GetWidth() || y < kScaleFactorTopRow || y > kScaleFactorBottomRow)
        return nullptr;
    // x counts from this control's left edge, so column 5 is position 0. The knob jumps to the
    // pointer at once, before any move.
    SetNewVisualPos(x - kGrooveStart);
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartMouseCapture();
    return this;
}

void TL_ScaleFactorSelector::OnLeftButtonUp(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this)
        SetNewVisualPos(x - kGrooveStart);
}

void TL_ScaleFactorSelector::OnMouseMove(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    // Moves without this control's capture are ignored. During a drag the row is not checked, so
    // the pointer may leave the groove's height.
    if (capture == this)
        SetNewVisualPos(x - kGrooveStart);
}
