/*
 * Checks when a held key or the tablet's eraser end puts a temporary tool in place of the
 * remembered one, and when that one returns. Tests set the keys through an installed keyboard
 * provider, which by itself switches nothing; the manager chooses again on the next key event,
 * hover or mouse message. Stub tools record the events they get, so the tests can tell which tool
 * received a gesture and whether it was reset. Further tests cover playback and locked drawings,
 * where the canvas ignores input, and the cursor drawn on the overlay around each message.
 */
#include "app/drawtools/support/DrawingViewFixture.h"

#include "app/toolbase/DT_OverlayWindow.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"

#include <QTabletEvent>

#include <string>
#include <utility>
#include <vector>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// The keys the test holds down, as the keyboard would report them.
class OverrideHeldKeys : public PL_KeyboardStateProvider
{
public:
    OverrideHeldKeys() : m_installed(PL_Keyboard::StateProviderHook(), this) {}
    // Replaces the whole keyboard state: holding Option after space, for instance, also lets go of
    // the space bar.
    void Hold(Qt::KeyboardModifiers modifiers, bool space = false)
    {
        m_modifiers = modifiers;
        m_space = space;
    }
    void ReleaseAll() { Hold(Qt::NoModifier); }
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_modifiers; }
    // Only the space bar can be reported as held here. Modifiers are read through
    // GetHeldModifiers, and other key codes read as up.
    bool IsKeyHeld(uint16_t code) const override { return code == PL_Keyboard::s_spaceBarKeyCode && m_space; }

private:
    Qt::KeyboardModifiers m_modifiers;
    bool m_space = false;
    // Declared last, so it is installed once the other fields are ready and removed before they
    // are destroyed.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

// The application's answer to "which manager gets the tablet's proximity": the drawing view's.
class ProximityHost : public FocusToolHost
{
public:
    DT_ToolManager* GetCurrentToolManager() override { return manager; }
    DT_ToolManager* manager = nullptr;
};

// Keeps only the kind of each event, in order, so a whole gesture compares with {"down", "move",
// "up"} regardless of its coordinates.
std::vector<std::string> OverrideToolKinds(StubTool const& tool)
{
    std::vector<std::string> kinds;
    for (StubTool::Event const& event : tool.events)
        kinds.push_back(event.kind);
    return kinds;
}

// One row of the table: the keys held, the tool the user had chosen, and the tool expected while
// they are held.
struct OverrideCase
{
    char const* name;
    Qt::KeyboardModifiers held;
    bool space;
    ToolEnum remembered;
    ToolEnum temporary; // NoTool: the remembered tool stays
};

// Qt's Meta is Control, Ctrl is Command and Alt is Option.
std::vector<OverrideCase> const kOverrideCases = {
    {"Shift turns paint into unpaint", Qt::ShiftModifier, false, ToolEnum::Paint, ToolEnum::Unpaint},
    {"Shift turns paint-unpainted into unpaint", Qt::ShiftModifier, false, ToolEnum::PaintUnpainted, ToolEnum::Unpaint},
    {"Shift turns unpaint into paint", Qt::ShiftModifier, false, ToolEnum::Unpaint, ToolEnum::Paint},
    {"Shift leaves the brush alone", Qt::ShiftModifier, false, ToolEnum::Brush, ToolEnum::NoTool},
    {"Option picks the dropper over the brush", Qt::AltModifier, false, ToolEnum::Brush, ToolEnum::Dropper},
    {"Option leaves the select tool alone", Qt::AltModifier, false, ToolEnum::Select, ToolEnum::NoTool},
    {"Control with space zooms", Qt::MetaModifier, true, ToolEnum::Brush, ToolEnum::Zoom},
    {"Control with Command rotates the canvas", Qt::MetaModifier | Qt::ControlModifier, false, ToolEnum::Brush,
     ToolEnum::CanvasRotate},
    {"space alone grabs", Qt::NoModifier, true, ToolEnum::Rectangle, ToolEnum::Grabber},
    {"Command selects", Qt::ControlModifier, false, ToolEnum::Brush, ToolEnum::Select},
    {"Command leaves the contour editor alone", Qt::ControlModifier, false, ToolEnum::ContourEditor, ToolEnum::NoTool},
};

} // namespace

class DT_OverrideToolTest : public DrawingViewFixture
{
protected:
    StubTool* VectorStub(ToolEnum tool) const { return Stub(ToolTypeEnum::VectorToolType, tool); }
    // A cursor update, as the view makes after every key and hover.
    void Hover() { Manager().SetCurrentCursor(UT_Point(5, 5)); }
    // The canvas view's handler is static and finds its manager through the tool host hook, so a
    // host answering with this manager is installed just for the call. The tests follow it with
    // Hover, and the tool is checked after that update.
    void TabletProximity(QEvent::Type type, QPointingDevice::PointerType pointer)
    {
        ProximityHost host;
        host.manager = &Manager();
        UT_Hook<DT_ToolHost*>::ScopedOverride installed(DT_ToolHost::Hook(), &host);
        // Position, pressure and tilt are all zero; the tests vary only the event type and the end
        // of the pen.
        QTabletEvent event(type, &canvas_test::Stylus(pointer), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::NoButton, Qt::NoButton);
        CCanvasView::HandleTabletProximityEvent(&event);
    }

    // As a member it is installed before SetUp runs and stays until after TearDown, so every
    // manager the fixture builds reads these keys.
    OverrideHeldKeys keys;
};

TEST_F(DT_OverrideToolTest, EachOverrideKeyPicksItsToolAndGivesTheRememberedOneBackOnRelease)
{
    for (OverrideCase const& test : kOverrideCases) {
        SCOPED_TRACE(test.name);
        Manager().SelectTool(test.remembered);
        StubTool* remembered = VectorStub(test.remembered);
        ASSERT_EQ(Manager().GetDrawingTool(), remembered);

        keys.Hold(test.held, test.space);
        // Shift is sent as the pressed key in every row, even for Option or space, because the
        // choice follows from the keys held and not from the key in the event.
        bool const changed = Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_Shift), false, UT_String());
        bool const overrides = test.temporary != ToolEnum::NoTool;
        // OnKeyDown returns true exactly when the tool changes: Shift over paint gives true, Shift
        // over the brush gives false.
        EXPECT_EQ(changed, overrides);
        EXPECT_EQ(Manager().GetDrawingTool(), overrides ? VectorStub(test.temporary) : remembered);
        EXPECT_EQ(Manager().IsInOverrideMode(), overrides);
        EXPECT_EQ(Manager().GetRememberedTool(), test.remembered);

        keys.ReleaseAll();
        // Unlike the key press, the release returns false even in the rows where the remembered
        // tool comes back.
        EXPECT_FALSE(Manager().OnKeyUp(PL_Keyboard::Key(Qt::Key_Shift)));
        EXPECT_EQ(Manager().GetDrawingTool(), remembered);
        EXPECT_FALSE(Manager().IsInOverrideMode());
    }
}

TEST_F(DT_OverrideToolTest, TheTemporaryToolGetsTheDragAndTheViewIsRedrawnOnEachSwitch)
{
    int const updates = Window().updates;
    keys.Hold(Qt::NoModifier, true);
    // No key event precedes the drag, so the press itself has to bring in the grabber before it is
    // delivered. Otherwise the brush would get the "down".
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_EQ(OverrideToolKinds(*VectorStub(ToolEnum::Grabber)), (std::vector<std::string>{"down", "move", "up"}));
    EXPECT_TRUE(VectorStub(ToolEnum::Brush)->events.empty());
    EXPECT_GT(Window().updates, updates);

    keys.ReleaseAll();
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_EQ(OverrideToolKinds(*VectorStub(ToolEnum::Brush)), (std::vector<std::string>{"down", "move", "up"}));
}

TEST_F(DT_OverrideToolTest, ANavigationOverrideKeepsTheGestureOfTheToolUnderneathAnEditingOneDropsIt)
{
    // The grabber must carry the view navigation feature, as that decides whether the tool
    // underneath is reset. The brush is fetched after the rebuild, which makes new tools.
    Toolbox().Add(ToolTypeEnum::VectorToolType, ToolEnum::Grabber, CDrawTool::ViewNavigationFeature);
    RebuildManager();
    StubTool* brush = VectorStub(ToolEnum::Brush);
    int const resets = brush->resets;

    keys.Hold(Qt::NoModifier, true);
    MouseDrag({{10, 10}, {30, 30}});
    keys.ReleaseAll();
    Hover();
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    // An unchanged count means the brush kept its unfinished work while the view was moved. The
    // select tool below edits, so the same detour does raise the count.
    EXPECT_EQ(brush->resets, resets);

    keys.Hold(Qt::ControlModifier);
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_EQ(OverrideToolKinds(*VectorStub(ToolEnum::Select)), (std::vector<std::string>{"down", "move", "up"}));
    EXPECT_GT(brush->resets, resets);
}

TEST_F(DT_OverrideToolTest, AKeyPressedDuringADragTakesEffectAtTheRelease)
{
    StubTool* brush = VectorStub(ToolEnum::Brush);
    MousePress({10, 10});
    keys.Hold(Qt::AltModifier);
    MouseMoveTo({20, 20});
    Hover();
    // Neither the move nor the hover may switch tools while the button is down, or the brush would
    // never get its "up".
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    MouseRelease({30, 30});
    EXPECT_EQ(OverrideToolKinds(*brush), (std::vector<std::string>{"down", "move", "up"}));
    // The switch comes with the release itself, after the brush has received it; no further hover
    // or key event is needed.
    EXPECT_EQ(Manager().GetDrawingTool(), VectorStub(ToolEnum::Dropper));
    EXPECT_TRUE(Manager().IsInOverrideMode());
}

TEST_F(DT_OverrideToolTest, ADoubleClickEndsTheGestureLikeARelease)
{
    MousePress({10, 10});
    EXPECT_NE(Manager().ToolInUse(), nullptr);
    UT_Point const point(10, 10);
    float pressure = 1.0f;
    // Sent straight to the manager with one point and one pressure. As the gesture ends here, the
    // mouse release at the end of the test arrives with no tool in use.
    EXPECT_TRUE(Manager().HandleToolMessage(DT_ToolManager::DoubleClick, PL_Keyboard::Flags(), &point, &pressure, 1,
                                            View().GetWindow()));
    EXPECT_EQ(Manager().ToolInUse(), nullptr);
    EXPECT_EQ(OverrideToolKinds(*VectorStub(ToolEnum::Brush)).back(), "dblclk");
    MouseRelease({10, 10});
}

TEST_F(DT_OverrideToolTest, TheTabletsEraserEndErasesWithDrawingToolsOnlyAndThePenTipGivesTheToolBack)
{
    StubTool* brush = VectorStub(ToolEnum::Brush);
    TabletProximity(QEvent::TabletEnterProximity, QPointingDevice::PointerType::Eraser);
    Hover();
    EXPECT_EQ(Manager().GetDrawingTool(), VectorStub(ToolEnum::Eraser));
    EXPECT_TRUE(Manager().IsInOverrideMode());

    // A modifier held with the eraser end gives no eraser.
    keys.Hold(Qt::ShiftModifier);
    Hover();
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    keys.ReleaseAll();

    // The keys are already up, so only the arrival of the pen tip keeps the eraser from returning
    // at the next hover.
    TabletProximity(QEvent::TabletEnterProximity, QPointingDevice::PointerType::Pen);
    Hover();
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    EXPECT_FALSE(Manager().IsInOverrideMode());

    Manager().SelectTool(ToolEnum::Select);
    TabletProximity(QEvent::TabletEnterProximity, QPointingDevice::PointerType::Eraser);
    Hover();
    // The select tool does not draw, so the eraser end leaves it in place.
    EXPECT_EQ(Manager().GetDrawingTool(), VectorStub(ToolEnum::Select));
}

TEST_F(DT_OverrideToolTest, SelectingAToolEndsAnOverride)
{
    keys.Hold(Qt::ControlModifier);
    Hover();
    ASSERT_TRUE(Manager().IsInOverrideMode());
    // The keys go up without a hover or key event, so the manager is still in override mode when
    // SelectTool is called, and it is the selection that ends it.
    keys.ReleaseAll();
    Manager().SelectTool(ToolEnum::Line);
    EXPECT_FALSE(Manager().IsInOverrideMode());
    EXPECT_EQ(Manager().GetDrawingTool(), VectorStub(ToolEnum::Line));
}

TEST_F(DT_OverrideToolTest, DuringPlaybackTheCanvasIgnoresClicksKeysMakeNoTemporaryToolAndTheCursorIsTheArrow)
{
    StubTool* brush = VectorStub(ToolEnum::Brush);
    // Starting from a cross means that the arrow found later was set by the hover and was not
    // there before.
    Widget().setCursor(Qt::CrossCursor);
    Manager().OnInteractivePlaybackStart();
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_TRUE(brush->events.empty());
    keys.Hold(Qt::NoModifier, true);
    Hover();
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    EXPECT_EQ(Widget().cursor().shape(), Qt::ArrowCursor);
    keys.ReleaseAll();

    // The drag made during playback left no events, so the three recorded now come from this drag
    // alone.
    Manager().OnInteractivePlaybackStop();
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_EQ(OverrideToolKinds(*brush), (std::vector<std::string>{"down", "move", "up"}));
}

TEST_F(DT_OverrideToolTest, ALockedDrawingShowsTheArrowAndKeepsKeysFromToolsThatMayNotTouchIt)
{
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    // With false the check still answers that the drawing is locked, but shows no message. Input
    // paths can ask this way without putting up a warning on each click.
    EXPECT_TRUE(Manager().CheckForLockedDrawing(false));
    Widget().setCursor(Qt::CrossCursor);
    Hover();
    EXPECT_EQ(Widget().cursor().shape(), Qt::ArrowCursor);
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_TRUE(VectorStub(ToolEnum::Brush)->events.empty());
    EXPECT_FALSE(Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_Escape), false, UT_String()));

    // Only a caller that asks for it warns the user.
    UT_RecordingMessageHandler handler;
    // Declared after the recording handler, so the previous message handler is back before the
    // recorder is destroyed.
    UT_MsgHandlerSetter setter(&handler);
    EXPECT_TRUE(Manager().CheckForLockedDrawing(true));
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kWarning);
    EXPECT_EQ(handler.GetMessages()[0].text, UT_LoadString(UT_String("IDS_DT_DRAWING_IS_LOCKED"), "DT_Strings"));

    Manager().GetDopeSheetDrawingObj()->LockDrawing(false);
    // A warning is asked for, but the drawing is no longer locked: the answer is false and the
    // message count stays at 1.
    EXPECT_FALSE(Manager().CheckForLockedDrawing(true));
    EXPECT_EQ(handler.GetMessages().size(), 1u);
}

namespace {

// A brush whose cursor leaves marks on the overlay: where it was drawn (+) and erased (-).
class MarkingCursor : public DT_Cursor
{
public:
    explicit MarkingCursor(std::vector<std::pair<char, UT_Point>>& marks)
        : DT_Cursor(RM_CursorManager::Cross), m_marks(marks)
    {
    }
    void DrawCursor(DT_OverlayWindow&, UT_Point const& point) override { m_marks.emplace_back('+', point); }
    void EraseCursor(DT_OverlayWindow&, UT_Point const& point) override { m_marks.emplace_back('-', point); }

private:
    // The list belongs to the test, which reads it after the manager has called the cursor.
    std::vector<std::pair<char, UT_Point>>& m_marks;
};

class MarkingBrush : public StubTool
{
public:
    MarkingBrush(DT_ToolContext& context, std::vector<std::pair<char, UT_Point>>& marks)
        : StubTool(context, ToolEnum::Brush), m_cursor(new MarkingCursor(marks))
    {
    }
    // Returns the same cursor each time, so a draw and the erase that follows go to one object and
    // one list.
    UT_SharedPtr<DT_Cursor> GetToolCursor(UT_Point const&) override { return m_cursor; }

private:
    UT_SharedPtr<DT_Cursor> m_cursor;
};

} // namespace

TEST_F(DT_OverrideToolTest, TheOverlayCursorIsErasedBeforeEachMessageAndDrawnAgainWhereThePointerIs)
{
    std::vector<std::pair<char, UT_Point>> marks;
    DT_DrawingToolManager::ScopedToolFactories brush;
    brush.Register(ToolTypeEnum::VectorToolType, ToolEnum::Brush,
                   [&marks](DT_ToolContext& context) { return new MarkingBrush(context, marks); });
    RebuildManager();
    View().CreateOverlayWindow();

    MouseDrag({{10, 10}, {20, 20}, {30, 30}});
    using Mark = std::pair<char, UT_Point>;
    // The press draws at 10 with nothing to erase yet. Each move erases the old mark before the
    // tool gets the message and draws at the new place, 20 and then 30. The release erases and
    // redraws at 30, because the tool may have painted on the overlay in between.
    std::vector<Mark> const expected = {{'+', {10, 10}}, {'-', {10, 10}}, {'+', {20, 20}}, {'-', {20, 20}},
                                        {'+', {30, 30}}, {'-', {30, 30}}, {'+', {30, 30}}};
    EXPECT_EQ(marks, expected);

    // Hovering moves it; leaving the canvas takes it away; a redraw of the canvas leaves nothing to erase.
    marks.clear();
    PL_Window window = View().GetWindow();
    Manager().OnCursorMove(UT_Point(40, 40), window);
    Manager().OnCursorLeave(window);
    Manager().OnCursorMove(UT_Point(50, 50), window);
    Manager().Draw(View().GetGrOps());
    Manager().OnCursorLeave(window);
    // The first move erases 30 and draws 40, and leaving erases 40. The next move finds nothing to
    // erase and draws 50. The redraw makes the manager forget that mark, so the second leave adds
    // no entry.
    EXPECT_EQ(marks, (std::vector<Mark>{{'-', {30, 30}}, {'+', {40, 40}}, {'-', {40, 40}}, {'+', {50, 50}}}));
    View().ReleaseOverlayWindow();
}

namespace {

// A brush circle under the pointer, drawn on the overlay as the brush draws its size.
class CircleCursor : public DT_Cursor
{
public:
    CircleCursor() : DT_Cursor(RM_CursorManager::Cross) {}
    // Unlike the marking cursor, this one really draws on the overlay it is given, so the test
    // exercises a cursor that depends on the window being there.
    void DrawCursor(DT_OverlayWindow& overlay, UT_Point const& point) override
    {
        overlay.DrawCircle(CGraphicOps(CGraphicOps::DefaultRenderer()), point, 5, true);
    }
};

// A tool that is done with the overlay window when its gesture ends.
class OverlayReleasingBrush : public StubTool
{
public:
    explicit OverlayReleasingBrush(DT_ToolContext& context)
        : StubTool(context, ToolEnum::Brush), m_cursor(new CircleCursor)
    {
    }
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override
    {
        StubTool::OnLButtonUp(flags, point);
        // The overlay goes away while the manager is still handling the release. An overlay
        // pointer taken before the message can't be used after it; the manager has to look again.
        GetCurrentToolContext().GetToolManager().GetDrawingView()->ReleaseOverlayWindow();
    }
    UT_SharedPtr<DT_Cursor> GetToolCursor(UT_Point const&) override { return m_cursor; }

private:
    UT_SharedPtr<DT_Cursor> m_cursor;
};

} // namespace

TEST_F(DT_OverrideToolTest, AToolLettingTheOverlayGoDuringAMessageGetsNoCursorDrawnOnIt)
{
    DT_DrawingToolManager::ScopedToolFactories brush;
    brush.Register(ToolTypeEnum::VectorToolType, ToolEnum::Brush,
                   [](DT_ToolContext& context) { return new OverlayReleasingBrush(context); });
    RebuildManager();
    View().CreateOverlayWindow();
    // The release would normally end by drawing the cursor again, as the marks in the previous
    // test show. Here that step must be skipped because the tool has just let the overlay go.
    MouseDrag({{10, 10}, {30, 30}});
    EXPECT_EQ(View().GetOverlayWindow(), nullptr);
    // Shows that the release reached the tool, so the overlay went away during the message and not
    // before it.
    EXPECT_EQ(OverrideToolKinds(*CurrentStub()).back(), "up");
}
