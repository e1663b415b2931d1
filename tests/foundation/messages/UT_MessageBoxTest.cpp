/*
 * Checks the message functions against handlers that stand in for a user interface. A scoped
 * setter makes a handler current, the free functions pass their questions to it, and the recording
 * handler returns prepared answers and keeps what it was asked. A second, minimal handler shows
 * what the base class does by itself. Choices not to see a message again are stored as user
 * preferences, so those tests work in a scratch home.
 */
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>

namespace {

// The text before the embedded zero is the message id, the text after it names the string table.
// Both sit in one array, so turning this into an ordinary string at the first zero would lose the
// table name.
constexpr char kStrokeTip[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";
constexpr char kOtherTip[] = "IDS_TEST_OTHER_TIP\0UT_Strings";

UT_String MessageBoxS(char const* text)
{
    return UT_String(text);
}

// Implements only what a handler must.
class MinimalHandler : public UT_MessageHandler
{
public:
    // Returns 1 for whatever it is asked. The tests of the base class depend on that: their
    // expected results must hold although this handler has answered 1.
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        lastText = text;
        return 1;
    }
    UT_String lastText;
};

} // namespace

TEST(UT_MessageBoxTest, YesNoQuestionGivesOneForYesAndZeroForNo)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    // Answers are used up in the order queued: the first box gets 1, the second 0.
    handler.QueueAnswer(1);
    handler.QueueAnswer(0);
    EXPECT_EQ(UT_MessageBox(UT_MessageHandler::kInformation, MessageBoxS("Title"), MessageBoxS("Go on?"),
                            MessageBoxS("Yes"), MessageBoxS("No")),
              1);
    EXPECT_EQ(UT_MessageBox(UT_MessageHandler::kInformation, MessageBoxS("Title"), MessageBoxS("Go on?"),
                            MessageBoxS("Yes"), MessageBoxS("No")),
              0);

    ASSERT_EQ(handler.GetMessages().size(), 2u);
    auto const& message = handler.GetMessages()[0];
    EXPECT_EQ(message.type, UT_MessageHandler::kInformation);
    EXPECT_EQ(message.caption, MessageBoxS("Title"));
    EXPECT_EQ(message.text, MessageBoxS("Go on?"));
    // Standard button texts reach the handler already localised, so the expected value goes
    // through the same lookup instead of being written as "Yes".
    EXPECT_EQ(message.button1, UT_LoadString(MessageBoxS("Yes"), nullptr));
    EXPECT_EQ(message.button2, UT_LoadString(MessageBoxS("No"), nullptr));
    // The call named two buttons, so the third arrives as an empty text.
    EXPECT_EQ(message.button3, UT_String());
}

TEST(UT_MessageBoxTest, OnlyExactStandardButtonTextsAreLocalised)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    // "yes" differs from the standard text only in case and must pass through unchanged, as must
    // "Keep Both". "Retry" is an exact match and is looked up.
    UT_MessageBox(UT_MessageHandler::kWarning, MessageBoxS(""), MessageBoxS("text"), MessageBoxS("yes"),
                  MessageBoxS("Keep Both"), MessageBoxS("Retry"));
    // at() throws if nothing was recorded, which ends the test instead of reading past the end.
    auto const& message = handler.GetMessages().at(0);
    EXPECT_EQ(message.button1, MessageBoxS("yes"));
    EXPECT_EQ(message.button2, MessageBoxS("Keep Both"));
    EXPECT_EQ(message.button3, UT_LoadString(MessageBoxS("Retry"), nullptr));
}

TEST(UT_MessageBoxTest, WithoutAHandlerNothingIsShownAndTheAnswerIsNegative)
{
    // A null handler is a valid setting. Each function then has to fall back to the answer that
    // commits to nothing: 0, cancel the close, do not suppress.
    UT_MsgHandlerSetter none(nullptr);
    EXPECT_EQ(UT_MessageBox(UT_MessageHandler::kError, MessageBoxS(""), MessageBoxS("lost"), MessageBoxS("OK")), 0);
    EXPECT_EQ(UT_AskSaveChange(true, MessageBoxS("Scene"), MessageBoxS("")), UT_MessageHandler::kCancelClose);
    EXPECT_FALSE(UT_AnnoyingMessage(MessageBoxS("tip")));
}

TEST(UT_MessageBoxTest, NestedSettersRestoreInOrder)
{
    UT_RecordingMessageHandler outer;
    UT_RecordingMessageHandler inner;
    // Whatever was current before, possibly null, is remembered rather than assumed, so the last
    // check does not depend on the other tests.
    UT_MessageHandler* const before = UT_GetMessageHandler();
    {
        UT_MsgHandlerSetter first(&outer);
        {
            UT_MsgHandlerSetter second(&inner);
            EXPECT_EQ(UT_GetMessageHandler(), &inner);
        }
        EXPECT_EQ(UT_GetMessageHandler(), &outer);
    }
    EXPECT_EQ(UT_GetMessageHandler(), before);
}

TEST(UT_MessageBoxTest, BaseAskSaveChangeKeepsTheWork)
{
    MinimalHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    EXPECT_EQ(UT_AskSaveChange(false, MessageBoxS("Project"), MessageBoxS("")), UT_MessageHandler::kCancelClose)
        << "a handler that cannot ask must not discard changes";

    UT_RecordingMessageHandler recording;
    // Stacks on the setter above, so from here on the recording handler is asked. It is destroyed
    // before the handler it points to because it is declared after it.
    UT_MsgHandlerSetter inner(&recording);
    recording.SetSaveAnswer(UT_MessageHandler::kSaveChanges);
    EXPECT_EQ(UT_AskSaveChange(true, MessageBoxS("Project"), MessageBoxS("more")), UT_MessageHandler::kSaveChanges);
    ASSERT_EQ(recording.GetSaveQuestions().size(), 1u);
    EXPECT_TRUE(recording.GetSaveQuestions()[0].quitting);
    EXPECT_EQ(recording.GetSaveQuestions()[0].documentName, MessageBoxS("Project"));
}

TEST(UT_MessageBoxTest, BaseAnnoyingMessageNeverSuppresses)
{
    MinimalHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    // The handler returned 1, yet the result is false: an answer to an ordinary message is not
    // taken as a wish to hide it.
    EXPECT_FALSE(UT_AnnoyingMessage(MessageBoxS("a tip")));
    EXPECT_EQ(handler.lastText, MessageBoxS("a tip"));
}

TEST(UT_MessageBoxTest, SuppressedMessageStaysHiddenUntilAllAreShownAgain)
{
    // Declared first so that it outlives the handler and setter. The test needs to begin with no
    // stored choice for this tip.
    ScratchHome home;
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    // From now on the handler answers that the message should not be shown again, which is what
    // makes the first display store the choice.
    handler.SetDontShowAgainAnswer(true);

    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage(kStrokeTip));
    UT_AnnoyingInfoMessage(kStrokeTip);
    ASSERT_EQ(handler.GetAnnoyingMessages().size(), 1u);
    EXPECT_EQ(handler.GetAnnoyingMessages()[0].type, UT_MessageHandler::kInformation);
    EXPECT_EQ(handler.GetAnnoyingMessages()[0].text, UT_LoadString(kStrokeTip));
    EXPECT_FALSE(UT_ShouldShowThisAnnoyingMessage(kStrokeTip));
    // The preference key is the message id alone, without the table name after the zero. The
    // default passed is 0, so reading 1 proves that a value was really stored.
    EXPECT_EQ(
        PR_Preferences::GetInstance()->LoadUserPref(
            MessageBoxS("AnnoyingMessage"), MessageBoxS("IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE"), 0),
        1);

    UT_AnnoyingInfoMessage(kStrokeTip);
    EXPECT_EQ(handler.GetAnnoyingMessages().size(), 1u) << "suppressed: not shown";
    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage(kOtherTip)) << "only that message";

    // Removes the stored choice, so the next call reaches the handler again and the count goes
    // from 1 to 2.
    ShowMeAllAnnoyingMessageAgain();
    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage(kStrokeTip));
    UT_AnnoyingInfoMessage(kStrokeTip);
    EXPECT_EQ(handler.GetAnnoyingMessages().size(), 2u);
}

TEST(UT_MessageBoxTest, MessageShownWithoutChoiceIsNotSuppressed)
{
    ScratchHome home;
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    handler.SetDontShowAgainAnswer(false);
    UT_AnnoyingInfoMessage(kOtherTip);
    // The second call has to reach the handler as well, since declining to hide the tip must leave
    // nothing behind that suppresses it.
    UT_AnnoyingInfoMessage(kOtherTip);
    EXPECT_EQ(handler.GetAnnoyingMessages().size(), 2u);
    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage(kOtherTip));
}

TEST(UT_MessageBoxTest, EmptyIdNeverTouchesTheWholeSection)
{
    ScratchHome home;
    // Stores one real choice first. If the empty or null id below were used as a key for the whole
    // section, this choice would be lost or changed and the check after them would fail.
    UT_DontShowThisAnnoyingMessageAgain(kOtherTip);
    UT_DontShowThisAnnoyingMessageAgain("\0UT_Strings");
    UT_DontShowThisAnnoyingMessageAgain(nullptr);
    EXPECT_FALSE(UT_ShouldShowThisAnnoyingMessage(kOtherTip));
    // An empty id cannot be suppressed, even after the attempt above.
    EXPECT_TRUE(UT_ShouldShowThisAnnoyingMessage("\0UT_Strings"));
}
