/*
 * Checks how message boxes turn the user's click or key into the numbers their callers receive,
 * and how they behave beside a progress window. Each box runs modally, so a ModalScript step is
 * set up first; it inspects the box while it is open and then closes it. Most tests call the
 * handler directly, the save question goes through the installed handler, and one test runs a box
 * straight from its factory.
 */
#include "uikit/dialogs/GUT_MessageHandler.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "uikit/dialogs/AnnoyingMessageBox.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"
#include "uikit/support/ModalScript.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ModalScript::Step Click(QString const& text)
{
    return [text](QWidget* box) { ModalScript::Click(box, text); };
}

void PressEscape(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

// Counts what the user sees, not what exists: hidden buttons are skipped. A child counts as
// visible only while its window is shown, so this has to run inside a step, before the answer.
int VisibleButtons(QWidget* box)
{
    int count = 0;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        count += button->isVisible() ? 1 : 0;
    }
    return count;
}

// One row of the button table: the three labels passed in, the number of buttons that should
// appear, the user's action and the answer it should give.
struct MessageCase
{
    char const* name;
    // An empty label stands for no button.
    char const* button1;
    char const* button2;
    char const* button3;
    int buttonsShown;
    ModalScript::Step answer;
    int expected;
};

} // namespace

TEST(GUT_MessageHandler, MessageButtonsAnswerOneZeroTwo)
{
    // The first button answers 1, the second 0 and the third 2. With two buttons Escape counts as
    // the second. In the last row the first label is empty, so "No" and "Later" are dropped as
    // well and a single OK answers 1.
    MessageCase const cases[] = {
        {"first of two", "Yes", "No", "", 2, Click("Yes"), 1},
        {"second of two", "Yes", "No", "", 2, Click("No"), 0},
        {"escape is the second", "Yes", "No", "", 2, PressEscape, 0},
        {"third of three", "Save", "Discard", "Later", 3, Click("Later"), 2},
        {"third without the first two is ignored", "", "No", "Later", 1, Click("OK"), 1},
    };
    GUT_MessageHandler handler;
    for (MessageCase const& c : cases) {
        // No row expects -1, so a step that never ran shows up as a failure.
        int shown = -1;
        bool onTop = false;
        ModalScript script({[&](QWidget* box) {
            shown = VisibleButtons(box);
            onTop =
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && box->windowModality() == Qt::ApplicationModal;
            // The answer comes last because it closes the box, after which neither buttons nor
            // flags could be read.
            c.answer(box);
        }});
        EXPECT_EQ(handler.HandleMessage(UT_MessageHandler::kWarning, u"", u"Text", UT_String(c.button1),
                                        UT_String(c.button2), UT_String(c.button3)),
                  c.expected)
            << c.name;
        EXPECT_EQ(shown, c.buttonsShown) << c.name;
        EXPECT_TRUE(onTop) << c.name;
        EXPECT_EQ(script.Pending(), 0u) << c.name;
    }
}

TEST(GUT_MessageHandler, CaptionIsTheMainMessageAndTextItsExplanation)
{
    GUT_MessageHandler handler;
    QString main;
    QString explanation;
    // One step serves both scripts. It overwrites both strings on each run, so the empty
    // explanation in the second half can't be left over from "Details".
    auto const read = [&](QWidget* box) {
        auto* messageBox = qobject_cast<QMessageBox*>(box);
        main = messageBox->text();
        explanation = messageBox->informativeText();
        ModalScript::Click(box, QStringLiteral("OK"));
    };
    {
        ModalScript script({read});
        handler.HandleMessage(UT_MessageHandler::kError, u"Headline", u"Details", u"", u"", u"");
    }
    EXPECT_EQ(main, QStringLiteral("Headline"));
    EXPECT_EQ(explanation, QStringLiteral("Details"));
    {
        // Without a caption the text moves up to be the main message, and the explanation stays
        // empty.
        ModalScript script({read});
        handler.HandleMessage(UT_MessageHandler::kError, u"", u"Only text", u"", u"", u"");
    }
    EXPECT_EQ(main, QStringLiteral("Only text"));
    EXPECT_TRUE(explanation.isEmpty());
}

TEST(GUT_MessageHandler, SaveChangesAnswersSaveDontSaveCancel)
{
    struct
    {
        ModalScript::Step answer;
        int expected;
    } const cases[] = {
        {Click("Save"), UT_MessageHandler::kSaveChanges},
        {Click("Don't Save"), UT_MessageHandler::kDiscardChanges},
        {Click("Cancel"), UT_MessageHandler::kCancelClose},
        {PressEscape, UT_MessageHandler::kCancelClose},
    };
    GUT_MessageHandler handler;
    // UT_AskSaveChange takes no handler argument, so the handler has to be installed for the
    // question to reach it.
    UT_MsgHandlerSetter const installed(&handler);
    // Escape must give the same answer as Cancel, not Don't Save: leaving the question must not
    // discard the changes.
    for (auto const& c : cases) {
        QString question;
        ModalScript script({[&](QWidget* box) {
            question = qobject_cast<QMessageBox*>(box)->text();
            c.answer(box);
        }});
        EXPECT_EQ(UT_AskSaveChange(true, u"Walk Cycle", u""), c.expected);
        EXPECT_TRUE(question.contains(QStringLiteral("Walk Cycle"))) << question.toStdString();
    }
}

TEST(GUT_MessageHandler, SuppressibleMessageReportsTheCheckBox)
{
    GUT_MessageHandler handler;
    for (bool const tick : {true, false}) {
        QString checkText;
        ModalScript script({[&](QWidget* box) {
            // The static cast relies on HandleAnnoyingMessage opening an AnnoyingMessageBox; its
            // check box is reached through that type.
            auto* check = static_cast<AnnoyingMessageBox*>(box)->CheckBox();
            checkText = check->text();
            check->setChecked(tick);
            ModalScript::Click(box, QStringLiteral("OK"));
        }});
        // Starts as the opposite of the expected result, so the handler has to write the flag in
        // both cases: a cleared box must turn true into false, too.
        bool doNotShowAgain = !tick;
        EXPECT_EQ(handler.HandleAnnoyingMessage(UT_MessageHandler::kWarning, u"Careful", doNotShowAgain), 1);
        EXPECT_EQ(doNotShowAgain, tick);
        EXPECT_FALSE(checkText.startsWith(QStringLiteral("IDS_"))) << "the text comes from GUT_Strings";
    }
}

TEST(GUT_MessageHandler, BoxFactoryMapsOkAbortAndCancel)
{
    struct
    {
        char const* click;
        // The labels are passed to Create as Go, Stop, Quit and answer 1, 0 and 2 in that order.
        int expected;
    } const cases[] = {{"Go", 1}, {"Stop", 0}, {"Quit", 2}};
    for (auto const& c : cases) {
        // The box has no parent, so the unique_ptr alone owns it, and it outlives exec() for
        // Answer() to be read.
        std::unique_ptr<AnnoyingMessageBox> box(AnnoyingMessageBox::Create(UT_MessageHandler::kInformation, u"Caption",
                                                                           u"Text", u"Go", u"Stop", u"Quit", nullptr));
        ModalScript script({Click(c.click)});
        box->exec();
        EXPECT_EQ(box->Answer(), c.expected) << c.click;
    }
    std::unique_ptr<AnnoyingMessageBox> box(AnnoyingMessageBox::Create(UT_MessageHandler::kInformation, u"Caption",
                                                                       u"Text", u"Go", u"Stop", u"Quit", nullptr));
    // Escape gives the third button's 2 here, whereas a message with two buttons answers it with
    // the second one's 0.
    ModalScript script({PressEscape});
    box->exec();
    EXPECT_EQ(box->Answer(), 2) << "Abort is the Escape button";
}

// A message raised while a progress window is about to show, or shows: the message is the window the user answers,
// with a click or Return; the progress window stays out of the way until it is answered, and then shows again.
TEST(GUT_MessageHandler, AMessageDuringALongOperationIsOnTopAndAnswerableTheProgressStepsAside)
{
    GUT_MessageHandler handler;
    // Without the wait below, the progress window may still be due to appear when the message
    // opens; with it, the window is already visible and has to give way.
    for (bool const shownFirst : {false, true}) {
        GUT_ProgressWnd progress(nullptr, "progress", true, 0);
        progress.SetRange(0, 10, 1);
        progress.Show();
        if (shownFirst) {
            // Waiting runs the event loop, which the window needs in order to appear after Show().
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isVisible(); }));
        }
        bool answeredTheBox = false;
        bool progressAside = false;
        ModalScript script({[&](QWidget* box) {
            // What a user's Return reaches: the active modal window, once everything pending has run.
            QCoreApplication::processEvents();
            // Read after the events have run, so a progress window that was due to show has had
            // its chance to get in front of the box.
            QWidget* active = QApplication::activeModalWidget();
            answeredTheBox = active == box;
            progressAside = !progress.isVisible();
            // If something else is the active window, the box is clicked directly. That lets
            // HandleMessage return, and the test fails on its expectations instead of hanging.
            if (!answeredTheBox) {
                ModalScript::Click(box, QStringLiteral("OK"));
                return;
            }
            // The key goes to the window found active, as a real key press would, and not to the
            // box by name.
            QTest::keyClick(active, Qt::Key_Return);
        }});
        EXPECT_EQ(handler.HandleMessage(UT_MessageHandler::kError, u"", u"The file is damaged", u"", u"", u""), 1);
        EXPECT_TRUE(answeredTheBox) << (shownFirst ? "shown first" : "about to show");
        EXPECT_TRUE(progressAside) << (shownFirst ? "shown first" : "about to show");
        // The window may need the event loop to come back, so this waits for it instead of
        // checking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isVisible(); })) << "the progress window is back";
        // The Return that answered the message must not have cancelled the operation as well.
        EXPECT_FALSE(progress.Cancelled());
        EXPECT_EQ(script.Pending(), 0u);
    }
}
