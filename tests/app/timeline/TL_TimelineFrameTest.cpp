/*
 * Drives a whole timeline frame through its panes and checks that a change made in one pane
 * reaches the others. The fixture joins a layer list, a recording frame and a dock window, shows
 * the window and runs the event loop before a test body starts. Tests then act through scroll
 * bars, buttons, dialogs or hand-sent notifications and read the result back from another pane or
 * from the recorded calls. A test that lends the tracks pane a local list gives the fixture's list
 * back before that local goes out of scope.
 */
#include "app/timeline/support/FakeLayerList.h"
#include "uikit/support/ModalScript.h"

#include "app/timeline/TL_Timeline.h"
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "app/timeline/toolkit/TL_DockWindow.h"
#include "app/timeline/toolkit/TL_DockWindowQT.h"
#include "app/timeline/toolkit/TL_QTDockWnd.h"
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"
#include "app/timeline/toolkit/TL_ScrollBar.h"
#include "app/timeline/toolkit/TL_SplitterWindowQT.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A frame standing in for the scene binding: it writes down what the panes asked of it.
class TimelineFrameTest_Frame : public TL_Timeline
{
public:
    explicit TimelineFrameTest_Frame(TL_SplitterWindowImplementation* implementation) : TL_Timeline(implementation) {}
    // Recorded without calling the base, so the base's own adjustment does not run in these tests.
    void AdjustPlaybackRange(bool) override { m_calls.push_back("AdjustPlaybackRange"); }
    // Recorded and then forwarded, unlike the other overrides: the test of the extra pane needs
    // the base to carry the new start over to the main pane.
    void SetPlaybackStartFrame(int frame, bool redraw) override
    {
        m_calls.push_back("SetPlaybackStartFrame " + std::to_string(frame));
        TL_Timeline::SetPlaybackStartFrame(frame, redraw);
    }
    void StartDragCurrentFrame() override { m_calls.push_back("StartDragCurrentFrame"); }
    void StopDragCurrentFrame() override { m_calls.push_back("StopDragCurrentFrame"); }

    std::vector<std::string> m_calls;
};

// Counts the paint events a widget gets.
class TimelineFrameTest_Paints : public QObject
{
public:
    // Returning false lets the event go on to the widget. Returning true would swallow the paint
    // and change what is being measured.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }
    // One sum for however many widgets carry the filter, so a zero covers them together.
    int m_count = 0;
};

// A timeline in a dock window 800 by 300 on the offscreen platform, over a stand-in list of 60 element rows.
class TimelineFrameTest : public ::testing::Test
{
protected:
    // The initialisers run in the order the members are declared: the splitter back end takes the
    // handler's address, and the frame takes that back end.
    TimelineFrameTest()
        : m_list(FakeLayerList::Elements(60, 40)), m_splitterBackEnd(new TL_SplitterWindowQT(&m_handler)),
          m_frame(m_splitterBackEnd), m_dock(new TL_DockWindowQT(&m_handler, nullptr))
    {
        m_frame.SetLayerList(m_list.get());
        m_dock.SetReference(&m_frame);
        m_dock.Create();
        // The native window is fetched after Create, and the cast relies on the back end being the
        // Qt one passed in above.
        m_dockWindow = static_cast<TL_QTDockWnd*>(m_dock.GetImplementation()->GetNativeWindow());
        m_dockWindow->resize(800, 300);
        m_dockWindow->show();
        // Showing and resizing post events, so they are delivered before Update works with the
        // pane sizes. The second run drains what Update itself posted.
        QApplication::processEvents();
        m_frame.Update();
        QApplication::processEvents();
    }

    QWidget* PaneWidget(TL_BasicWindow& pane)
    {
        return static_cast<QWidget*>(pane.GetBasicImplementation()->GetNativeWindow());
    }

    std::unique_ptr<FakeLayerList> m_list;
    // Declared ahead of the frame and the dock, whose back ends hold its address, so it is
    // destroyed after both.
    TL_CommandHandlerQT m_handler;
    // Kept beside the frame so that a test can reach the Qt splitter and ask which child panes are
    // visible.
    TL_SplitterWindowQT* m_splitterBackEnd;
    TimelineFrameTest_Frame m_frame;
    // Declared after the frame it refers to, so it is destroyed first, while the frame still
    // exists.
    TL_DockWindow m_dock;
    TL_QTDockWnd* m_dockWindow = nullptr;
};

} // namespace

TEST_F(TimelineFrameTest, ScrollingOnePaneScrollsTheOthersAndTheSamePlaceRepaintsNothing)
{
    TL_LayersView& layers = m_frame.GetLayersView();
    TL_TracksView& tracks = m_frame.GetTracksView();
    layers.GetScrollControl().GetVerticalScrollBar().SetScrollPosition(57);
    // A fatal check: if the layers pane itself had not moved, comparing the other panes with it
    // would say nothing.
    ASSERT_EQ(layers.GetYScrollPosition(), 57);
    EXPECT_EQ(tracks.GetYScrollPosition(), 57);
    EXPECT_EQ(m_frame.GetExtraTracksView().GetYScrollPosition(), 57);

    // The same link in the other direction, from tracks to layers.
    tracks.GetScrollControl().GetVerticalScrollBar().SetScrollPosition(95);
    EXPECT_EQ(layers.GetYScrollPosition(), 95);

    // Paints still pending from the two scrolls must be delivered before the filters go in, or
    // they would be counted.
    QApplication::processEvents();
    TimelineFrameTest_Paints paints;
    PaneWidget(tracks)->installEventFilter(&paints);
    PaneWidget(layers)->installEventFilter(&paints);
    // The layers pane tells of a scroll to where the others already are.
    m_frame.OnNotified(&layers, TL_Notifier::kChanged);
    // Repaint requests wait in the event queue, so a count of zero means something only after the
    // queue has run.
    QApplication::processEvents();
    EXPECT_EQ(paints.m_count, 0);
    PaneWidget(tracks)->removeEventFilter(&paints);
    PaneWidget(layers)->removeEventFilter(&paints);
}

TEST_F(TimelineFrameTest, TheSplitButtonShowsTheExtraPaneInStepAndHidesItAgain)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    TL_TracksView& extra = m_frame.GetExtraTracksView();
    TL_QTSplitterWnd* panes = m_splitterBackEnd->GetSplitter();
    ASSERT_NE(panes, nullptr);
    // Child 1 of the splitter is the extra pane, hidden until the split button is pressed.
    EXPECT_FALSE(panes->getChildWidget(1)->isVisible());

    // Scroll position, current frame and range are set while the extra pane is hidden, so the
    // checks after the press prove that it opens with the main pane's state.
    tracks.GetScrollControl().GetVerticalScrollBar().SetScrollPosition(38);
    m_frame.SetCurrentFrame(12, true);
    m_frame.SetPlaybackFreeRange(true, true);
    m_frame.SetPlaybackStartFrame(3, true);
    m_frame.SetPlaybackEndFrame(20, true);

    TL_ImageButton* split = tracks.GetSplitButton();
    ASSERT_NE(split, nullptr);
    // The main tracks pane has the split button and the extra one has none.
    EXPECT_EQ(extra.GetSplitButton(), nullptr);
    // The press alone toggles the pane; no release is sent here or for the second press.
    split->OnLeftButtonDown(1, 1, PL_Keyboard::Flags());
    EXPECT_TRUE(m_frame.IsExtraViewShown());
    EXPECT_TRUE(panes->getChildWidget(1)->isVisible());
    EXPECT_EQ(extra.GetYScrollPosition(), 38);
    EXPECT_EQ(extra.GetCurrentFrame(), 12);
    EXPECT_TRUE(extra.IsPlaybackRangeFree());
    EXPECT_EQ(extra.GetStartFrameRange(), 3);
    EXPECT_EQ(extra.GetEndFrameRange(), 20);

    split->OnLeftButtonDown(1, 1, PL_Keyboard::Flags());
    EXPECT_FALSE(m_frame.IsExtraViewShown());
    EXPECT_FALSE(panes->getChildWidget(1)->isVisible());
}

TEST_F(TimelineFrameTest, PressingAndReleasingTheMarkerStartsAndStopsTheDragOnce)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    m_frame.SetCurrentFrame(4, true);
    const int cw = tracks.GetRuler().GetCellWidth();
    // The middle of cell 4, where the marker stands. With cells 8 wide this is 4 * 8 + 4 = 36.
    const int x = 4 * cw + cw / 2;
    TL_VisualControl* capture = tracks.OnLeftButtonDown(x, 5, PL_Keyboard::Flags());
    ASSERT_NE(capture, nullptr);
    // The release goes to the control that the press returned, as it would with a captured mouse.
    tracks.OnLeftButtonUp(x, 5, PL_Keyboard::Flags(), capture);
    // The list is not cleared after setup, so equality also shows that building the window and
    // setting the frame made none of the recorded calls.
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"StartDragCurrentFrame", "StopDragCurrentFrame"}));
}

TEST_F(TimelineFrameTest, APlaybackStartChangedInTheExtraPaneReachesTheMainOne)
{
    TL_TracksView& extra = m_frame.GetExtraTracksView();
    extra.GetRuler().SetStartFrameRange(7);
    // Setting the ruler's start does not stand in for a user's change, so the pane's notification
    // is sent by hand.
    extra.NotifyListeners(TL_Notifier::kChanged);
    // A single entry also shows that updating the main pane does not echo back as a second call.
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"SetPlaybackStartFrame 7"}));
    EXPECT_EQ(m_frame.GetTracksView().GetStartFrameRange(), 7);
}

TEST_F(TimelineFrameTest, AFitCoversTheUsedFramesAndExactlyOneRangeItemIsChecked)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    EXPECT_TRUE(tracks.GetFitItem().m_checked);
    EXPECT_FALSE(tracks.GetFreeItem().m_checked);

    FakeLayerList one;
    // Starts at frame 5 and lasts 10 frames, so the last used frame is 5 + 10 - 1 = 14, which the
    // fit must give as its end.
    one.AddElement("a", 1, 5, 10);
    tracks.SetLayerList(&one);
    tracks.PlaybackRangeFree();
    EXPECT_TRUE(tracks.GetFreeItem().m_checked);
    EXPECT_FALSE(tracks.GetFitItem().m_checked);
    EXPECT_TRUE(tracks.IsPlaybackRangeFree());
    tracks.PlaybackRangeAutomaticFit();
    EXPECT_TRUE(tracks.GetFitItem().m_checked);
    EXPECT_FALSE(tracks.GetFreeItem().m_checked);
    EXPECT_EQ(tracks.GetStartFrameRange(), 5);
    EXPECT_EQ(tracks.GetEndFrameRange(), 14);

    // With no elements there is no used frame, and the fit falls back to 0 for both ends.
    FakeLayerList empty;
    tracks.SetLayerList(&empty);
    tracks.PlaybackRangeAutomaticFit();
    EXPECT_EQ(tracks.GetStartFrameRange(), 0);
    EXPECT_EQ(tracks.GetEndFrameRange(), 0);
    // Both local lists die with this body, before the fixture does, so the pane must not be left
    // pointing at one.
    tracks.SetLayerList(m_list.get());
}

TEST_F(TimelineFrameTest, FrameDialogsOpenAtTheCurrentFrameAndAnEndBeforeTheStartMovesIt)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    tracks.SetCurrentFrame(6, true);
    tracks.SetPlaybackRangeFree(true, true);
    tracks.SetStartFrameRange(10, true);
    tracks.SetEndFrameRange(30, true);
    std::vector<QString> shown;
    // Builds a dialog callback that notes the text the field opened with, types the answer and
    // presses the default button. The answer is captured by value because the callback runs after
    // this call has returned.
    const auto answer = [&shown](const QString& text) {
        return [&shown, text](QWidget* window) {
            auto* edit = window->findChild<QLineEdit*>(QStringLiteral("value"));
            ASSERT_TRUE(edit);
            shown.push_back(edit->text());
            edit->setText(text);
            window->findChild<QPushButton*>(QStringLiteral("default"))->click();
        };
    };
    {
        // The script must exist before the call that opens the dialog. Dialogs count frames from
        // 1, so "3" means frame 2, which lies before the start at 10.
        ModalScript script({answer("3")});
        tracks.ChangePlaybackEndFrame();
        // Nothing left pending proves that the dialog really opened and used the answer.
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(tracks.GetEndFrameRange(), 2);
    EXPECT_EQ(tracks.GetStartFrameRange(), 2) << "the start follows an end before it";
    {
        ModalScript script({answer("41")});
        tracks.ChangePlaybackStartFrame();
    }
    EXPECT_EQ(tracks.GetStartFrameRange(), 40);
    EXPECT_EQ(tracks.GetEndFrameRange(), 40) << "the end follows a start after it";
    {
        ModalScript script({answer("9")});
        tracks.ChangeCurrentFrame();
    }
    EXPECT_EQ(tracks.GetCurrentFrame(), 8);
    // Frame 6 is shown as "7". The first two dialogs change the range and leave the current frame
    // alone, so the third still opens at the same number.
    EXPECT_EQ(shown, (std::vector<QString>{"7", "7", "7"})) << "every dialog opens at the current frame";
}

TEST_F(TimelineFrameTest, FiveStepsAtSixtyTwoGiveSeventeenPixelsWithTheMarkersColumnKept)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    FakeLayerList longScene;
    longScene.AddElement("long", 1, 0, 3000);
    tracks.SetLayerList(&longScene);
    // Sizes the panes for the 3000 frames, which gives the scroll to 1000 room.
    m_frame.UpdateForContentSize();
    tracks.SetCurrentFrame(300, false);
    tracks.GetScrollControl().SetXScrollPosition(1000);
    tracks.GetRulerViewport().SetXPortionPosition(1000);
    // The marker's column on screen. If cells were 8 wide it would be 300 * 8 - 1000 = 1400, and
    // at 17 the scroll would have to become 5100 - 1400 = 3700.
    const int before = 300 * tracks.GetRuler().GetCellWidth() - tracks.GetRulerViewport().GetXPortionPosition();

    TL_TimelineBar& bar = tracks.GetTimelineBar();
    bar.SetNumberOfSteps(5);
    EXPECT_EQ(tracks.GetNumberOfScaleSteps(), 5);
    // Five steps put the presets at 0, 25, 50, 75 and 100. The value 62 is nearer to 50 than to
    // 75, and the width for 50 is 17.
    bar.GetSlider().SetCurrentValue(62);
    bar.NotifyListeners(TL_Notifier::kChanged);
    EXPECT_EQ(tracks.GetRuler().GetCellWidth(), 17);
    EXPECT_EQ(tracks.GetTracksControl().GetCellWidth(), 17);
    EXPECT_EQ(300 * 17 - tracks.GetRulerViewport().GetXPortionPosition(), before);
    // The ruler and the tracks keep separate scroll positions, which must agree or the frame
    // numbers would stand over the wrong cells.
    EXPECT_EQ(tracks.GetScrollControl().GetXScrollPosition(), tracks.GetRulerViewport().GetXPortionPosition());
    tracks.SetLayerList(m_list.get());
}

TEST_F(TimelineFrameTest, ATimeScaleChangeOnAShortSceneNeverScrollsBeforeTheStart)
{
    TL_TracksView& tracks = m_frame.GetTracksView();
    FakeLayerList tiny;
    tiny.AddElement("tiny", 1, 0, 4);
    tiny.m_maxFrames = 10;
    tracks.SetLayerList(&tiny);
    m_frame.UpdateForContentSize();
    tracks.SetCurrentFrame(8, false);
    TL_TimelineBar& bar = tracks.GetTimelineBar();
    // The top of the slider gives the widest cells, 30 pixels, and the scene is still short at
    // that width.
    bar.GetSlider().SetCurrentValue(100);
    bar.NotifyListeners(TL_Notifier::kChanged);
    // The precondition of the case: with the ruler narrower than its viewport, ruler width minus
    // viewport width is negative, and a scroll limited by that alone would land before 0.
    ASSERT_LT(tracks.GetRuler().GetWidth(), tracks.GetRulerViewport().GetWidth());
    EXPECT_EQ(tracks.GetRulerViewport().GetXPortionPosition(), 0);
    tracks.SetLayerList(m_list.get());
}

TEST(TimelineTimelineBar, SliderValuesBecomeCellWidthsAndPresetsSpreadTheSteps)
{
    TL_TimelineBar bar(nullptr);
    EXPECT_EQ(bar.GetWidth(), 82);
    EXPECT_EQ(bar.GetHeight(), 16);
    EXPECT_EQ(bar.GetNumberOfSteps(), 0);
    struct Case
    {
        int steps;
        std::vector<int> widths;
    };
    // Widths run from 5 to 30 and fractions are dropped: with four steps, preset 1 sits at 33, and
    // 5 + 25 * 33 / 100 gives 13.
    for (const Case& c :
         std::vector<Case>{{2, {5, 30}}, {3, {5, 17, 30}}, {4, {5, 13, 21, 30}}, {5, {5, 11, 17, 23, 30}}}) {
        bar.SetNumberOfSteps(c.steps);
        EXPECT_EQ(bar.GetNumberOfSteps(), c.steps);
        std::vector<int> widths;
        for (int i = 0; i < c.steps; ++i) {
            bar.GetSlider().SetCurrentValue(i * 100 / (c.steps - 1));
            widths.push_back(bar.GetCellWidth());
        }
        EXPECT_EQ(widths, c.widths) << c.steps;
    }
    // Counts of 1 and 6 are refused. The 5 expected here is left from the last case of the table,
    // so the order of the table matters.
    for (int steps : {1, 6}) {
        bar.SetNumberOfSteps(steps);
        EXPECT_EQ(bar.GetNumberOfSteps(), 5) << "left as it was";
    }
    // Zero is accepted and turns the presets off, so the slider can rest anywhere: (17 - 5) * 100
    // / 25 = 48, and 48 leads back to 17.
    bar.SetNumberOfSteps(0);
    bar.SetCellWidth(17);
    EXPECT_EQ(bar.GetSlider().GetCurrentValue(), 48);
    EXPECT_EQ(bar.GetCellWidth(), 17);
}
