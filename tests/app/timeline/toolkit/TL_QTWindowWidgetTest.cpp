/*
 * Drives the Qt widget behind a timeline window with hand-made mouse, wheel, timer and drag events
 * and compares what the recording window heard. Events are sent synchronously, so results can be
 * read right after each call. Popup menus and native drags are replaced through scoped hooks,
 * which lets a test script the user's choice or the drop without a nested event loop. The drag
 * tests add a project, because a drag groups its undo steps on the project's undo list.
 */
#include "TimelineToolkitTestSupport.h"

#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TL_DDDragObject.h"
#include "app/timeline/toolkit/TL_MenuSeparator.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"
#include "app/timeline/toolkit/TL_ScrollBar.h"
#include "app/timeline/toolkit/TL_ScrollBarQT.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_NativeDragSource.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A drawing window on its Qt back end, its widget shown in a parent of 300 by 100.
class TimelineWindowWidget : public ::testing::Test
{
protected:
    // The back end has to be attached to the window before CreateQTWindow, and the widget can be
    // fetched only afterwards. Resizing and showing may already be recorded, so the events are
    // cleared last and each test starts from an empty list.
    void SetUp() override
    {
        m_backEnd = new TL_BasicWindowQT();
        m_window = std::make_unique<RecordingBasicWindow>(m_backEnd);
        m_backEnd->CreateQTWindow(&m_parent, 0);
        m_widget = m_backEnd->GetWidget();
        m_widget->resize(300, 100);
        m_parent.resize(300, 100);
        m_parent.show();
        m_window->m_events.clear();
    }

    // Fires the mouse timer's pending tick now and answers the interval it then waits for.
    int Tick()
    {
        // The event carries the current timer id, so the timer must be running. The interval is
        // read after the handler has run and is therefore the next one, or 0 when the handler
        // stopped the timer.
        QTimerEvent event(m_widget->GetTimerId());
        QCoreApplication::sendEvent(m_widget, &event);
        return m_widget->GetTimerInterval();
    }

    // Members are destroyed in reverse order, so the window goes before the parent widget that its
    // Qt widget was created in.
    QWidget m_parent;
    TL_BasicWindowQT* m_backEnd = nullptr;
    std::unique_ptr<RecordingBasicWindow> m_window;
    TL_QTWindowWidget* m_widget = nullptr;
};

// Keeps the entries of the menu that would have run, and picks the one of the given text.
class TimelineWindowPopupScript
{
public:
    // The override lasts as long as this object and its callback writes to the object's own lists,
    // so the script has to outlive the events that open the menu. Without a text to choose, the
    // entries are only recorded.
    explicit TimelineWindowPopupScript(QString choose = QString())
        : m_override(TL_BasicWindowQT::PopupRunnerHook(), [this, choose](QMenu& popup, const QPoint&) {
              for (QAction* action : popup.actions()) {
                  m_entries.push_back(action->isSeparator() ? std::string("---") : action->text().toStdString());
                  m_enabled.push_back(action->isEnabled());
                  // The loop does not stop at the first match: each entry bearing the text is
                  // triggered, which the menu test uses to run one item twice.
                  if (!choose.isEmpty() && action->text() == choose)
                      action->trigger();
              }
          })
    {
    }
    std::vector<std::string> m_entries;
    std::vector<bool> m_enabled;

private:
    UT_Hook<TL_BasicWindowQT::PopupRunner>::ScopedOverride m_override;
};

// An undoable nothing, for a drop that did something.
class TimelineWindowNoopCommand : public UT_Command
{
public:
    // Answers another command that does nothing, so undoing and redoing can go on without touching
    // the project.
    UT_Command* Execute() override { return new TimelineWindowNoopCommand(); }
};

// A drag that ends as scripted: it may first drop on a widget of this program, and answers the action taken.
class TimelineWindowFakeDragSource : public DD_NativeDragSource
{
public:
    TimelineWindowFakeDragSource(DD_DragSource& owner, std::function<DD_DropMode()> run)
        : DD_NativeDragSource(owner), m_run(std::move(run))
    {
    }
    // The offered modes and the dragged object are ignored. The script runs while StartDrag is
    // still under way, so it can add undo steps or drop on the widget as a real drop would, and
    // its answer becomes the action taken.
    DD_DropMode DoDragAndDrop(const DD_DropMode&, const DD_DragObject&) override { return m_run(); }

private:
    std::function<DD_DropMode()> m_run;
};

// Puts the fake source in place of the native one for as long as the script lives. The function is
// copied into the factory, but what it captures by reference must last until the drag is over.
class TimelineWindowDragScript
{
public:
    explicit TimelineWindowDragScript(std::function<DD_DropMode()> run)
        : m_override(TL_QTWindowWidget::NativeDragSourceHook(),
                     [run](DD_DragSource& owner, QObject*) -> DD_NativeDragSource* {
                         return new TimelineWindowFakeDragSource(owner, run);
                     })
    {
    }

private:
    UT_Hook<TL_QTWindowWidget::NativeDragSourceFactory>::ScopedOverride m_override;
};

// Sends a mouse event straight to the widget, as the window system delivers it.
void TimelineWindowMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global position is derived from the widget's own, so the two agree wherever the parent
    // is shown.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Qt counts the pressed button among those held during a press, so it is added here and callers
// name only the others.
void TimelineWindowPress(QWidget* widget, Qt::MouseButton button, QPoint at, Qt::MouseButtons held = {})
{
    TimelineWindowMouse(widget, QEvent::MouseButtonPress, at, button, held | button);
}

// Qt no longer counts the released button among those held, so callers pass only the buttons that
// stay down.
void TimelineWindowRelease(QWidget* widget, Qt::MouseButton button, QPoint at, Qt::MouseButtons held = {})
{
    TimelineWindowMouse(widget, QEvent::MouseButtonRelease, at, button, held);
}

// A move has no button of its own; the held buttons alone tell the widget whether a press is still
// going on.
void TimelineWindowMove(QWidget* widget, QPoint at, Qt::MouseButtons held = {})
{
    TimelineWindowMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

} // namespace

// The first click is released at 10,12 without a move, so the menu opens at the press, 10,10. The
// second has a move to 20,22 before the release, and the menu follows it there. The release
// position itself is not used.
TEST_F(TimelineWindowWidget, TheContextMenuOpensWhereTheLastPressOrMoveWas)
{
    TimelineWindowPopupScript script;
    TimelineWindowPress(m_widget, Qt::RightButton, QPoint(10, 10));
    TimelineWindowRelease(m_widget, Qt::RightButton, QPoint(10, 12));
    TimelineWindowPress(m_widget, Qt::RightButton, QPoint(20, 20));
    TimelineWindowMove(m_widget, QPoint(20, 22), Qt::RightButton);
    TimelineWindowRelease(m_widget, Qt::RightButton, QPoint(20, 22));

    const std::vector<std::string> expected{"rightDown 10,10", "menu 10,10", "closeMenu", "rightDown 20,20",
                                            "move 20,22",      "menu 20,22", "closeMenu"};
    EXPECT_EQ(m_window->m_events, expected);
}

// Three moves are sent and two arrive: the repeat at 30,40 is swallowed, while a change of one
// pixel in one direction is enough to pass.
TEST_F(TimelineWindowWidget, AMoveToTheSamePlaceIsDropped)
{
    TimelineWindowMove(m_widget, QPoint(30, 40));
    TimelineWindowMove(m_widget, QPoint(30, 40));
    TimelineWindowMove(m_widget, QPoint(31, 40));
    EXPECT_EQ(m_window->m_events, (std::vector<std::string>{"move 30,40", "move 31,40"}));
}

TEST_F(TimelineWindowWidget, TheCaptureFollowsTheLeftButtonAndBlocksTheRight)
{
    PlainTimelineControl control(nullptr);
    // The window answers the left press with this control, and the widget then makes it the
    // capture.
    m_window->m_pressAnswer = &control;
    TimelineWindowPress(m_widget, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(m_window->GetCaptureControl(), &control);
    // With the left button held, neither the right press nor its release may reach the window or
    // open a menu. The expected events therefore go straight from the left press to the captured
    // move.
    TimelineWindowPress(m_widget, Qt::RightButton, QPoint(6, 6), Qt::LeftButton);
    TimelineWindowRelease(m_widget, Qt::RightButton, QPoint(6, 6), Qt::LeftButton);
    TimelineWindowMove(m_widget, QPoint(7, 5), Qt::LeftButton);
    TimelineWindowRelease(m_widget, Qt::LeftButton, QPoint(7, 5));
    EXPECT_EQ(m_window->GetCaptureControl(), nullptr);
    EXPECT_EQ(m_window->m_events,
              (std::vector<std::string>{"leftDown 5,5", "move 7,5 captured", "leftUp 7,5 captured"}));

    // A move without the left button held ends a capture whose release was missed.
    TimelineWindowPress(m_widget, Qt::LeftButton, QPoint(5, 5));
    TimelineWindowMove(m_widget, QPoint(9, 9));
    EXPECT_EQ(m_window->GetCaptureControl(), nullptr);
    EXPECT_EQ(m_window->m_events.back(), "move 9,9");
}

// The first grab paints the widget and so empties what showing it left pending; otherwise the
// union would start from that. The two rectangles then give the smallest one around both: left
// min(0, 20) = 0, top min(0, 5) = 0, right and bottom max(10, 30) = 30.
TEST_F(TimelineWindowWidget, InvalidatedRectanglesAreUnited)
{
    m_widget->grab();
    m_window->Invalidate(UT_Rect(0, 0, 10, 10));
    m_window->Invalidate(UT_Rect(20, 5, 30, 30));
    EXPECT_EQ(m_widget->GetPendingInvalidRectangle(), UT_Rect(0, 0, 30, 30));

    m_widget->grab();
    EXPECT_EQ(m_widget->GetPendingInvalidRectangle(), UT_Rect());
    ASSERT_FALSE(m_window->m_paints.empty());
    // The painted rectangle names the last pixel rather than the one after it: 300 by 100 gives
    // 299 and 99.
    EXPECT_EQ(m_window->m_paints.back(), UT_Rect(0, 0, 299, 99));
}

TEST_F(TimelineWindowWidget, AnEmptyPaintRegionFallsBackOnThePendingRectangle)
{
    m_widget->grab();
    UT_Rect paint;
    EXPECT_FALSE(m_widget->ChoosePaintRectangle(QRect(), paint));
    // This rectangle has no width, yet it counts as pending: only an untouched one makes the
    // choice fail.
    m_window->Invalidate(UT_Rect(5, 5, 5, 9));
    ASSERT_TRUE(m_widget->ChoosePaintRectangle(QRect(), paint));
    EXPECT_EQ(paint, UT_Rect(5, 5, 5, 9));
    // A region that is not empty is taken instead of the pending rectangle. Its far corner is the
    // last pixel inside: 2 + 10 - 1 = 11 and 3 + 20 - 1 = 22.
    ASSERT_TRUE(m_widget->ChoosePaintRectangle(QRect(2, 3, 10, 20), paint));
    EXPECT_EQ(paint, UT_Rect(2, 3, 11, 22));
}

// The interval starts at 400 and the first tick halves it. It then falls by 25 down to 75, by 10
// down to 15 and by 1 down to 10, where it stays. That makes the starting value and 18 ticks, the
// last of which shows the floor.
TEST_F(TimelineWindowWidget, TheMouseTimerQuickensUntilStopped)
{
    m_window->StartTimer();
    std::vector<int> intervals{m_widget->GetTimerInterval()};
    for (int i = 0; i < 18; ++i)
        intervals.push_back(Tick());
    const std::vector<int> expected{400, 200, 175, 150, 125, 100, 75, 65, 55, 45, 35, 25, 15, 14, 13, 12, 11, 10, 10};
    EXPECT_EQ(intervals, expected);

    // The handler stops the timer in the middle of a tick, and the widget must not arm it again
    // once the handler returns.
    m_window->m_onTimer = [this] { m_window->StopTimer(); };
    Tick();
    EXPECT_EQ(m_widget->GetTimerId(), 0);
    EXPECT_EQ(m_widget->GetTimerInterval(), 0);

    // A handler that starts the timer again begins a fresh repetition.
    m_window->m_onTimer = nullptr;
    m_window->StartTimer();
    Tick();
    m_window->m_onTimer = [this] {
        m_window->StopTimer();
        m_window->StartTimer();
    };
    // The tick before brought the interval to 200, so carrying on would give 175; 400 shows that
    // the restart made by the handler wins over the usual shortening.
    EXPECT_EQ(Tick(), 400);
    m_window->StopTimer();
}

TEST_F(TimelineWindowWidget, MenusShowTheirItemsAndReportAMissingAction)
{
    TL_SimpleMenuItem untitled(5);
    TL_SimpleMenuItem named(6);
    named.m_text = UT_String("Named");
    named.SetDisabled(true);
    TL_SimpleMenuItem undefined(UT_String("noSuchTimelineAction"));
    TL_Menu submenu(UT_String("More"));
    submenu.AddItem(named);
    // Five items give four entries. The untitled item shows the placeholder text both times, the
    // undefined action is left out and reported instead, and the submenu appears by its title
    // alone, without the item inside it.
    m_window->m_menuItems = {&untitled, &TL_MenuSeparator::GetGlobalInstance(), &undefined, &submenu, &untitled};

    RecordingTimelineMessages messages;
    UT_MsgHandlerSetter setter(&messages);
    // Choosing the placeholder text triggers both entries of the untitled item, whose command is
    // 5.
    TimelineWindowPopupScript script(QStringLiteral("***Missing text***"));
    TimelineWindowPress(m_widget, Qt::RightButton, QPoint(3, 4));
    TimelineWindowRelease(m_widget, Qt::RightButton, QPoint(3, 4));

    EXPECT_EQ(script.m_entries, (std::vector<std::string>{"***Missing text***", "---", "More", "***Missing text***"}));
    ASSERT_EQ(messages.m_texts.size(), 1u);
    EXPECT_EQ(messages.m_texts[0], "Menu element with undefined action \"noSuchTimelineAction\"");
    // Both entries of the item ran the window's command.
    EXPECT_EQ(m_window->m_commands, (std::vector<int>{5, 5}));
}

TEST_F(TimelineWindowWidget, TheWheelPagesTheFirstVerticalBar)
{
    // A window without a vertical bar lets the wheel pass.
    QWheelEvent ignored(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_widget, &ignored);
    EXPECT_FALSE(ignored.isAccepted());

    auto* backEnd = new TL_BasicWindowQT();
    RecordingBasicWindow window(backEnd);
    // The horizontal bar is made first, so a widget that simply took the first bar would scroll
    // the wrong one.
    TL_ScrollBar horizontal(nullptr, 0);
    horizontal.SetImplementation(backEnd->CreateScrollBarImplementation());
    TL_ScrollBar vertical(nullptr, 1);
    vertical.SetImplementation(backEnd->CreateScrollBarImplementation());
    QWidget parent;
    backEnd->CreateQTWindow(&parent, 0);
    vertical.SetRange(100);
    vertical.SetBarSize(30);

    // One notch down moves by the bar's size, a page: from 0 to 30 in a range of 100.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(backEnd->GetWidget(), &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_EQ(vertical.GetScrollPosition(), 30);
    EXPECT_EQ(horizontal.GetScrollPosition(), 0);

    // A wheel event without any vertical movement is not ignored: it takes the bar back from 30 to
    // 0, as a page up would.
    QWheelEvent still(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(backEnd->GetWidget(), &still);
    EXPECT_EQ(vertical.GetScrollPosition(), 0);
}

class TimelineWindowDrag : public TimelineWindowWidget
{
protected:
    void SetUp() override
    {
        TimelineWindowWidget::SetUp();
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        m_scene = m_project->GetDopeSheetAt(0);
    }
    void TearDown() override { m_project.reset(); }

    // A drag of no cells that the scripted drop may fill with an undoable step.
    TL_DDDragObject* Drag()
    {
        // Nothing here deletes the object: it is handed to StartDrag, after which the window holds
        // no drag object, so each drag needs a new one.
        return new TL_DDDragObject(*m_scene, *m_scene->GetSPCompositionOrder(), AS_COVisIdxCol(), 0, 0,
                                   m_project.get());
    }
    UT_UndoRedoManager& Undo() { return *m_project->GetUndoRedoManager(); }

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
};

// The drop adds two steps of its own, and after the drag one is left, named after the action
// rather than "first" or "second". The window is also told the action as a number: 1 for a move, 2
// for a copy, 4 for a link.
TEST_F(TimelineWindowDrag, TheDragIsOneUndoStepLabelledByTheActionTaken)
{
    struct Case
    {
        DD_DropMode taken;
        const char* label;
        unsigned long kinds;
    };
    // The flags of a drop mode come in the order copy, move, link.
    const Case cases[] = {{DD_DropMode(true, false, false), "Copy", 2},
                          {DD_DropMode(false, true, false), "Move", 1},
                          {DD_DropMode(false, false, true), "Link", 4}};
    for (const Case& c : cases) {
        // The undo list and the recorded drops outlive an iteration, so both are emptied to keep
        // the count at 1 for each case.
        Undo().ClearAll();
        m_window->m_externalDrops.clear();
        TimelineWindowDragScript script([&] {
            Undo().AddUndo(new TimelineWindowNoopCommand(), UT_String("first"));
            Undo().AddUndo(new TimelineWindowNoopCommand(), UT_String("second"));
            return c.taken;
        });
        m_window->StartDrag(Drag());
        EXPECT_EQ(Undo().GetUndoCount(), 1u) << c.label;
        EXPECT_EQ(Undo().GetUndoLabel(), UT_String(c.label));
        EXPECT_EQ(m_window->m_externalDrops, std::vector<unsigned long>{c.kinds});
        EXPECT_EQ(m_window->GetDragObject(), nullptr);
    }
}

// The step added before the cancel must vanish with the drag, and the undo mark must be closed, or
// later commands would be gathered into it. The window still hears that the drag ended, with 0 for
// no action.
TEST_F(TimelineWindowDrag, ACancelledDragLeavesNoUndoStep)
{
    TimelineWindowDragScript script([&] {
        Undo().AddUndo(new TimelineWindowNoopCommand(), UT_String("partial"));
        return DD_DropMode(false, false, false);
    });
    m_window->StartDrag(Drag());
    EXPECT_TRUE(Undo().IsUndoListEmpty());
    EXPECT_FALSE(Undo().IsUndoMarkOpen());
    EXPECT_EQ(m_window->m_externalDrops, std::vector<unsigned long>{0});
}

TEST_F(TimelineWindowDrag, ADropInTheSameWindowIsNotExternalAndAnswersWhatTheWindowDid)
{
    for (const bool take : {false, true}) {
        m_window->m_takeDrops = take;
        m_window->m_externalDrops.clear();
        // Starts as the opposite of the expected answer, so the check passes only if the drop
        // really ran and set it.
        bool answer = !take;
        TimelineWindowDragScript script([&] {
            DD_DragObject payload(nullptr, nullptr, 0);
            // Dropping on the widget that started the drag, while StartDrag is still running, is
            // what makes the drop internal; no external drop is then recorded, even when the
            // window refuses it.
            answer = m_widget->DropObject(DD_DropMode(false, true, false), payload);
            return take ? DD_DropMode(false, true, false) : DD_DropMode(false, false, false);
        });
        m_window->StartDrag(Drag());
        EXPECT_EQ(answer, take);
        EXPECT_TRUE(m_window->m_externalDrops.empty());
    }
}

TEST_F(TimelineWindowDrag, ADragOverIsRefusedWhileASiblingHoldsTheCapture)
{
    auto* siblingBackEnd = new TL_BasicWindowQT();
    RecordingBasicWindow sibling(siblingBackEnd);
    QWidget siblingParent;
    siblingBackEnd->CreateQTWindow(&siblingParent, 1);
    // Makes a capture in the sibling count against drags over this window.
    m_window->AddDragExcludeWindow(&sibling);
    m_window->SetDragSupport(TL_BasicWindowImplementation::kDragMove | TL_BasicWindowImplementation::kDragCopy);

    const DD_DragMessage message(false, false, false, 12, 13);
    const DD_DragLevelDescriptorList descriptor;

    PlainTimelineControl control(nullptr);
    siblingBackEnd->GetWidget()->SetCaptureControl(&control);
    // The refusal comes before the window is asked, so no event is recorded.
    EXPECT_FALSE(m_widget->DragEnter(message, descriptor).IsDrop());
    EXPECT_TRUE(m_window->m_events.empty());

    siblingBackEnd->GetWidget()->SetCaptureControl(nullptr);
    // With the capture gone the same message is accepted, and the answer offers just the supported
    // actions: move and copy, but no link.
    const DD_DropMode answer = m_widget->DragEnter(message, descriptor);
    EXPECT_TRUE(answer.m_move);
    EXPECT_TRUE(answer.m_copy);
    EXPECT_FALSE(answer.m_link);
    EXPECT_EQ(m_window->m_events, std::vector<std::string>{"continue 12,13"});
    EXPECT_NE(m_window->GetDragObject(), nullptr);
    // Entering gave the window a drag object although the drag was not started here; leaving has
    // to take it away again.
    m_widget->DragLeave();
    EXPECT_EQ(m_window->GetDragObject(), nullptr);
}

TEST_F(TimelineWindowDrag, ADragFollowsThePointerAndDropsWhereItWasLastOver)
{
    m_window->SetDragSupport(TL_BasicWindowImplementation::kDragMove);
    const DD_DragLevelDescriptorList descriptor;
    m_widget->DragEnter(DD_DragMessage(false, false, false, 12, 13), descriptor);
    EXPECT_TRUE(m_widget->DragOver(DD_DragMessage(false, false, false, 40, 50), descriptor).m_move);
    DD_DragObject payload(nullptr, nullptr, 0);
    // The drop carries no position, so the window gets its button release at 40,50, where DragOver
    // last was, and not at 12,13, where the drag entered.
    m_widget->DropObject(DD_DropMode(false, true, false), payload);
    EXPECT_EQ(m_window->m_events, (std::vector<std::string>{"continue 12,13", "continue 40,50", "leftUp 40,50"}));
}
