/*
 * Exercises the log that gathers error messages and shows them together as one message. Its text
 * is a heading, a blank line and then one line for each message, up to a limit. Each test sets a
 * recording handler first, so that what the log shows can be counted and compared.
 */
#include "foundation/streams/DB_ErrorLog.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the expected lines: a count of 2 gives "error 1\nerror 2\n" and a count of 0 gives an
// empty text.
UT_String Numbered(std::size_t count)
{
    UT_String text;
    for (std::size_t i = 1; i <= count; ++i)
        text += UT_String(("error " + std::to_string(i) + "\n").c_str());
    return text;
}

TEST(ErrorLog, ShowsAtMostElevenMessagesThenTheMoreLine)
{
    UT_String const more = UT_LoadString("IDS_DB_MORE_ERRORS\0DB_Strings") + u"\n";
    struct Case
    {
        std::size_t logged;
        UT_String shown;
    };
    // The closing line appears from the eleventh message on: 10 messages stand alone, 11 are all
    // shown with the line after them, and 12 show the first 11 and the same line.
    for (Case const& c : {Case{10, Numbered(10)}, Case{11, Numbered(11) + more}, Case{12, Numbered(11) + more}}) {
        UT_RecordingMessageHandler handler;
        // Declared after handler, so it is gone before the handler it points to.
        UT_MsgHandlerSetter setter(&handler);
        DB_ErrorLog log;
        for (std::size_t i = 1; i <= c.logged; ++i)
            log.AddErrorMessage(UT_String(("error " + std::to_string(i)).c_str()));
        log.DisplayErrorMessages(UT_String("Saving failed"));
        ASSERT_EQ(handler.GetMessages().size(), 1u) << c.logged;
        auto const& message = handler.GetMessages()[0];
        EXPECT_EQ(message.type, UT_MessageHandler::kError);
        EXPECT_TRUE(message.caption.empty());
        EXPECT_EQ(message.text, UT_String("Saving failed\n\n") + c.shown) << c.logged;
        EXPECT_EQ(log.GetMessages().size(), c.logged); // showing keeps them
    }
}

TEST(ErrorLog, ShowsOnDestructionOnlyWhenAsked)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    {
        // Nobody asked this log to show itself, so its message disappears with it.
        DB_ErrorLog quiet;
        quiet.AddErrorMessage(DB_Exception("lost"));
    }
    {
        // Even when asked, a log without messages shows nothing.
        DB_ErrorLog empty;
        empty.SetShownOnDestruction(true);
    }
    EXPECT_TRUE(handler.GetMessages().empty());
    {
        DB_ErrorLog log;
        log.SetHeading(UT_String("Heading"));
        log.SetShownOnDestruction(true);
        log.AddErrorMessage(DB_Exception("first"));
        // Clear drops "first" but keeps the heading and the request to show, as the single message
        // recorded at the end proves.
        log.Clear();
        EXPECT_TRUE(log.IsEmpty());
        log.AddErrorMessage(UT_String("second"));
    }
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].text, UT_String("Heading\n\nsecond\n"));
}

} // namespace
