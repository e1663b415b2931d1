/*
 * Tests a viewport that shows a shifted part of a larger content, and a scroll frame that adds two
 * bars and a corner control around such a viewport. Fake bars, a fake window implementation and a
 * content that logs its calls stand in for the window system. Mouse and draw calls enter at the
 * viewport or the frame, and the tests compare the shifted coordinates that reach the content.
 * Position changes come back as code 0 at a listener, which the fixtures attach after their own
 * setup so that it starts empty.
 */
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_PortionVisualControl.h"
#include "app/timeline/TL_ScrollVisualControl.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_ScrollBarImplementation.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScrollControlsBarThickness = 15;

// A scroll bar without a window system: it keeps its value within the range less the page, as a native bar does,
// and tells its control when the value changes.
class ScrollControlsBar : public TL_ScrollBarImplementation
{
public:
    void SetSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    void SetPosition(int x, int y) override
    {
        m_x = x;
        m_y = y;
    }
    // The orientation is not kept; the tests tell the two bars apart by the order in which they
    // were created.
    void SetOrientation(Orientation) override {}
    void SetRange(int range) override
    {
        m_range = range;
        // Setting the same value again clamps it to the new range, so a smaller range can move the
        // bar and notify. As the range starts at 0, a position set before the range ends up as 0.
        SetScrollPosition(m_value);
    }
    int GetScrollPosition() override { return m_value; }
    void SetBarSize(int size) override
    {
        m_barSize = size;
        SetScrollPosition(m_value);
    }
    void SetScrollPosition(int position) override
    {
        // With a range of 200 and a page of 85 the largest value is 115. The inner max keeps the
        // upper limit from dropping below 0 when the page exceeds the range, since std::clamp
        // needs ordered limits.
        const int value = std::clamp(position, 0, std::max(m_range - m_barSize, 0));
        // An unchanged value returns without notifying. This ends the round trip when a control
        // answers a notification by setting the same position again.
        if (value == m_value)
            return;
        // The value is stored before the notification, so a listener that asks for the position
        // gets the new one.
        m_value = value;
        // A bar that has no control yet only stores its value.
        if (TL_VisualControl* control = GetVisualControl())
            control->NotifyListeners(TL_Notifier::kChanged);
    }
    void SetScrollIncrement(int) override {}
    int GetOrientedWidth() override { return kScrollControlsBarThickness; }

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_range = 0;
    int m_barSize = 0;
    int m_value = 0;
};

// Records the timer and hands out the bars above.
class ScrollControlsWindowImplementation : public RecordingWindowImplementation
{
public:
    void StartTimer() override { m_timer.push_back("start"); }
    void StopTimer() override { m_timer.push_back("stop"); }
    TL_VisualControlImplementation* CreateScrollBarImplementation() override
    {
        auto* bar = new ScrollControlsBar();
        // The list keeps plain pointers for looking at the bars and does not delete them. Creation
        // order is the only key to which bar is which.
        m_bars.push_back(bar);
        return bar;
    }
    std::vector<std::string> m_timer;
    std::vector<ScrollControlsBar*> m_bars;
};

// A content that writes down what reaches it, and the window's clip rectangle while it draws.
class ScrollControlsContent : public TL_GenericVisualControl
{
public:
    // The window is kept only to read its clip during Draw; the base class gets null. With a null
    // window the draws are logged without masks.
    explicit ScrollControlsContent(TL_BasicWindow* window) : TL_GenericVisualControl(nullptr), m_window(window) {}

    void Draw(TL_GraphicToolbox*, int originX, int originY, int x, int y, int width, int height) override
    {
        // The order is the origin first, then the x, y, width and height of the part to draw.
        m_draws.push_back({originX, originY, x, y, width, height});
        if (m_window)
            m_masks.push_back(m_window->GetRectangleMask());
    }
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags) override
    {
        Log("down", x, y);
        // The press is logged even when the answer is null, so a test can tell a press that did
        // not arrive from one that was declined.
        return m_pressAnswer;
    }
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags) override { Log("right", x, y); }
    void OnMouseMove(int x, int y, PL_Keyboard::Flags, TL_VisualControl*) override { Log("move", x, y); }
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags, TL_VisualControl*) override { Log("timer", x, y); }
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags, TL_VisualControl*) override { Log("up", x, y); }

    std::vector<std::vector<int>> m_draws;
    std::vector<UT_Rect> m_masks;
    std::vector<std::string> m_events;
    TL_VisualControl* m_pressAnswer = nullptr;

private:
    void Log(const char* what, int x, int y)
    {
        m_events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    TL_BasicWindow* m_window;
};

class ScrollControlsListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*, int code) override
    {
        m_codes.push_back(code);
        // The flag is sampled during the notification because the frame has it cleared again once
        // the scroll is over. Viewport tests leave m_frame null and record codes only.
        if (m_frame)
            m_automatic.push_back(m_frame->IsInAutomaticScroll());
    }
    std::vector<int> m_codes;
    std::vector<bool> m_automatic;
    const TL_ScrollVisualControl* m_frame = nullptr;
};

// A viewport of 100 by 100 at (10, 5) of a window, on a content of 400 by 200.
struct ScrollControlsViewport
{
    // The member order matters: the implementation must exist before the window that takes it, and
    // the window before the content that takes its address.
    ScrollControlsViewport()
        : implementation(new ScrollControlsWindowImplementation()), window(implementation), content(&window),
          viewport(nullptr)
    {
        content.SetSize(400, 200);
        viewport.SetReference(&content);
        viewport.SetBasicWindow(&window);
        viewport.SetPosition(10, 5);
        viewport.SetSize(100, 100);
        viewport.AddListener(listener);
    }

    // A plain pointer kept for reading the recordings; the same object is handed to the window.
    ScrollControlsWindowImplementation* implementation;
    RecordingBasicWindow window;
    ScrollControlsContent content;
    TL_PortionVisualControl viewport;
    ScrollControlsListener listener;
};

} // namespace

TEST(TimelinePortionControl, SizesOnlyItselfAndDrawsClippedAndShifted)
{
    ScrollControlsViewport made;
    EXPECT_EQ(made.content.GetWidth(), 400) << "the reference keeps its size";
    EXPECT_EQ(made.content.GetPositionX(), 0);
    made.viewport.SetXPortionPosition(40);
    made.viewport.SetYPortionPosition(20);
    // The rectangle is given as left, top, right, bottom. Its bottom of 100 cuts the viewport,
    // which would otherwise reach down to 109.
    made.implementation->m_mask = UT_Rect(0, 0, 300, 100);

    made.viewport.Draw(nullptr, 3, 4, 0, 0, 100, 50);

    ASSERT_EQ(made.content.m_draws.size(), 1u);
    // The origin moves by the viewport's position and back by the portion, giving -27 and -11,
    // while the part to draw moves forward by the portion to 40, 20.
    EXPECT_EQ(made.content.m_draws[0], (std::vector<int>{3 + 10 - 40, 4 + 5 - 20, 40, 20, 100, 50}));
    EXPECT_EQ(made.content.m_masks[0], UT_Rect(13, 9, 113, 100)) << "the viewport within the window's clip";
    EXPECT_EQ(made.implementation->m_mask, UT_Rect(0, 0, 300, 100)) << "the clip is put back";

    made.implementation->m_mask = UT_Rect(200, 200, 300, 300);
    made.viewport.Draw(nullptr, 3, 4, 0, 0, 100, 50);
    // The content is still asked to draw, but under an empty clip.
    EXPECT_EQ(made.content.m_masks[1], UT_Rect(0, 0, 0, 0)) << "nothing of the viewport is visible";
}

TEST(TimelinePortionControl, ShiftsTheMouseAndTestsPressesAgainstItsRectangle)
{
    ScrollControlsViewport made;
    made.viewport.SetXPortionPosition(40);
    made.viewport.SetYPortionPosition(20);
    made.content.m_pressAnswer = &made.content;

    EXPECT_EQ(made.viewport.OnLeftButtonDown(5, 6, PL_Keyboard::Flags()), &made.content);
    // The viewport is 100 wide, so its last column is 99 and x = 100 is already outside.
    EXPECT_EQ(made.viewport.OnLeftButtonDown(100, 6, PL_Keyboard::Flags()), nullptr);
    // Right presses are passed on without the rectangle test, shifted to 150 + 40 and -3 + 20.
    made.viewport.OnRightButtonDown(150, -3, PL_Keyboard::Flags());
    // Outside the rectangle and without a drag this move does not reach the content, so the log
    // holds only the next one.
    made.viewport.OnMouseMove(120, 6, PL_Keyboard::Flags(), nullptr);
    made.viewport.OnMouseMove(50, 25, PL_Keyboard::Flags(), nullptr);
    EXPECT_EQ(made.content.m_events, (std::vector<std::string>{"down 45,26", "right 190,17", "move 90,45"}));
    EXPECT_TRUE(made.implementation->m_timer.empty()) << "no drag: the timer is left alone";

    // The way back from content to viewport coordinates takes the portion off: 50 - 40 and 30 -
    // 20.
    const UT_Rect visible = made.viewport.GetVisibleRectangle(UT_Rect(50, 30, 60, 40));
    EXPECT_EQ(visible, UT_Rect(10, 10, 20, 20));
}

TEST(TimelinePortionControl, ADragNearTheLeftEdgeScrollsThirtyPixelsATickDownToZero)
{
    ScrollControlsViewport made;
    made.viewport.SetXPortionPosition(70);

    // A non-null last argument means that a drag is running. x = 10 is close enough to the left
    // edge to start the timer, while y = 50 is in the middle and scrolls nothing vertically.
    made.viewport.OnMouseMove(10, 50, PL_Keyboard::Flags(), &made.content);
    EXPECT_EQ(made.implementation->m_timer, std::vector<std::string>{"start"});

    std::vector<int> portions;
    for (int tick = 0; tick < 5; ++tick) {
        made.viewport.OnMouseTimer(10, 50, PL_Keyboard::Flags(), &made.content);
        portions.push_back(made.viewport.GetXPortionPosition());
    }
    // The third step would go from 10 to -20 and is held at 0; the last two ticks change nothing.
    // Setting 70 directly before the loop sent no code, so the three codes are the three steps.
    EXPECT_EQ(portions, (std::vector<int>{40, 10, 0, 0, 0}));
    EXPECT_EQ(made.listener.m_codes, (std::vector<int>{0, 0, 0})) << "one code 0 per change";
    // Every tick reaches the content, shifted by the portion after the step.
    EXPECT_EQ(made.content.m_events.back(), "timer 10,50");
    // rfind with position 0 matches only at the start of the text, so this counts the entries that
    // begin with "timer".
    EXPECT_EQ(std::count_if(made.content.m_events.begin(), made.content.m_events.end(),
                            [](const std::string& e) { return e.rfind("timer", 0) == 0; }),
              5);

    // Leaving the edge zone stops the timer, and the release stops it again without asking whether
    // it still runs.
    made.viewport.OnMouseMove(50, 50, PL_Keyboard::Flags(), &made.content);
    made.viewport.OnLeftButtonUp(50, 50, PL_Keyboard::Flags(), &made.content);
    EXPECT_EQ(made.implementation->m_timer, (std::vector<std::string>{"start", "stop", "stop"}));
}

TEST(TimelinePortionControl, ADragAtTheFarEdgeStopsAtTheContentsEnd)
{
    ScrollControlsViewport made;
    made.viewport.SetXPortionPosition(280);
    made.viewport.OnMouseTimer(95, 50, PL_Keyboard::Flags(), &made.content);
    // 280 + 30 would be 310, but the limit is the content's width less the viewport's, 400 - 100.
    // The second tick changes nothing and so adds no code.
    EXPECT_EQ(made.viewport.GetXPortionPosition(), 300);
    made.viewport.OnMouseTimer(95, 50, PL_Keyboard::Flags(), &made.content);
    EXPECT_EQ(made.viewport.GetXPortionPosition(), 300);
    EXPECT_EQ(made.listener.m_codes, std::vector<int>{0});
}

TEST(TimelinePortionControl, AContentNarrowerThanTheViewportNeverScrollsBelowZero)
{
    ScrollControlsViewport made;
    made.content.SetSize(60, 30);
    made.viewport.OnMouseTimer(95, 95, PL_Keyboard::Flags(), &made.content);
    // 60 - 100 gives a negative limit, which must count as 0; otherwise the portion would jump to
    // -40.
    EXPECT_EQ(made.viewport.GetXPortionPosition(), 0);
    EXPECT_EQ(made.viewport.GetYPortionPosition(), 0);
    EXPECT_TRUE(made.listener.m_codes.empty());
}

TEST(TimelinePortionControl, TimerTicksOutsideADragOrTheEdgeZoneDoNothing)
{
    ScrollControlsViewport made;
    // At 70 there is room to scroll in both directions, so a wrong step would show.
    made.viewport.SetXPortionPosition(70);
    made.viewport.OnMouseTimer(10, 50, PL_Keyboard::Flags(), nullptr);
    made.viewport.OnMouseTimer(50, 50, PL_Keyboard::Flags(), &made.content);
    EXPECT_EQ(made.viewport.GetXPortionPosition(), 70);
    EXPECT_TRUE(made.content.m_events.empty());
    // The two ticks together stop the timer once and do not start it.
    EXPECT_EQ(made.implementation->m_timer, std::vector<std::string>{"stop"});
}

namespace {

// A scroll frame at (2, 3) of 200 by 100 on the same content, with a 40-pixel control at the left of its bar.
struct ScrollControlsFrame
{
    ScrollControlsFrame()
        : implementation(new ScrollControlsWindowImplementation()), window(implementation), content(&window),
          corner(nullptr), frame(nullptr)
    {
        content.SetSize(400, 200);
        corner.SetSize(40, kScrollControlsBarThickness);
        frame.SetReference(&content);
        frame.SetLeftBottomControl(&corner);
        frame.SetBasicWindow(&window);
        frame.SetPosition(2, 3);
        frame.SetSize(200, 100);
        // This brings the content's 400 by 200 to the bars as their ranges. The listener follows
        // last, so the setup leaves no codes in it.
        frame.UpdateFromContentSize();
        listener.m_frame = &frame;
        frame.AddListener(listener);
    }

    // The frame creates the horizontal bar first and the vertical one second. The at() call throws
    // if the frame has not created its bars.
    ScrollControlsBar& Horizontal() { return *implementation->m_bars.at(0); }
    ScrollControlsBar& Vertical() { return *implementation->m_bars.at(1); }

    ScrollControlsWindowImplementation* implementation;
    RecordingBasicWindow window;
    ScrollControlsContent content;
    PlainTimelineControl corner;
    TL_ScrollVisualControl frame;
    ScrollControlsListener listener;
};

} // namespace

TEST(TimelineScrollControl, LaysOutBarsViewportAndTheBottomLeftControl)
{
    ScrollControlsFrame made;
    // Each bar takes 15 pixels from the frame: 200 - 15 and 100 - 15.
    EXPECT_EQ(made.frame.GetPortionWidth(), 185);
    EXPECT_EQ(made.frame.GetPortionHeight(), 85);
    // Bars are placed in window coordinates: x is the frame's 2 plus the corner control's 40, and
    // y is 3 + 85. The width is what the control leaves of the viewport's, 185 - 40.
    EXPECT_EQ(made.Horizontal().m_x, 42);
    EXPECT_EQ(made.Horizontal().m_y, 88);
    EXPECT_EQ(made.Horizontal().m_width, 145);
    // The page is the viewport's width of 185, not the bar's shorter length of 145.
    EXPECT_EQ(made.Horizontal().m_barSize, 185);
    EXPECT_EQ(made.Vertical().m_x, 187);
    EXPECT_EQ(made.Vertical().m_y, 3);
    EXPECT_EQ(made.Vertical().m_height, 85);
    EXPECT_EQ(made.Vertical().m_barSize, 85);
    // The corner control is placed relative to the frame, hence 85 where the bar has 88.
    EXPECT_EQ(made.corner.GetPositionY(), 85);
    EXPECT_EQ(made.corner.GetParent(), &made.frame);
    EXPECT_EQ(made.corner.GetBasicWindow(), &made.window);
    EXPECT_EQ(made.Horizontal().m_range, 400);
    EXPECT_EQ(made.Vertical().m_range, 200);
}

TEST(TimelineScrollControl, AScrollBarMoveSendsOneCodeZero)
{
    ScrollControlsFrame made;
    made.Horizontal().SetScrollPosition(120);
    EXPECT_EQ(made.frame.GetViewport().GetXPortionPosition(), 120);
    EXPECT_EQ(made.listener.m_codes, std::vector<int>{0});
    EXPECT_EQ(made.listener.m_automatic, std::vector<bool>{false});

    made.frame.SetYScrollPosition(500);
    // The content's height less the page, 200 - 85. The viewport must follow the limited value,
    // not the 500 that was asked for.
    EXPECT_EQ(made.frame.GetYScrollPosition(), 115) << "the bar limits the value";
    EXPECT_EQ(made.frame.GetViewport().GetYPortionPosition(), 115);
}

TEST(TimelineScrollControl, AnAutomaticScrollIsToldOnceAsAutomatic)
{
    ScrollControlsFrame made;
    made.frame.SetXScrollPosition(100);
    // The position set above has already sent its own code, so both lists start afresh.
    made.listener.m_codes.clear();
    made.listener.m_automatic.clear();

    made.frame.OnMouseTimer(10, 40, PL_Keyboard::Flags(), &made.content);

    EXPECT_EQ(made.frame.GetViewport().GetXPortionPosition(), 70);
    EXPECT_EQ(made.frame.GetXScrollPosition(), 70);
    // The viewport moves the bar and the bar reports back, yet the listener must hear of the
    // scroll once.
    EXPECT_EQ(made.listener.m_codes, std::vector<int>{0});
    EXPECT_EQ(made.listener.m_automatic, std::vector<bool>{true});
    EXPECT_FALSE(made.frame.IsInAutomaticScroll());
}

TEST(TimelineScrollControl, PressesOnTheBarRowReachOnlyTheBottomLeftControl)
{
    ScrollControlsFrame made;
    made.content.m_pressAnswer = &made.content;
    // The vertical bar's column above the bar row lies outside the viewport.
    EXPECT_EQ(made.frame.OnLeftButtonDown(190, 10, PL_Keyboard::Flags()), nullptr);
    // The corner square and the horizontal bar.
    EXPECT_EQ(made.frame.OnLeftButtonDown(190, 90, PL_Keyboard::Flags()), nullptr);
    // x = 100 is past the 40-pixel control, and y = 90 is below the viewport's 85 rows, so this
    // lands on the horizontal bar.
    EXPECT_EQ(made.frame.OnLeftButtonDown(100, 90, PL_Keyboard::Flags()), nullptr);
    EXPECT_TRUE(made.content.m_events.empty());
    EXPECT_EQ(made.frame.OnLeftButtonDown(20, 20, PL_Keyboard::Flags()), &made.content);
}

TEST(TimelineScrollControl, ARepaintInsideTheBarRowLeavesTheViewportUndrawn)
{
    ScrollControlsFrame made;
    // The clip covers the whole image, so it cannot be the reason why the content is not drawn.
    made.implementation->m_mask = UT_Rect(0, 0, 300, 200);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QWidget widget;
    {
        QPainter painter(&image);
        TL_GraphicToolbox toolbox(&painter, &widget);
        // The part to repaint covers rows 86 to 99 of the frame, all below the viewport, which
        // ends at row 84.
        made.frame.Draw(&toolbox, 0, 0, 0, 86, 200, 14);
    }
    EXPECT_TRUE(made.content.m_draws.empty());
    // The corner square is filled with the face colour.
    EXPECT_EQ(image.pixel(2 + 190, 3 + 90) & 0xFFFFFF, widget.palette().color(QPalette::Button).rgb() & 0xFFFFFF);
}
