/*
 * Checks the base classes of the timeline toolkit without any Qt widget: notifiers, controls,
 * windows, their implementations and the selector with its knob. Small listeners and
 * implementations record what reaches them or count their own deletion. The tests then compare
 * these records after each call, which pins down notification order, coordinates and who deletes
 * an implementation.
 */
#include "TimelineToolkitTestSupport.h"

#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_NativeVisualControl.h"
#include "app/timeline/toolkit/TL_Notifier.h"
#include "app/timeline/toolkit/TL_VisualControlImplementation.h"
#include "app/timeline/toolkit/TL_VisualSelector.h"
#include "app/timeline/toolkit/TL_Window.h"
#include "app/timeline/toolkit/TL_WindowImplementation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records the codes in the order heard. The using line keeps the other form of OnNotified visible,
// which overriding one overload would otherwise hide.
class ToolkitBasesCodeListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*, int code) override
    {
        m_codes.push_back(code);
        // Runs inside the notification, after the code is recorded, so a test can change the
        // notifier's list while it is being walked.
        if (m_onCall)
            m_onCall();
    }
    std::vector<int> m_codes;
    std::function<void()> m_onCall;
};

// Overrides only the form without a code, so its count shows that the base class passes the longer
// form on to it.
class ToolkitBasesShortListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*) override { ++m_calls; }
    int m_calls = 0;
};

// Counts its deletion in a number the test owns, since the object itself can't be asked any more;
// that number must outlive it.
class ToolkitBasesImplementation : public TL_VisualControlImplementation
{
public:
    explicit ToolkitBasesImplementation(int* deletions) : m_deletions(deletions) {}
    ~ToolkitBasesImplementation() override { ++*m_deletions; }
    void SetSize(int width, int height) override { m_size = {width, height}; }
    void SetPosition(int, int) override {}
    const char* GetType() const override { return "Test"; }
    std::vector<int> m_size;
    int* m_deletions;
};

class ToolkitBasesWindowImplementation : public TL_WindowImplementation
{
public:
    explicit ToolkitBasesWindowImplementation(int* deletions) : m_deletions(deletions) {}
    ~ToolkitBasesWindowImplementation() override { ++*m_deletions; }
    int* m_deletions;
};

} // namespace

TEST(TimelineNotifier, ListenersAreToldOnceEachInOrder)
{
    TL_Notifier notifier;
    ToolkitBasesCodeListener first;
    ToolkitBasesShortListener second;
    notifier.AddListener(first);
    notifier.AddListener(second);
    // Adding a listener a second time has no effect: it still hears each of the five codes once.
    // Removing one that was never added leaves the others alone.
    notifier.AddListener(first);
    ToolkitBasesCodeListener never;
    notifier.RemoveListener(never);

    for (const int code : {0, 1, 2, 9898, 9899})
        notifier.NotifyListeners(code);

    EXPECT_EQ(first.m_codes, (std::vector<int>{0, 1, 2, 9898, 9899}));
    // A listener that overrides only the short form hears every code.
    EXPECT_EQ(second.m_calls, 5);
}

// The remover was added first, so the other listener is still waiting its turn when it is taken
// off; the notifier must notice this in the middle of its walk.
TEST(TimelineNotifier, AListenerRemovedDuringANotificationIsNotCalled)
{
    TL_Notifier notifier;
    ToolkitBasesCodeListener remover;
    ToolkitBasesCodeListener removed;
    notifier.AddListener(remover);
    notifier.AddListener(removed);
    remover.m_onCall = [&] { notifier.RemoveListener(removed); };

    notifier.NotifyListeners(0);

    EXPECT_EQ(remover.m_codes.size(), 1u);
    EXPECT_TRUE(removed.m_codes.empty());
}

TEST(TimelineVisualControl, BaseOperationsDoNothingAndAnswerNothing)
{
    PlainTimelineControl control(nullptr);
    const TL_VisualControl& base = control;
    // The qualified names call the base versions directly, past any override in the derived
    // control.
    EXPECT_EQ(base.TL_VisualControl::GetWidth(), 0);
    EXPECT_EQ(base.TL_VisualControl::GetHeight(), 0);
    EXPECT_EQ(base.TL_VisualControl::GetPositionX(), 0);
    EXPECT_EQ(base.TL_VisualControl::GetPositionY(), 0);
    EXPECT_EQ(control.OnLeftButtonDown(1, 1, PL_Keyboard::Flags()), nullptr);
    const UT_Rect rect(1, 2, 3, 4);
    EXPECT_EQ(control.GetVisibleRectangle(rect), rect);
    TL_Menu menu;
    control.FillMenu(menu, 0, 0);
    EXPECT_EQ(menu.GetNumberOfItems(), 0);
    EXPECT_EQ(control.GetBasicWindow(), nullptr);
}

TEST(TimelineVisualControl, RefreshInvalidatesTheControlInWindowCoordinates)
{
    PlainTimelineControl parent(nullptr);
    parent.SetPosition(100, 0);
    PlainTimelineControl child(&parent);
    child.SetPosition(10, 20);
    child.SetSize(30, 5);

    // Without a window nothing is asked.
    child.Refresh();

    auto* implementation = new RecordingWindowImplementation();
    RecordingBasicWindow window(implementation);
    child.SetBasicWindow(&window);
    child.Refresh();

    ASSERT_EQ(implementation->m_invalidated.size(), 1u);
    // Positions add up through the parents: left 100 + 10 = 110 and top 0 + 20 = 20; the size
    // gives right 110 + 30 = 140 and bottom 20 + 5 = 25. The single entry also shows that the
    // earlier call without a window was not kept for later.
    EXPECT_EQ(implementation->m_invalidated[0], UT_Rect(110, 20, 140, 25));
}

TEST(TimelineVisualControl, AncestryAndTopParent)
{
    PlainTimelineControl root(nullptr);
    PlainTimelineControl child(&root);
    PlainTimelineControl grandchild(&child);
    PlainTimelineControl stranger(nullptr);

    EXPECT_TRUE(root.IsAncestorOf(grandchild));
    EXPECT_TRUE(child.IsAncestorOf(grandchild));
    // A control is not its own ancestor, although one without a parent is its own top parent.
    EXPECT_FALSE(grandchild.IsAncestorOf(grandchild));
    EXPECT_FALSE(stranger.IsAncestorOf(grandchild));
    EXPECT_EQ(grandchild.GetTopParent(), &root);
    EXPECT_EQ(stranger.GetTopParent(), &stranger);
}

TEST(TimelineWindow, SettingTheImplementationHeldKeepsIt)
{
    int deletions = 0;
    auto* first = new ToolkitBasesWindowImplementation(&deletions);
    {
        TL_Window window(first);
        // The window owns its implementation and deletes the old one when given another. Handing
        // it the one it holds must not do so, or it would be left with a deleted object.
        window.SetImplementation(first);
        EXPECT_EQ(deletions, 0);
        window.SetImplementation(new ToolkitBasesWindowImplementation(&deletions));
        EXPECT_EQ(deletions, 1);
    }
    // The second implementation went with the window at the end of the block.
    EXPECT_EQ(deletions, 2);

    const TL_WindowImplementation defaults;
    EXPECT_EQ(const_cast<TL_WindowImplementation&>(defaults).GetNativeWindow(), nullptr);
}

TEST(TimelineNativeVisualControl, KeepsNoWindowAndNoGeometryOfItsOwn)
{
    int deletions = 0;
    auto* implementation = new ToolkitBasesImplementation(&deletions);
    {
        TL_NativeVisualControl control(nullptr, implementation);
        EXPECT_EQ(implementation->GetVisualControl(), &control);
        control.SetSize(40, 12);
        EXPECT_EQ(implementation->m_size, (std::vector<int>{40, 12}));
        // The size went to the implementation alone; the control's own width stays 0.
        EXPECT_EQ(control.GetWidth(), 0);

        RecordingBasicWindow window(new RecordingWindowImplementation());
        control.SetBasicWindow(&window);
        // The window given is not kept, unlike with an ordinary control.
        EXPECT_EQ(control.GetBasicWindow(), nullptr);

        control.SetImplementation(implementation);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

struct VisualSelectorCase
{
    int x;
    int expected;
};

class TimelineVisualSelectorPosition : public ::testing::TestWithParam<VisualSelectorCase>
{
};

// The cursor lies 5 left of the given x and is held between 0 and 46: 30 gives 25, 51 gives 46,
// 100 would give 95 and stops at 46, and -7 stops at 0. A clamped value is still accepted and
// notified once, with code 0.
TEST_P(TimelineVisualSelectorPosition, ClampsToTheTrackAndNotifies)
{
    TL_VisualSelector selector(nullptr);
    ToolkitBasesCodeListener listener;
    selector.AddListener(listener);

    EXPECT_TRUE(selector.SetNewVisualPos(GetParam().x));

    EXPECT_EQ(selector.GetCursorPosition(), GetParam().expected);
    EXPECT_EQ(listener.m_codes, std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Values, TimelineVisualSelectorPosition,
                         ::testing::Values(VisualSelectorCase{0, 0}, VisualSelectorCase{5, 0},
                                           VisualSelectorCase{30, 25}, VisualSelectorCase{51, 46},
                                           VisualSelectorCase{100, 46}, VisualSelectorCase{-7, 0}));

TEST(TimelineVisualSelector, TheKnobTakesTheMouseAndFollowsIt)
{
    RecordingBasicWindow window(new RecordingWindowImplementation());
    auto* implementation = static_cast<RecordingWindowImplementation*>(window.GetImplementation());
    TL_VisualSelector selector(nullptr);
    selector.SetBasicWindow(&window);
    selector.SetCursorPosition(10);
    EXPECT_EQ(selector.GetWidth(), 61);
    EXPECT_EQ(selector.GetHeight(), 16);

    // With the cursor at 10 the knob is hit at column 15 but not at 20, and at row 1 but not at 0
    // or 13. A miss answers null and takes no capture.
    EXPECT_EQ(selector.OnLeftButtonDown(20, 5, PL_Keyboard::Flags()), nullptr);
    EXPECT_EQ(selector.OnLeftButtonDown(15, 0, PL_Keyboard::Flags()), nullptr);
    EXPECT_EQ(selector.OnLeftButtonDown(15, 13, PL_Keyboard::Flags()), nullptr);
    EXPECT_EQ(implementation->m_captures, 0);
    TL_VisualControl* capture = selector.OnLeftButtonDown(15, 1, PL_Keyboard::Flags());
    EXPECT_EQ(capture, &selector);
    EXPECT_EQ(implementation->m_captures, 1);

    // Moves of another capture are not the selector's.
    PlainTimelineControl other(nullptr);
    selector.OnMouseMove(40, 5, PL_Keyboard::Flags(), &other);
    EXPECT_EQ(selector.GetCursorPosition(), 10);
    // The same offset of 5 holds while dragging: x 40 puts the cursor at 35. The release moves it
    // once more, x 12 giving 7.
    selector.OnMouseMove(40, 5, PL_Keyboard::Flags(), capture);
    EXPECT_EQ(selector.GetCursorPosition(), 35);
    selector.OnLeftButtonUp(12, 5, PL_Keyboard::Flags(), capture);
    EXPECT_EQ(selector.GetCursorPosition(), 7);
    EXPECT_FALSE(implementation->m_invalidated.empty());
}
