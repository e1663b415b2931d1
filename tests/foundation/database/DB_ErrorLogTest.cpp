/*
 * Checks the one message a DB_ErrorLog raises, by adding errors, letting the log display itself
 * and comparing the whole recorded text. A scoped setter routes messages to a recording handler,
 * so it has to be in place before a log displays anything. The destruction test puts its logs in
 * inner blocks, because their destructors must run while that handler is still installed and
 * before the expectations are read.
 */
#include "foundation/database/DB_ErrorLog.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

UT_String Message(int number)
{
    return UT_String(("error " + std::to_string(number)).c_str());
}

struct ShownCase
{
    int messages;
    int shown;
    // Already true at 11 messages, where all are shown: the extra line depends on the count
    // reaching eleven, not on a message being left out.
    bool hasExtraLine;
};

class ErrorLogShown : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(ErrorLogShown, ShowsAtMostElevenMessagesAndTheExtraLineFromElevenOn)
{
    ShownCase const& shownCase = GetParam();
    DB_ErrorLog log;
    for (int i = 1; i <= shownCase.messages; ++i)
        log.AddErrorMessage(Message(i));
    UT_String expected(u"Heading\n\n");
    for (int i = 1; i <= shownCase.shown; ++i)
        expected += Message(i) + UT_String(u"\n");
    if (shownCase.hasExtraLine)
        expected += UT_LoadString("IDS_DB_MORE_ERRORS\0DB_Strings") + UT_String(u"\n");

    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    log.DisplayErrorMessages(UT_String(u"Heading"));
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_TRUE(handler.GetMessages()[0].caption.empty());
    EXPECT_EQ(handler.GetMessages()[0].text, expected);
    // Displaying neither empties nor shortens the log: with 12 messages 11 are shown, yet 12 are
    // still held.
    EXPECT_EQ(log.GetMessages().size(), static_cast<std::size_t>(shownCase.messages));
}

INSTANTIATE_TEST_SUITE_P(Counts, ErrorLogShown,
                         ::testing::Values(ShownCase{1, 1, false}, ShownCase{10, 10, false}, ShownCase{11, 11, true},
                                           ShownCase{12, 11, true}));

TEST(ErrorLog, EmptyHeadingLeavesOnlyTheMessages)
{
    DB_ErrorLog log;
    log.AddErrorMessage(DB_Exception("disk full"));
    // Without a heading the blank line after it goes too.
    EXPECT_EQ(log.ComposeErrorText(UT_String()), UT_String(u"disk full\n"));
}

TEST(ErrorLog, ShowsOnDestructionOnlyWhenFlaggedAndNotEmpty)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    {
        DB_ErrorLog unflagged;
        unflagged.AddErrorMessage(Message(1));
    }
    {
        DB_ErrorLog flaggedButEmpty;
        flaggedButEmpty.SetShownOnDestruction(true);
    }
    EXPECT_TRUE(handler.GetMessages().empty());
    {
        DB_ErrorLog flagged;
        flagged.SetHeading(UT_String(u"Saving failed"));
        flagged.SetShownOnDestruction(true);
        flagged.AddErrorMessage(Message(1));
        // Drops message 1 but keeps the heading and the flag, as the text expected below shows.
        flagged.Clear();
        flagged.AddErrorMessage(Message(2));
    }
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].text, UT_String(u"Saving failed\n\nerror 2\n"));
}

} // namespace
