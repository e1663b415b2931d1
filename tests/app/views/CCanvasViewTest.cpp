/*
 * Sends Qt events to a canvas widget and checks what the canvas view makes of them: tool messages
 * with points, pressures and flags, cursor moves, context menus, keys, commands and changed view
 * parameters. A fake tool manager records what reaches it. A pen stroke comes as tablet events,
 * which carry the pressure, along with the matching mouse events; the view gathers the tablet
 * samples into a run and hands it over as one message. When the event queue is busy, the moves of
 * a run wait for a posted mouse move or for the release.
 */
#include "app/views/CCanvasView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CCanvasListener.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace canvas_test;

namespace {

constexpr uint32_t kLeft = PL_Keyboard::s_leftButton;
constexpr uint32_t kRight = PL_Keyboard::s_rightButton;

// Input goes through the view's event filter on a painted canvas widget; the pen runs are handed over at once
// unless a test says the queue is busy.
class CCanvasViewTest : public ::testing::Test
{
protected:
    // The view ignores input until its first paint, so each test starts with one.
    void SetUp() override { attached.Paint(); }

    std::vector<ToolMessage> const& Messages() const { return attached.manager.messages; }
    QWidget& Widget() { return attached.canvas; }

    // Replaces the answer for the rest of the test. The lambda copies busy because it is called
    // after this function has returned.
    void SetQueueBusy(bool busy)
    {
        // The old answer goes first, so that it puts back the hook's own state and not the new answer's.
        m_probe.reset();
        m_probe = std::make_unique<Probe>(CCanvasView::PendingEventsHook(), [busy] { return busy; });
    }

    using Probe = UT_Hook<std::function<bool()>>::ScopedOverride;
    AttachedView<QDSCanvasWidget> attached;
    // Answers that nothing is waiting, so the results do not depend on what else sits in the queue
    // of the test process.
    std::unique_ptr<Probe> m_probe = std::make_unique<Probe>(CCanvasView::PendingEventsHook(), [] { return false; });
};

// Answers for the keyboard as long as it lives, with the given modifiers held and no other key
// down.
class ViewHeldKeys : public PL_KeyboardStateProvider
{
public:
    explicit ViewHeldKeys(Qt::KeyboardModifiers held)
        : m_held(held), m_installed(PL_Keyboard::StateProviderHook(), this)
    {
    }
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

private:
    Qt::KeyboardModifiers m_held;
    // Declared last, so the hook receives this object once m_held is set and gets its former value
    // back before m_held goes.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

// Tests take it off the view before it leaves their scope, because the view belongs to the fixture
// and lives longer.
class CountingListener : public CCanvasListener
{
public:
    void OnZoomChanged() override { ++changes; }
    int changes = 0;
};

} // namespace

TEST(CCanvasViewStart, InputBeforeTheFirstPaintReachesNoTool)
{
    // Built here and not by the fixture, which would already have painted it.
    AttachedView<QDSCanvasWidget> attached;
    Mouse(attached.canvas, QEvent::MouseButtonPress, {10, 10});
    Mouse(attached.canvas, QEvent::MouseMove, {12, 10});
    Mouse(attached.canvas, QEvent::MouseButtonRelease, {12, 10});
    EXPECT_TRUE(attached.manager.messages.empty());
    EXPECT_FALSE(attached.view.IsEnabled());

    attached.Paint();
    EXPECT_TRUE(attached.view.IsEnabled());
    EXPECT_GE(attached.view.draws, 1);
    // The press sent before the paint left no open stroke behind, so this one counts as the first
    // press and gives the only message.
    Mouse(attached.canvas, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(attached.manager.messages.size(), 1u);
}

TEST_F(CCanvasViewTest, MouseStrokeCarriesFullPressureAndReleasesWithNone)
{
    Mouse(Widget(), QEvent::MouseButtonPress, {10, 20});
    Mouse(Widget(), QEvent::MouseMove, {15, 25});
    Mouse(Widget(), QEvent::MouseButtonRelease, {16, 26});

    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0].message, DT_ToolManager::LeftButtonDown);
    EXPECT_EQ(Messages()[0].points, std::vector<UT_Point>{UT_Point(10, 20)});
    EXPECT_EQ(Messages()[0].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(Messages()[0].flags, kLeft);
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::MouseMove);
    EXPECT_EQ(Messages()[1].points, std::vector<UT_Point>{UT_Point(15, 25)});
    EXPECT_EQ(Messages()[1].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(Messages()[2].message, DT_ToolManager::LeftButtonUp);
    EXPECT_EQ(Messages()[2].pressures, std::vector<float>{0.0f});
    // The release still names the button that began the stroke, although Qt no longer lists a
    // button among the held ones once it is released.
    EXPECT_EQ(Messages()[2].flags, kLeft);
    EXPECT_FALSE(attached.view.IsButtonDown());
}

TEST_F(CCanvasViewTest, MovesWithoutAButtonOnlyMoveTheCursor)
{
    Mouse(Widget(), QEvent::MouseMove, {30, 40}, Qt::NoButton);
    EXPECT_TRUE(Messages().empty());
    // The manager hears of such a move twice, once as a cursor move and once to set the cursor,
    // both with the same point.
    EXPECT_EQ(attached.manager.cursorMoves, std::vector<UT_Point>{UT_Point(30, 40)});
    EXPECT_EQ(attached.manager.cursors, std::vector<UT_Point>{UT_Point(30, 40)});
}

TEST_F(CCanvasViewTest, SecondPressAndStrayReleaseAreIgnored)
{
    Mouse(Widget(), QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(Messages().empty());
    Mouse(Widget(), QEvent::MouseButtonPress, {5, 5});
    // The left button is still down, so another button cannot begin a second stroke; the one
    // message comes from the first press.
    Mouse(Widget(), QEvent::MouseButtonPress, {6, 6}, Qt::MiddleButton);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(CCanvasViewTest, PenRunCarriesQtPressureAndDropsRepeatedSamples)
{
    // The tablet press and the mouse press below describe the same contact and give one message,
    // with the pen's 0.25 in place of the mouse's 1.0.
    Tablet(Widget(), QEvent::TabletPress, {10, 10}, 0.25);
    Mouse(Widget(), QEvent::MouseButtonPress, {10, 10});
    Tablet(Widget(), QEvent::TabletMove, {11, 10}, 0.5);
    Tablet(Widget(), QEvent::TabletMove, {11, 10}, 0.5); // the same sample again
    Tablet(Widget(), QEvent::TabletMove, {12, 10}, 0.5);
    Mouse(Widget(), QEvent::MouseMove, {12, 10});
    Tablet(Widget(), QEvent::TabletRelease, {12, 10}, 0.0);
    Mouse(Widget(), QEvent::MouseButtonRelease, {12, 10});

    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0].message, DT_ToolManager::LeftButtonDown);
    EXPECT_EQ(Messages()[0].points, std::vector<UT_Point>{UT_Point(10, 10)});
    EXPECT_EQ(Messages()[0].pressures, std::vector<float>{0.25f});
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::MouseMove);
    // Three samples become one move with two points: the repeated 11,10 is dropped, while 12,10
    // stays although its pressure is the same.
    EXPECT_EQ(Messages()[1].points, (std::vector<UT_Point>{UT_Point(11, 10), UT_Point(12, 10)}));
    EXPECT_EQ(Messages()[1].pressures, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(Messages()[2].message, DT_ToolManager::LeftButtonUp);
    EXPECT_FALSE(attached.view.IsTabletRunPending());
    // Samples left over here would turn up at the start of the next stroke.
    EXPECT_TRUE(attached.view.GetRunPoints().empty());
}

TEST_F(CCanvasViewTest, PenDownAndUpWithoutMovingSendsOneSampleThenTheRelease)
{
    Tablet(Widget(), QEvent::TabletPress, {40, 30}, 0.75);
    Mouse(Widget(), QEvent::MouseButtonPress, {40, 30});
    Tablet(Widget(), QEvent::TabletRelease, {40, 30}, 0.0);
    Mouse(Widget(), QEvent::MouseButtonRelease, {40, 30});
    ASSERT_EQ(Messages().size(), 2u);
    // The contact gives the press a single sample. The release at the same place adds no point and
    // no move message.
    EXPECT_EQ(Messages()[0].count, 1);
    EXPECT_EQ(Messages()[0].pressures, std::vector<float>{0.75f});
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::LeftButtonUp);
}

TEST_F(CCanvasViewTest, PenAndMouseReportTheSameModifiers)
{
    // Ctrl is Command and Meta is Control on both paths.
    Qt::KeyboardModifiers const held = Qt::ControlModifier | Qt::AltModifier;
    // The mouse stroke is completed first, because a press during an open stroke would be ignored.
    Mouse(Widget(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, held);
    Mouse(Widget(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, held);
    Tablet(Widget(), QEvent::TabletPress, {5, 5}, 0.5, Stylus(), held);
    Mouse(Widget(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, held);

    ASSERT_EQ(Messages().size(), 3u);
    uint32_t const expected = kLeft | PL_Keyboard::s_command | PL_Keyboard::s_option;
    EXPECT_EQ(Messages()[0].flags, expected);
    // Message 0 is the mouse press, 1 its release and 2 the pen press.
    EXPECT_EQ(Messages()[2].flags, expected);
}

TEST_F(CCanvasViewTest, BusyQueueGathersPenSamplesIntoOnePostedMove)
{
    SetQueueBusy(true);
    Tablet(Widget(), QEvent::TabletPress, {0, 0}, 0.1);
    Mouse(Widget(), QEvent::MouseButtonPress, {0, 0});
    for (int i = 1; i <= 5; ++i) {
        Tablet(Widget(), QEvent::TabletMove, QPointF(i, 0), 0.1 * i);
        Mouse(Widget(), QEvent::MouseMove, {i, 0});
    }
    EXPECT_EQ(Messages().size(), 1u); // only the press so far: the moves wait behind the queue
    // Delivers just the mouse moves posted to this widget. The five samples arrive in a single
    // message, although five mouse moves were sent along with them.
    QCoreApplication::sendPostedEvents(&Widget(), QEvent::MouseMove);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::MouseMove);
    EXPECT_EQ(Messages()[1].count, 5);
    // The last sample was sent with 0.1 * 5, worked out in double and kept as float, so the
    // comparison allows for rounding.
    EXPECT_FLOAT_EQ(Messages()[1].pressures.back(), 0.5f);
}

TEST_F(CCanvasViewTest, ReleaseHandsOverSamplesStillWaitingBehindTheQueue)
{
    SetQueueBusy(true);
    Tablet(Widget(), QEvent::TabletPress, {0, 0}, 0.1);
    Mouse(Widget(), QEvent::MouseButtonPress, {0, 0});
    Tablet(Widget(), QEvent::TabletMove, {3, 0}, 0.3);
    Mouse(Widget(), QEvent::MouseMove, {3, 0});
    Tablet(Widget(), QEvent::TabletMove, {4, 0}, 0.4);
    Mouse(Widget(), QEvent::MouseMove, {4, 0});
    Tablet(Widget(), QEvent::TabletRelease, {4, 0}, 0.0);
    Mouse(Widget(), QEvent::MouseButtonRelease, {4, 0});

    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::MouseMove);
    // The release must not overtake the waiting samples: 3,0 and 4,0 go out as one move, and the
    // button-up follows them.
    EXPECT_EQ(Messages()[1].points, (std::vector<UT_Point>{UT_Point(3, 0), UT_Point(4, 0)}));
    EXPECT_EQ(Messages()[2].message, DT_ToolManager::LeftButtonUp);
    // The posted move arrives after the stroke and only moves the cursor.
    QCoreApplication::sendPostedEvents(&Widget(), QEvent::MouseMove);
    EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(CCanvasViewTest, EraserEndGathersNoRun)
{
    Tablet(Widget(), QEvent::TabletPress, {10, 10}, 0.5, Stylus(QPointingDevice::PointerType::Eraser));
    Mouse(Widget(), QEvent::MouseButtonPress, {10, 10});
    ASSERT_EQ(Messages().size(), 1u);
    // The eraser end is handled like a mouse: its 0.5 is not used and the press carries full
    // pressure.
    EXPECT_EQ(Messages()[0].pressures, std::vector<float>{1.0f});
    EXPECT_FALSE(attached.view.IsTabletRunPending());
}

TEST_F(CCanvasViewTest, RightButtonAndControlRules)
{
    // One row of the table: what is pressed, and which of two separate outcomes follow. The press
    // may reach the tool, the context menu may open, or both.
    struct Case
    {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool reachesTool;
        bool contextMenuShown;
    };
    // With the right button, Shift gives both the message and the menu, plain and Control presses
    // give the menu alone, and Command with Control gives the message alone.
    Case const cases[] = {
        {Qt::RightButton, Qt::NoModifier, false, true},
        {Qt::RightButton, Qt::MetaModifier, false, true},                       // Control-click
        {Qt::RightButton, Qt::ControlModifier | Qt::MetaModifier, true, false}, // menu suppressed
        {Qt::RightButton, Qt::ShiftModifier, true, true},
        {Qt::LeftButton, Qt::ControlModifier, true, true}, // Command-click: the tools' gestures
        {Qt::LeftButton, Qt::NoModifier, true, true},
    };
    for (Case const& c : cases) {
        attached.manager.messages.clear();
        attached.view.contextMenus = 0;
        Mouse(Widget(), QEvent::MouseButtonPress, {7, 7}, c.button, c.modifiers);
        // The menu event is made without the row's modifiers; the press delivered just before it
        // is what carried them.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(7, 7), Widget().mapToGlobal(QPoint(7, 7)));
        Deliver(Widget(), menu);
        // Ends the stroke of this row, since the next row's press would otherwise be ignored as a
        // second one.
        Mouse(Widget(), QEvent::MouseButtonRelease, {7, 7}, c.button, c.modifiers);
        EXPECT_EQ(!Messages().empty(), c.reachesTool) << int(c.button) << " " << int(c.modifiers);
        EXPECT_EQ(attached.view.contextMenus, c.contextMenuShown ? 1 : 0) << int(c.button) << " " << int(c.modifiers);
        // Rows that do not reach the tool have no message to look at.
        if (c.reachesTool && c.button == Qt::RightButton) {
            EXPECT_TRUE(Messages()[0].flags & kRight);
        }
    }
}

TEST_F(CCanvasViewTest, PenPressedWithControlOpensTheContextMenu)
{
    // Control comes from the keyboard state here, as the tablet press below is given no modifiers.
    ViewHeldKeys control(Qt::MetaModifier);
    Tablet(Widget(), QEvent::TabletPress, {10, 10}, 0.5);
    EXPECT_EQ(attached.view.contextMenus, 1);
    // The press that opened the menu must not begin a stroke as well.
    EXPECT_FALSE(attached.view.IsTabletRunPending());
}

TEST_F(CCanvasViewTest, DoubleClickIsSentThenHandledAsAMove)
{
    Mouse(Widget(), QEvent::MouseButtonDblClick, {8, 9});
    Mouse(Widget(), QEvent::MouseButtonRelease, {8, 9});
    // A double click opens no stroke, so the release after it sends nothing.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].message, DT_ToolManager::DoubleClick);
    EXPECT_EQ(Messages()[0].pressures, std::vector<float>{1.0f});
    EXPECT_EQ(attached.manager.cursorMoves, std::vector<UT_Point>{UT_Point(8, 9)});
}

TEST_F(CCanvasViewTest, ToolFailureIsReportedAndEndsTheStroke)
{
    UT_RecordingMessageHandler handler;
    // Receives the messages while it is in scope. It is declared after the handler, so it is gone
    // before the handler is.
    UT_MsgHandlerSetter setter(&handler);
    Mouse(Widget(), QEvent::MouseButtonPress, {1, 1});
    attached.manager.failure = "out of ink";
    Mouse(Widget(), QEvent::MouseMove, {2, 2});

    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_TRUE(handler.GetMessages()[0].text.ToQString().contains("out of ink"));
    // The view closes the stroke itself after a failure and resets the tool once, so that neither
    // is left in the middle of a gesture.
    EXPECT_FALSE(attached.view.IsButtonDown());
    EXPECT_EQ(attached.manager.resets, 1);

    attached.manager.failure = nullptr;
    Mouse(Widget(), QEvent::MouseButtonRelease, {2, 2});
    Mouse(Widget(), QEvent::MouseButtonPress, {3, 3});
    ASSERT_EQ(Messages().size(), 2u); // the release of the broken stroke is not sent; a new stroke starts
    EXPECT_EQ(Messages()[1].message, DT_ToolManager::LeftButtonDown);
}

TEST_F(CCanvasViewTest, KeysReachTheToolWithTheirText)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    Deliver(Widget(), press);
    // The last argument marks an auto-repeat, which Qt sends while a key is held. Passing it on
    // would tell the tool that the key had gone up, so only the later release is recorded.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
    Deliver(Widget(), repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    Deliver(Widget(), release);

    ASSERT_EQ(attached.manager.keysDown.size(), 1u);
    EXPECT_EQ(attached.manager.keysDown[0].code, Qt::Key_A);
    EXPECT_EQ(attached.manager.keysDown[0].text, "a");
    EXPECT_EQ(attached.manager.keysUp, std::vector<int>{Qt::Key_A});
}

TEST_F(CCanvasViewTest, ThreeClockwiseTurnsMakeMinusNinetyDegrees)
{
    CountingListener listener;
    attached.view.AddListener(&listener);
    // Earlier set-up and painting may have asked for updates, so the count starts again here.
    attached.window.updates = 0;
    for (int i = 0; i < 3; ++i)
        attached.view.OnCanvasRotateClockwise();
    // Three equal turns make -90, so one clockwise turn is -30 degrees. Each turn tells the
    // listener once and asks for one window update.
    EXPECT_DOUBLE_EQ(attached.viewParameters.GetCurrentViewPoint().m_rotation, -90.0);
    EXPECT_EQ(listener.changes, 3);
    EXPECT_EQ(attached.window.updates, 3);

    attached.view.OnCanvasZoomIn();
    attached.viewParameters.SetViewOffset(0.5, 0.25);
    // One reset takes back the zoom, the offset and the rotation together.
    attached.view.OnResetCanvasTransform();
    EXPECT_EQ(attached.viewParameters.GetZoomStep(), 0);
    EXPECT_EQ(attached.viewParameters.GetViewOffset().x, 0.0);
    EXPECT_EQ(attached.viewParameters.GetViewOffset().y, 0.0);
    EXPECT_EQ(attached.viewParameters.GetCurrentViewPoint().m_rotation, 0.0);

    attached.view.RemoveListener(&listener);
    attached.view.OnCanvasRotateCounterClockwise();
    // Three turns, one zoom and one reset make five. The offset was set on the parameters directly
    // and adds none, and the last turn comes after the listener was removed.
    EXPECT_EQ(listener.changes, 5);
}

TEST_F(CCanvasViewTest, TemporaryOverlayGoesWithTheReleaseThePermanentOneStays)
{
    DT_OverlayWindow* temporary = attached.view.CreateTemporaryOverlayWindow();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetCanvasWidget(), &Widget());
    // No press came before this, so even a release that sends no tool message takes the temporary
    // overlay away.
    Mouse(Widget(), QEvent::MouseButtonRelease, {1, 1});
    EXPECT_EQ(attached.view.GetOverlayWindow(), nullptr);

    DT_OverlayWindow& permanent = attached.view.CreateOverlayWindow();
    // While a permanent overlay exists, a request for a temporary one returns it and does not make
    // it temporary: the next release leaves it in place.
    EXPECT_EQ(attached.view.CreateTemporaryOverlayWindow(), &permanent);
    Mouse(Widget(), QEvent::MouseButtonRelease, {1, 1});
    EXPECT_EQ(attached.view.GetOverlayWindow(), &permanent);
    attached.view.ReleaseOverlayWindow();
    EXPECT_EQ(attached.view.GetOverlayWindow(), nullptr);
}

TEST_F(CCanvasViewTest, EditCommandsGoToTheToolManagerOrAreDisabled)
{
    attached.view.cut();
    EXPECT_EQ(attached.manager.cuts, 1);
    GUT_CmdUI state;
    state.SetEnabled(true);
    attached.view.updateCut(&state);
    EXPECT_FALSE(state.IsEnabled()); // the manager leaves cut to the base, which disables it

    // Without a manager, cut does nothing and the update slot disables the command itself, so the
    // count of cuts stays at 1.
    attached.view.SetToolManager(nullptr);
    attached.view.cut();
    state.SetEnabled(true);
    attached.view.updateCopy(&state);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(attached.manager.cuts, 1);
}

TEST_F(CCanvasViewTest, GridCommandsAreDisabledWithoutAGrid)
{
    GUT_CmdUI state;
    state.SetEnabled(true);
    // A slot that was not found would leave the state enabled, so the check below covers the name
    // as well.
    QMetaObject::invokeMethod(&attached.view, "OnUpdateShowHideGrid", Q_ARG(GUT_CmdUI*, &state));
    EXPECT_FALSE(state.IsEnabled());
}

TEST(CCanvasViewProximity, PenAndEraserReachTheCurrentToolManager)
{
    RecordingToolManager manager;
    struct Host : DT_ToolHost
    {
        DT_ToolManager* current = nullptr;
        DT_ToolManager* GetCurrentToolManager() override { return current; }
    } host;
    host.current = &manager;
    // Declared after host and manager, so the hook is put back before either of them is destroyed.
    UT_Hook<DT_ToolHost*>::ScopedOverride installed(DT_ToolHost::Hook(), &host);

    QTabletEvent enter(QEvent::TabletEnterProximity, &Stylus(), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::NoButton, Qt::NoButton);
    QTabletEvent leave(QEvent::TabletLeaveProximity, &Stylus(QPointingDevice::PointerType::Eraser), QPointF(),
                       QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    // Proximity events are sent to the application object and not to a widget, so the filter on
    // the canvas has no part in them.
    QApplication::sendEvent(qApp, &enter);
    QApplication::sendEvent(qApp, &leave);
    std::vector<std::pair<int, int>> const expected = {{DT_ToolManager::EnterProximity, DT_ToolManager::PenTip},
                                                       {DT_ToolManager::LeaveProximity, DT_ToolManager::EraserEnd}};
    // The view installs the application's proximity filter when the first view is made.
    if (manager.proximity.empty()) {
        // No filter is there if no view has been made in this process yet, for instance when this
        // test runs alone; the handler is then called directly. Calling it in the other case as
        // well would record each event twice.
        EXPECT_TRUE(CCanvasView::HandleTabletProximityEvent(&enter));
        EXPECT_TRUE(CCanvasView::HandleTabletProximityEvent(&leave));
    }
    EXPECT_EQ(manager.proximity, expected);
    QMouseEvent other(QEvent::MouseMove, QPointF(), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // An event that is not about proximity is turned down with false.
    EXPECT_FALSE(CCanvasView::HandleTabletProximityEvent(&other));
}

TEST_F(CCanvasViewTest, ResizeRemakesThePickingCanvasAtTheNewSize)
{
    VS_CanvasCG picking(10, 10, false);
    attached.window.picking = &picking;
    CountingListener listener;
    attached.view.AddListener(&listener);
    Widget().resize(300, 150);

    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    picking.GetWindowPos(x, y, width, height);
    EXPECT_EQ(width, 300u);
    EXPECT_EQ(height, 150u);
    // 300 divided by 150.
    EXPECT_DOUBLE_EQ(attached.viewParameters.GetAspectRatio(), 2.0);
    // The number of notifications for one resize is left open; what matters is that listeners hear
    // of it.
    EXPECT_GE(listener.changes, 1);
    attached.view.RemoveListener(&listener);
    // The canvas is a local while the window belongs to the fixture, so the pointer is cleared
    // before the canvas goes.
    attached.window.picking = nullptr;
}

TEST_F(CCanvasViewTest, BackgroundComesFromTheViewParameters)
{
    VS_CanvasCG visual(4, 4, false);
    attached.window.visual = &visual;
    attached.view.UpdateCanvasBackgroundColor();
    uint32_t const packed = attached.viewParameters.GetBackgroundColor();
    VS_RGBA const background = visual.GetBackground();
    // The packed colour holds red in its lowest byte, then green, then blue: 0x00FF8040 would give
    // 64, 128 and 255. Alpha is 255 whatever the highest byte holds.
    EXPECT_EQ(background.r, packed & 0xFF);
    EXPECT_EQ(background.g, (packed >> 8) & 0xFF);
    EXPECT_EQ(background.b, (packed >> 16) & 0xFF);
    EXPECT_EQ(background.a, 255);
    attached.window.visual = nullptr;
}

namespace {

// Only the drawing-view binding matters here.
class DrawingManager : public QuietCanvasToolManager<DT_DrawingToolManagerInterface>
{
public:
    DrawingManager() : QuietCanvasToolManager("DrawingToolManager") {}
    void SetDrawingView(CCanvasView* view) override { drawingView = view; }
    CCanvasView* GetDrawingView() const override { return drawingView; }
    int GetDrawingToolID() const override { return 0; }
    CDrawTool* ToolInUse() const override { return nullptr; }
    void Draw(CGraphicOps&) override {}
    void DrawDrawingOverlay(CGraphicOps&) override {}
    bool DrawCurrentDrawing(CGraphicOps&) override { return false; }
    bool CurrentDrawingDrawnInWashMode() override { return false; }
    bool GetDrawOnTop() const override { return false; }
    void SetDrawOnTop(bool) override {}
    void OnColorChange(CM_ColorId_t const&) override {}
    void OnCursorMove(UT_Point const&, DT_OverlayWindow&) override {}
    void OnCursorLeave(DT_OverlayWindow&) override {}

    CCanvasView* drawingView = nullptr;
};

// The fake environment with a drawing tool manager that can be set; it does not own the manager.
class DrawingEnvironment : public FakeEnvironment
{
public:
    DT_DrawingToolManagerInterface* GetDrawingToolManager() const override { return manager; }
    DT_DrawingToolManagerInterface* manager = nullptr;
};

} // namespace

TEST_F(CCanvasViewTest, FocusMakesTheViewTheDrawingViewAndKeepsTheKeyboardGrab)
{
    DrawingManager drawing;
    DrawingEnvironment environment;
    environment.view = &attached.viewParameters;
    environment.window = &attached.window;
    environment.manager = &drawing;
    // The view parameters and the window stay those of the fixture, so the rest of the view works
    // on the same objects as before.
    attached.view.SetEnvironment(&environment);

    attached.view.GrabKeyboardInputs(true);
    EXPECT_EQ(QWidget::keyboardGrabber(), &Widget());
    QFocusEvent out(QEvent::FocusOut);
    Deliver(Widget(), out);
    // Losing the focus gives up the actual grab, since Qt would otherwise go on sending the keys
    // to this widget. The request itself is remembered.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    QFocusEvent in(QEvent::FocusIn);
    Deliver(Widget(), in);
    EXPECT_EQ(drawing.drawingView, &attached.view);
    // The focus brings the grab back without a second request.
    EXPECT_EQ(QWidget::keyboardGrabber(), &Widget());

    // Withdraws the request, and the grab ends at once although the widget has not lost the focus
    // again.
    attached.view.GrabKeyboardInputs(false);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    // The environment and the drawing manager are locals and the view outlives them, so it gets
    // the fixture's environment back before they are destroyed.
    attached.view.SetEnvironment(&attached.environment);
}
