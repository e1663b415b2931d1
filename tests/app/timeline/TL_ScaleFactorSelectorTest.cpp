/*
 * Checks how a stepped slider turns presses into values and where it draws its knob.
 * ScaleFactorFill loads the mode and the step table, a press or SetCurrentValue then sets a raw
 * value, and ScaleFactorKnobOffset renders the slider into an image to find the knob. The expected
 * numbers fit a travel of 48 columns between the first and the last step. Raw and stepped values
 * are checked apart, because the raw one may lie between two steps.
 */
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_ScaleFactorSelector.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_Listener.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The using-declaration keeps the base class's other OnNotified overloads visible, which the
// override would otherwise hide.
class ScaleFactorListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*, int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

void ScaleFactorFill(TL_ScaleFactorSelector& slider, bool continuous, const std::vector<int>& steps)
{
    slider.SetContinuousMode(continuous);
    // The table gets its size first, so that the indices of the loop below lie inside it.
    slider.SetNumberOfSteps(static_cast<int>(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i)
        slider.SetStepValue(static_cast<int>(i), steps[i]);
}

// The column of the knob's dark right edge, drawn with the control at the window's origin.
int ScaleFactorKnobOffset(TL_ScaleFactorSelector& slider)
{
    QImage image(TL_ScaleFactorSelector::kWidth + 10, TL_ScaleFactorSelector::kHeight + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QWidget widget;
    // The mask drops the alpha byte, so that only the colour is compared with the image's pixels.
    const QRgb dark = widget.palette().color(QPalette::Shadow).rgb() & 0xFFFFFF;
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        TL_GraphicToolbox toolbox(&painter, &widget);
        slider.Draw(&toolbox, 0, 0, 0, 0, 0, 0);
    }
    // Rows 2 to 9 of the knob's right edge; the groove runs through rows 8 and 9.
    for (int x = 0; x < image.width(); ++x) {
        // The scan runs from the left and the first column that is dark in rows 2 to 7 wins, so
        // nothing left of the knob's right edge may be dark over all those rows.
        bool edge = true;
        for (int y = 2; y <= 7 && edge; ++y)
            edge = (image.pixel(x, y) & 0xFFFFFF) == dark;
        // The edge lies three columns right of the knob's position: at offset 24 it is found at
        // kGrooveStart + 27.
        if (edge)
            return x - TL_ScaleFactorSelector::kGrooveStart - 3;
    }
    return -1;
}

// The position and the knob are both columns counted from kGrooveStart; value is the raw result of
// the press and stepped is the table entry it reads as.
struct ScaleFactorCase
{
    bool continuous;
    std::vector<int> steps;
    int position;
    int value;
    int stepped;
    int knob;
};

class TimelineScaleFactorDrag : public ::testing::TestWithParam<ScaleFactorCase>
{
};

} // namespace

TEST_P(TimelineScaleFactorDrag, APressPlacesTheKnobAndSetsTheValue)
{
    const ScaleFactorCase& c = GetParam();
    TL_ScaleFactorSelector slider(nullptr);
    ScaleFactorFill(slider, c.continuous, c.steps);
    EXPECT_EQ(slider.OnLeftButtonDown(c.position + TL_ScaleFactorSelector::kGrooveStart, 5, PL_Keyboard::Flags()),
              &slider);
    EXPECT_EQ(slider.GetCurrentValue(), c.value);
    EXPECT_EQ(slider.GetSteppedCurrentValue(), c.stepped);
    EXPECT_EQ(ScaleFactorKnobOffset(slider), c.knob);
}

// In the first case 30 * 100 / 48 is 62.5, cut to 62. The nearest step is 50, the middle one of
// three, so the knob snaps back to column 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineScaleFactorDrag,
    ::testing::Values(ScaleFactorCase{false, {0, 50, 100}, 30, 62, 50, 24},
                      // Far right gives the last step in both modes, also past the groove's end.
                      ScaleFactorCase{false, {0, 50, 100}, 55, 100, 100, 48},
                      ScaleFactorCase{true, {0, 100}, 55, 100, 100, 48},
                      ScaleFactorCase{true, {0, 100}, 24, 50, 50, 24},
                      ScaleFactorCase{false, {0, 25, 50, 75, 100}, 0, 0, 0, 0},
                      ScaleFactorCase{false, {0, 33, 66, 100}, 20, 41, 33, 16},
                      // Equal first steps: the knob stays at the start rather than dividing by zero.
                      ScaleFactorCase{true, {50, 50}, 30, 50, 50, 0}));

TEST(TimelineScaleFactor, HalfWayReadsTheLowerStep)
{
    TL_ScaleFactorSelector slider(nullptr);
    ScaleFactorFill(slider, false, {0, 50, 100});
    // 75 is 25 away from both 50 and 100, and the tie goes down. The knob is drawn at 24, the
    // place of step 50, not at 36 where the raw value would put it.
    slider.SetCurrentValue(75);
    EXPECT_EQ(slider.GetSteppedCurrentValue(), 50);
    EXPECT_EQ(ScaleFactorKnobOffset(slider), 24);
    slider.SetCurrentValue(76);
    EXPECT_EQ(slider.GetSteppedCurrentValue(), 100);
}

TEST(TimelineScaleFactor, AValueBelowTheFirstStepReadsAsTheFirstStep)
{
    TL_ScaleFactorSelector slider(nullptr);
    ScaleFactorFill(slider, false, {5, 17, 30});
    slider.SetCurrentValue(2);
    EXPECT_EQ(slider.GetSteppedCurrentValue(), 5);
    EXPECT_EQ(ScaleFactorKnobOffset(slider), 0);
}

TEST(TimelineScaleFactor, PressesOutsideTheKnobRowsAreNotTaken)
{
    TL_ScaleFactorSelector slider(nullptr);
    for (int y : {0, 13, 15})
        EXPECT_EQ(slider.OnLeftButtonDown(20, y, PL_Keyboard::Flags()), nullptr) << y;
    EXPECT_EQ(slider.OnLeftButtonDown(61, 5, PL_Keyboard::Flags()), nullptr);
    // A refused press leaves the value as it was.
    EXPECT_EQ(slider.GetCurrentValue(), 0);
}

TEST(TimelineScaleFactor, EveryMoveOfADragTellsCodeZero)
{
    RecordingWindowImplementation* implementation = new RecordingWindowImplementation();
    RecordingBasicWindow window(implementation);
    TL_ScaleFactorSelector slider(nullptr);
    slider.SetBasicWindow(&window);
    ScaleFactorFill(slider, false, {0, 50, 100});
    ScaleFactorListener listener;
    // The listener joins after the table is filled, so m_codes holds only what the mouse calls
    // send.
    slider.AddListener(listener);

    ASSERT_EQ(slider.OnLeftButtonDown(10, 5, PL_Keyboard::Flags()), &slider);
    slider.OnMouseMove(10, 5, PL_Keyboard::Flags(), &slider);
    // The last argument names the control that holds the drag. It is null here, so this move adds
    // no code and four calls give three.
    slider.OnMouseMove(11, 5, PL_Keyboard::Flags(), nullptr);
    slider.OnLeftButtonUp(10, 5, PL_Keyboard::Flags(), &slider);
    EXPECT_EQ(listener.m_codes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(implementation->m_captures, 1);
}

TEST(TimelineScaleFactor, StepValuesAreFilledInOrder)
{
    TL_ScaleFactorSelector slider(nullptr);
    slider.SetNumberOfSteps(0);
    EXPECT_EQ(slider.GetNumberOfSteps(), 1);
    ScaleFactorFill(slider, false, {0, 50, 100});
    slider.SetStepValue(1, 60);
    // Index 5 is past the three entries; the call must not disturb entry 1.
    slider.SetStepValue(5, 7);
    slider.SetNumberOfSteps(2);
    // The table is now 0 and 60, and column 48 is the end of the travel, so the last step is read.
    EXPECT_EQ(slider.SetNewVisualPos(48), true);
    EXPECT_EQ(slider.GetCurrentValue(), 60) << "the table was cut after the changed entry";
}
