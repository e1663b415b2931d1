/*
 * Checks GUT_Action with a CommandReceiver as its target: the action finds the receiver through a
 * registered name, runs the slot when triggered, and calls the derived update slot when validated.
 * Validation is started directly, by opening a menu, or by the idle-time and key-press validators.
 * Those validators and the log are shared between tests, so a test that counts validations first
 * settles pending work and then clears the log.
 */
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_CmdUI.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "uikit/actions/CommandReceiver.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An action aimed at the receiver through a registered name.
std::unique_ptr<GUT_Action> AimedAction(CommandReceiver& receiver, char const* slot, QKeySequence keys = {})
{
    auto action = std::make_unique<GUT_Action>(QStringLiteral("Menu text"), keys, nullptr, "action");
    GUT_ActionTargetList::RegisterTarget(&receiver);
    // The target carries the receiver's object name, which is also the prefix of its log entries.
    // Distinct names per test, such as "RunTarget", keep the lookups and the counts apart.
    action->Connect(GUT_ActionTarget(receiver.objectName().toStdString()), slot);
    return action;
}

// Lets the deferred validations run until the events they cause schedule no more.
void Settle()
{
    // The limit of ten rounds stops validations that keep scheduling each other from hanging the
    // test. After the tenth round the function returns even with work pending, so a test that
    // depends on quiet checks IsPending itself.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        if (!GUT_IdleTimeValidator::GetInstance()->IsPending() && !GUT_KeyPressValidator::GetInstance()->IsPending()) {
            return;
        }
    }
}

long Count(char const* entry)
{
    auto const& log = CommandReceiver::Log();
    return std::count(log.begin(), log.end(), std::string(entry));
}

class GUT_ActionTest : public ::testing::Test
{
protected:
    // The log is static and would otherwise still hold the entries of earlier tests in the same
    // process.
    GUT_ActionTest() { CommandReceiver::Log().clear(); }
};

} // namespace

TEST_F(GUT_ActionTest, ConnectDerivesTheUpdateSlot)
{
    GUT_Action action(nullptr, "copy");
    // The leading 1 is the code that Qt's SLOT macro puts before a slot signature. The update slot
    // keeps it, gains "Update" after "On" and takes the command UI as its argument, so "1OnCopy()"
    // gives "1OnUpdateCopy(GUT_CmdUI*)".
    action.Connect(GUT_ActionTarget(std::string("qApp")), "1OnCopy()");
    EXPECT_EQ(action.GetSlot(), "1OnCopy()");
    EXPECT_EQ(action.GetUpdateSlot(), "1OnUpdateCopy(GUT_CmdUI*)");
    EXPECT_EQ(action.objectName(), QStringLiteral("copy"));
}

TEST_F(GUT_ActionTest, AMenuShowsCheckWhereIdleTimeShowsOn)
{
    struct Case
    {
        bool on;
        bool menuCheck;
        bool pressed; // tool bar, idle time
        bool checked; // menu
    };
    // The middle row tells the two displays apart: SetCheck(true, false) leaves the action on
    // after plain validation and off once the menu opens. The last row shows that the second value
    // has no effect while the first is false.
    Case const cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
    };
    for (Case const& c : cases) {
        CommandReceiver receiver("CheckTarget");
        receiver.m_on = c.on;
        receiver.m_check = c.menuCheck;
        auto action = AimedAction(receiver, "1OnCheck()");
        QMenu menu;
        QToolBar toolBar;
        action->addTo(&menu, false);
        action->addTo(&toolBar, false);

        action->validateAction();
        EXPECT_EQ(action->isOn(), c.pressed) << c.on << c.menuCheck;
        // Showing the menu validates the action again at once, without a pass of the event loop,
        // and replaces the state left by the call above.
        menu.popup(QPoint(0, 0));
        EXPECT_EQ(action->isOn(), c.checked) << "opening the menu validates " << c.on << c.menuCheck;
        menu.close();
        EXPECT_TRUE(action->isEnabled());
    }
}

TEST_F(GUT_ActionTest, AnUpdateSlotWithoutCheckNeverMakesAToggle)
{
    CommandReceiver receiver("PlainTarget");
    auto action = AimedAction(receiver, "1OnCopy()");
    // OnUpdateCopy hands over an empty m_text here and doesn't call SetCheck, so neither the text
    // nor the toggle state may change.
    action->validateAction();
    EXPECT_FALSE(action->isToggleAction());
    EXPECT_EQ(action->menuText(), QStringLiteral("Menu text")) << "no text keeps the text";
    receiver.m_text = QStringLiteral("Copy Drawing");
    action->validateAction();
    EXPECT_EQ(action->menuText(), QStringLiteral("Copy Drawing"));
    receiver.m_enabled = false;
    action->validateAction();
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(GUT_ActionTest, WithoutReceiverOrSlotTheActionIsDisabledOrLeftAlone)
{
    GUT_Action lost(nullptr, "lost");
    lost.Connect(GUT_ActionTarget(std::string("NobodyRegisteredThis")), "1OnCopy()");
    lost.validateAction();
    EXPECT_FALSE(lost.isEnabled());
    // The call itself is the check: with no receiver to be found it has to return without
    // throwing.
    lost.activateAction();

    GUT_Action empty(nullptr, "empty");
    empty.validateAction();
    EXPECT_TRUE(empty.isEnabled()) << "an action without a slot keeps its state";
    QSignalSpy activated(&empty, &GUT_Action::activated);
    empty.activateAction();
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(GUT_ActionTest, TriggeringRunsTheCommandOnItsTarget)
{
    CommandReceiver receiver("RunTarget");
    auto action = AimedAction(receiver, "1OnCopy()");
    QSignalSpy activated(action.get(), &GUT_Action::activated);
    // Goes through the QAction, as a click in a menu would, and expects one run of the slot and
    // one signal for it.
    action->GetQAction()->trigger();
    EXPECT_EQ(Count("RunTarget.OnCopy"), 1);
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(GUT_ActionTest, FailuresInSlotsAreReportedAndStayInside)
{
    // Declared before the setter, so the handler outlives the object that is given its address.
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    CommandReceiver receiver("FailingTarget");

    auto failing = AimedAction(receiver, "1OnThrow()");
    QSignalSpy activated(failing.get(), &GUT_Action::activated);
    EXPECT_NO_THROW(failing->GetQAction()->trigger());
    EXPECT_EQ(activated.count(), 0) << "a failed command is not announced as done";

    auto badUpdate = AimedAction(receiver, "1OnBadUpdate()");
    EXPECT_NO_THROW(badUpdate->validateAction());
    EXPECT_FALSE(badUpdate->isEnabled()) << "a failed update leaves the command disabled";

    // Two failures give two messages in the order they happened: the text of the invalid_argument
    // from OnThrow, then that of the runtime_error from OnUpdateBadUpdate.
    ASSERT_EQ(handler.GetMessages().size(), 2u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_EQ(handler.GetMessages()[0].text, UT_String("the command failed"));
    EXPECT_EQ(handler.GetMessages()[1].text, UT_String("the update failed"));
}

TEST_F(GUT_ActionTest, ShortcutsFollowKeyPressesOnceAndOnlyWhileTheyExist)
{
    CommandReceiver receiver("KeyTarget");
    auto action = AimedAction(receiver, "1OnCopy()", QKeySequence(Qt::CTRL | Qt::Key_C));
    GUT_KeyPressValidator* validator = GUT_KeyPressValidator::GetInstance();
    // Building the action may have scheduled validations; they have to run before the log is
    // cleared, or they would add to the counts below.
    Settle();
    CommandReceiver::Log().clear();

    action->setAccel(QKeySequence(Qt::CTRL | Qt::Key_D));
    validator->OnValidate();
    EXPECT_EQ(Count("KeyTarget.OnUpdateCopy"), 1) << "connected once";

    action->setAccel(QKeySequence());
    validator->OnValidate();
    EXPECT_EQ(Count("KeyTarget.OnUpdateCopy"), 1) << "no shortcut, no key-press validation";

    // Two shortcuts are set in a row after none. The count may rise by one, from 1 to 2; a second
    // connection made by the second call would bring it to 3.
    action->setAccel(QKeySequence(Qt::Key_F5));
    action->setAccel(QKeySequence(Qt::Key_F6));
    validator->OnValidate();
    EXPECT_EQ(Count("KeyTarget.OnUpdateCopy"), 2);
}

TEST_F(GUT_ActionTest, KeyPressesScheduleOneValidationUnlessTypingOrGrabbed)
{
    GUT_KeyPressValidator* validator = GUT_KeyPressValidator::GetInstance();
    QWidget canvas;
    canvas.show();
    QLineEdit field;
    Settle();
    ASSERT_FALSE(validator->IsPending());

    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_FALSE(validator->IsPending()) << "typing in a line edit";
    canvas.grabKeyboard();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the check that follows sees its effect
    // before the event loop can run a scheduled validation.
    QApplication::sendEvent(&canvas, &press);
    // The grab has to end here, because the same press sent to the same widget further down is
    // expected to schedule a validation.
    canvas.releaseKeyboard();
    EXPECT_FALSE(validator->IsPending()) << "while the keyboard is grabbed";

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&canvas, &click);
    EXPECT_FALSE(validator->IsPending()) << "only key presses count";
    QApplication::sendEvent(&canvas, &press);
    EXPECT_TRUE(validator->IsPending());
    Settle();
    EXPECT_FALSE(validator->IsPending());
}

TEST_F(GUT_ActionTest, IdleTimeValidatesToolBarsAfterABurstButNotWhileAPopupIsOpen)
{
    CommandReceiver receiver("IdleTarget");
    auto action = AimedAction(receiver, "1OnCopy()");
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::GetInstance();
    {
        // The inner block ends the tool bar's life before the last check, while the action and its
        // receiver live on.
        QToolBar toolBar;
        QWidget widget;
        action->addTo(&toolBar, false);
        Settle();
        CommandReceiver::Log().clear();

        QPaintEvent paint(QRect(0, 0, 1, 1));
        QApplication::sendEvent(&widget, &paint);
        EXPECT_FALSE(validator->IsPending()) << "paints do not count";
        QEvent user(QEvent::Type(QEvent::User + 5));
        QApplication::sendEvent(&widget, &user);
        EXPECT_FALSE(validator->IsPending()) << "user events do not count";

        QMenu menu;
        menu.addAction(QStringLiteral("item"));
        menu.popup(QPoint(0, 0));
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        Settle(); // what opening the menu scheduled
        CommandReceiver::Log().clear();
        // An ordinary event that is neither a paint nor a user event; the same one is sent again
        // after the menu has closed, where it does schedule a validation.
        QEvent poke(QEvent::WindowActivate);
        QApplication::sendEvent(&widget, &poke);
        EXPECT_FALSE(validator->IsPending()) << "nothing while a pop-up is open";
        menu.close();

        // Five events leave one pending validation. The action sits in one tool bar, so the single
        // pass calls its update slot once.
        for (int i = 0; i < 5; ++i) {
            QApplication::sendEvent(&widget, &poke);
        }
        EXPECT_TRUE(validator->IsPending());
        QCoreApplication::processEvents();
        EXPECT_EQ(Count("IdleTarget.OnUpdateCopy"), 1) << "one pass for a burst";
    }
    CommandReceiver::Log().clear();
    // Called directly instead of through the event loop, so a count of 0 means that the action is
    // no longer connected, not that the pass hasn't run yet.
    validator->OnValidate();
    EXPECT_EQ(Count("IdleTarget.OnUpdateCopy"), 0) << "a destroyed tool bar's actions are no longer validated";
}
