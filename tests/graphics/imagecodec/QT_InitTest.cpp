#include "graphics/imagecodec/QT_Init.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

namespace {

TEST(QTInit, ImageCodecsStartAndStayStarted)
{
    EXPECT_EQ(QT_Init::InitQTML(), 0);
    EXPECT_EQ(QT_Init::InitQTML(), 0);
}

TEST(QTInit, VersionIsNewEnoughForImageFiles)
{
    EXPECT_GE(QT_Init::GetQuickTimeVersion(), 0x04100000u);
}

TEST(QTInit, ImagePluginsLoad)
{
    EXPECT_TRUE(QT_Init::CheckForImageCompresionMgr());
}

TEST(QTInit, MissingSupportMessageIsOneWarningNamingWhatWillNotWork)
{
    const UT_String format = UT_LoadString("IDS_QT_INIT_ERROR", "UT_Strings");
    ASSERT_FALSE(format.empty());
    ASSERT_NE(format, UT_String("IDS_QT_INIT_ERROR"));
    struct Case
    {
        char16_t const* what;
        UT_String expected;
    };
    const Case cases[] = {
        {u"Sound will not play.", UT_FormatMessage(format, u"Sound will not play.")},
        {u"", UT_FormatMessage(format, u"")},
        {nullptr, UT_FormatMessage(format, u"")},
    };
    for (const Case& c : cases) {
        UT_RecordingMessageHandler messages;
        UT_MsgHandlerSetter guard(&messages);
        QT_Init::QuickTimeMissingMessage(c.what);
        ASSERT_EQ(messages.GetMessages().size(), 1u);
        const UT_RecordingMessageHandler::Message& shown = messages.GetMessages()[0];
        EXPECT_EQ(shown.type, UT_MessageHandler::kWarning);
        EXPECT_EQ(shown.text, c.expected);
        EXPECT_TRUE(shown.caption.empty());
        EXPECT_TRUE(shown.button1.empty() && shown.button2.empty() && shown.button3.empty());
    }
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter guard(&messages);
    QT_Init::QuickTimeMissingMessage(u"Sound will not play.");
    EXPECT_NE(messages.GetMessages()[0].text.ToQString().indexOf("Sound will not play."), -1);
}

} // namespace
