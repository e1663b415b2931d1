#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

#include <vector>

// A small horizontal slider: a groove with one tick per step and a knob the user drags. The value runs between the
// table's step values: in continuous mode linearly between the first two, in stepped mode between neighbouring
// steps while dragging, read and drawn at the nearest step.
class TL_ScaleFactorSelector : public TL_GenericVisualControl
{
public:
    static constexpr int kWidth = 61;
    static constexpr int kHeight = 16;
    // Knob positions run from 0 to kLastPosition; position p puts the knob's left column at kGrooveStart + p.
    static constexpr int kGrooveStart = 5;
    static constexpr int kLastPosition = 48;

    explicit TL_ScaleFactorSelector(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;

    // Puts the knob at position p (clamped), repaints and tells code 0, also when the value stays.
    bool SetNewVisualPos(int position);
    // Plain access: no clamping, redraw or notification.
    int GetCurrentValue() const { return m_value; }
    void SetCurrentValue(int value) { m_value = value; }
    void SetContinuousMode(bool continuous) { m_continuous = continuous; }
    bool IsContinuous() const { return m_continuous; }
    // At least 1.
    void SetNumberOfSteps(int steps) { m_steps = steps < 1 ? 1 : steps; }
    int GetNumberOfSteps() const { return m_steps; }
    // Cuts the table to its first index entries, then appends value when the table holds exactly index entries.
    void SetStepValue(int index, int value);
    // The current value in continuous mode, the nearest step value in stepped mode.
    int GetSteppedCurrentValue() const;

private:
    // The steps the table can serve (never more than it holds).
    int UsableSteps() const;
    // The step i with step[i] <= value < step[i + 1]; the last step at or past it; 0 below the first step.
    int StepInterval() const;
    // The step the value reads as.
    int NearestStep() const;
    int KnobOffset() const;
    void DrawKnob(TL_GraphicToolbox* toolbox, int x, int y);

    int m_value = 0;
    bool m_continuous = true;
    int m_steps = 2;
    std::vector<int> m_stepValues{5, 48};
};
