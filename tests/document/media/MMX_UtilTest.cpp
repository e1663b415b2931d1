/*
 * Checks the helpers of MMX_Util that recognise sound and movie names, build the import dialog's
 * filter, and turn errors into messages or text. Expected wording is loaded from the same string
 * table as the code under test, so the tests pin structure rather than phrasing. The missing-file
 * report keeps state across calls, so its test resets that state before and after.
 */
#include "document/media/MMX_Util.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundFormats, ExtensionsInAnyCase)
{
    for (char const* yes :
         {"WAV", "wav", "Aif", "aifc", "AIFF", "mp3", "au", "wave", "m4a", "MOOV", "mov", "mpg", "MPEG", "avi"})
        EXPECT_TRUE(MMX_Util::IsFormatSupported(UT_String(yes))) << yes;
    // The whole extension must match, without its dot: a prefix, a longer word and the empty
    // string are all refused.
    for (char const* no : {"ogg", "", "wa", "wavx", ".wav", "mkv"})
        EXPECT_FALSE(MMX_Util::IsFormatSupported(UT_String(no))) << no;
}

TEST(SoundFormats, ImportFilterListsEveryFormatInTableOrder)
{
    UT_String extension;
    UT_String filter;
    ASSERT_TRUE(MMX_Util::MFCObtainDefaultExtensionAndFilterForImport(extension, filter));
    EXPECT_EQ(extension, UT_String("wav"));
    // The first entry joins every sound pattern, then each format has its own, and all files come
    // last; ";;" separates entries. Movie extensions such as mov are accepted by IsFormatSupported
    // but do not appear here.
    UT_String const expected = UT_LoadString("IDS_MMX_SUPPORTED_FORMATS", "MMX_Strings") +
                               UT_String(" (*.aif *.aifc *.aiff *.mp3 *.au *.wav *.wave *.m4a);;"
                                         "AIFF (*.aif *.aifc *.aiff);;MP3 - mpeg1 layer3 (*.mp3);;SUN uLaw (*.au);;"
                                         "Wave (*.wav *.wave);;m4a (*.m4a);;") +
                               UT_LoadString("IDS_MMX_ALL_FILES", "MMX_Strings") + UT_String(" (*)");
    EXPECT_EQ(filter, expected);
}

TEST(SoundFormats, MimeTypeIgnoresCase)
{
    std::string lower;
    std::string upper;
    ASSERT_TRUE(MMX_Util::GetMimeTypeFromName(UT_String("voice.mp3"), lower));
    EXPECT_FALSE(lower.empty());
    ASSERT_TRUE(MMX_Util::GetMimeTypeFromName(UT_String("VOICE.MP3"), upper));
    EXPECT_EQ(lower, upper);
    std::string none;
    EXPECT_FALSE(MMX_Util::GetMimeTypeFromName(UT_String("voice"), none));
    // A name that is only a dot and an extension counts as having no type.
    EXPECT_FALSE(MMX_Util::GetMimeTypeFromName(UT_String(".mp3"), none));
}

TEST(SoundFormats, MissingSoundsAreReportedOncePerRun)
{
    UT_RecordingMessageHandler handler;
    // Declared after the handler, so it is destroyed first and never outlives the object it points
    // to.
    UT_MsgHandlerSetter const setter(&handler);
    MMX_Util::ResetFileNotFoundReport();
    MMX_Util::InvalidFormatError(UT_String("one.wav"), QT_Exception::s_fileNotFound);
    // This second missing file must stay silent, while the codec error after it is still reported:
    // three calls give two messages.
    MMX_Util::InvalidFormatError(UT_String("two.wav"), QT_Exception::s_fileNotFound);
    MMX_Util::InvalidFormatError(UT_String("bad.wav"), QT_Exception::s_noCodec);
    ASSERT_EQ(handler.GetMessages().size(), 2u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_NE(handler.GetMessages()[0].text.find(u"one.wav"), UT_String::npos);
    EXPECT_TRUE(handler.GetMessages()[0].caption.empty());
    EXPECT_NE(handler.GetMessages()[1].text.find(u"bad.wav"), UT_String::npos);
    MMX_Util::ResetFileNotFoundReport();
}

TEST(SoundFormats, ResultTexts)
{
    EXPECT_TRUE(GetMMXErrorStr(MMXR_OK).empty());
    EXPECT_EQ(GetMMXErrorStr(MMXR_FAIL), UT_LoadString("IDS_MMXR_FAIL", "MMX_Strings"));
    EXPECT_EQ(GetMMXErrorStr(static_cast<MMX_RESULT>(7)), UT_LoadString("IDS_MMX_UNKNOW_ERROR", "MMX_Strings"));
    // Had the lookup merely handed back its key, the comparison above would still pass; this shows
    // that real text was found.
    EXPECT_NE(GetMMXErrorStr(static_cast<MMX_RESULT>(7)), UT_String("IDS_MMX_UNKNOW_ERROR"));
}

TEST(SoundFormats, DecodingIsAvailable)
{
    // No other test here calls Initialize; the lookups above are made without it.
    EXPECT_TRUE(MMX_Util::Initialize());
}

} // namespace
