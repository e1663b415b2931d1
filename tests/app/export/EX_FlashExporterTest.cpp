// The SWF exporter: its format, its settings in the preferences and through its dialog, and whole exports read
// back with our own reader, including a file that cannot be written, warnings and cancelling.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/database/FaultyFileSystem.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/support/ModalScript.h"

#include "app/export/EX_FlashExporter.h"
#include "document/flash/FL_FlashExport.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The fallback of -1000 lies outside every value the tests expect, so a key that was never stored
// cannot pass for a stored one.
int FlashExporterTest_Stored(char const* key, int fallback = -1000)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Export"), UT_String(key), fallback);
}

// The value is passed on as given, which lets tests plant out-of-range numbers such as 250 for the
// exporter to deal with.
void FlashExporterTest_Store(char const* key, int value)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Export"), UT_String(key), value);
}

// A progress sink that cancels once it has been asked the given number of times.
class FlashExporterTest_Progress : public UT_Progress
{
public:
    // The default of -1 makes a sink that never cancels.
    explicit FlashExporterTest_Progress(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void SetRange(unsigned int, unsigned int, unsigned int) override {}
    void NextStep() override {}
    // Each question counts, and the answer turns to true once the count exceeds the limit. With a
    // limit of 1 the first call gives 1 > 1, false, and the second 2 > 1, true; with 0 the first
    // call already cancels. A negative limit stops the test early, so nothing is counted.
    bool Cancelled() const override { return m_cancelAfter >= 0 && ++m_asked > m_cancelAfter; }
    void SetPos(unsigned int) override {}
    void PeekAndPump() override {}
    void SetMsg(UT_String const& message) override { m_message = message; }

    // Only the latest message is kept, as each SetMsg overwrites the one before.
    UT_String m_message;

private:
    int m_cancelAfter;
    // Mutable because Cancelled is const yet has to count its calls.
    mutable int m_asked = 0;
};

// A project whose first scene shows a 24-bit bitmap level for 3 frames, in a scratch home.
class FlashExporterTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        PR_Preferences::ClearInstance();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        // Frames 1 and 2 show the same picture "a" and frame 3 shows "b", so there are three
        // frames but only two different images.
        scene->AddLevel(
            FlashExportTestSupport::MakeBitmapLevel("Sky", scene->GetNextLevelId(), {"a", "a", "b"}, false, 64, 48));
        // The iterator is set up once the level is in the scene; the tests then hand it to
        // PrepareExport.
        m_scenes.InitIterator(m_project.get(), true, -1, -1);
    }
    void TearDown() override
    {
        PR_Preferences::ClearInstance();
        OpenProject::TearDown();
    }

    // This only builds a path in the temporary folder; no file is created.
    PL_FileSpec File(char const* name) const { return PL_FileSpec(m_folder.filePath(name).toUtf8().constData()); }

    ScratchHome m_home;
    QTemporaryDir m_folder;
    AS_SceneExportIterator m_scenes;
};

} // namespace

TEST_F(FlashExporterTest, OffersOneSwfFormatThatThePlayerOpens)
{
    std::vector<EX_ExporterBase::FormatInfo> formats;
    EX_FlashExporter().GetFormatsInfo(formats);
    ASSERT_EQ(formats.size(), 1u);
    // This is the format number that the other tests pass to PrepareExport.
    EXPECT_EQ(formats[0].format, 0u);
    EXPECT_EQ(formats[0].name, UT_LoadString(UT_String("Flash Movie"), nullptr));
    // The comparison above would also hold if both names were empty, so that case is ruled out
    // separately.
    EXPECT_FALSE(formats[0].name.empty());
    EXPECT_EQ(formats[0].extension, UT_String("swf"));
    EXPECT_TRUE(formats[0].player);
}

TEST_F(FlashExporterTest, StoredSettingsAreClampedAndFlagsReadAsOnOrOff)
{
    struct Row
    {
        int storedQuality;
        int storedFlag;
        int quality;
        bool flag;
    };
    // A quality of -5 is raised to 0, 250 is lowered to 100 and 55 passes unchanged. The flags 7
    // and -1 both read as on, so any nonzero value tried here counts, not just 1.
    for (Row const row : {Row{-5, 0, 0, false}, Row{250, 7, 100, true}, Row{55, -1, 55, true}}) {
        FlashExporterTest_Store("FlashJpegQuality", row.storedQuality);
        for (char const* key : {"FlashClip", "FlashPalette", "FlashCompression"})
            FlashExporterTest_Store(key, row.storedFlag);
        EX_FlashExporter exporter;
        exporter.LoadSettings();
        EXPECT_EQ(exporter.GetJpegQuality(), row.quality) << row.storedQuality;
        EXPECT_EQ(exporter.GetExportClip(), row.flag);
        EXPECT_EQ(exporter.GetExportPalette(), row.flag);
        EXPECT_EQ(exporter.GetCompression(), row.flag);
        // What goes back is the clamped quality and 0 or 1.
        exporter.SaveSettings();
        EXPECT_EQ(FlashExporterTest_Stored("FlashJpegQuality"), row.quality);
        for (char const* key : {"FlashClip", "FlashPalette", "FlashCompression"})
            EXPECT_EQ(FlashExporterTest_Stored(key), row.flag ? 1 : 0) << key;
    }
}

TEST_F(FlashExporterTest, DefaultSettingsReplaceTheStoredOnesAndStoredSettingsAreLeftAsTheyAre)
{
    // Both values are ones that loading would change, 250 to 100 and 3 to true, so a write-back
    // would be noticed.
    FlashExporterTest_Store("FlashJpegQuality", 250);
    FlashExporterTest_Store("FlashClip", 3);
    EX_FlashExporter stored;
    ASSERT_TRUE(stored.PrepareExport(0, File("a.swf"), m_scenes, nullptr, EX_ExporterBase::kStoredSettings, nullptr));
    EXPECT_EQ(stored.GetJpegQuality(), 100);
    EXPECT_TRUE(stored.GetExportClip());
    // The exporter works with 100 and true, but kStoredSettings writes nothing back: the
    // preferences still hold 250 and 3.
    EXPECT_EQ(FlashExporterTest_Stored("FlashJpegQuality"), 250);
    EXPECT_EQ(FlashExporterTest_Stored("FlashClip"), 3);

    EX_FlashExporter defaults;
    ASSERT_TRUE(
        defaults.PrepareExport(0, File("a.swf"), m_scenes, nullptr, EX_ExporterBase::kDefaultSettings, nullptr));
    // The preferences still held 250 and 3 when this exporter was prepared, so 80 and false can
    // only be the defaults.
    EXPECT_EQ(defaults.GetJpegQuality(), 80);
    EXPECT_FALSE(defaults.GetExportClip());
    // Unlike kStoredSettings, kDefaultSettings also saves, so the user's earlier choices are
    // overwritten.
    EXPECT_EQ(FlashExporterTest_Stored("FlashJpegQuality"), 80);
    for (char const* key : {"FlashClip", "FlashPalette", "FlashCompression"})
        EXPECT_EQ(FlashExporterTest_Stored(key), 0) << key;
}

TEST_F(FlashExporterTest, TheUsersSettingsComeFromTheDialogAndCancellingItCancelsTheExport)
{
    FlashExporterTest_Store("FlashJpegQuality", 30);
    {
        // The script has to exist before PrepareExport, which does not return until the dialog is
        // closed. The enclosing block ends its life before the second script is made.
        ModalScript const script({[](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("m_leJpegQuality"));
            ASSERT_TRUE(field);
            // The dialog opens on the stored quality, not on the default of 80.
            EXPECT_EQ(field->text(), QStringLiteral("30"));
            dialog->findChild<QCheckBox*>(QStringLiteral("m_chCompress"))->click();
            // With the old text selected, typing replaces it; otherwise the digits would be added
            // to the 30 already there.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("65"));
            ModalScript::Click(dialog, QStringLiteral("OK"));
        }});
        EX_FlashExporter exporter;
        ASSERT_TRUE(
            exporter.PrepareExport(0, File("a.swf"), m_scenes, nullptr, EX_ExporterBase::kUserSettings, nullptr));
        EXPECT_EQ(exporter.GetJpegQuality(), 65);
        EXPECT_TRUE(exporter.GetCompression());
        EXPECT_EQ(FlashExporterTest_Stored("FlashJpegQuality"), 65);
        EXPECT_EQ(FlashExporterTest_Stored("FlashCompression"), 1);
    }
    ModalScript const cancel({[](QWidget* dialog) {
        // The slider is moved first so that Cancel has a change to discard.
        dialog->findChild<QSlider*>(QStringLiteral("m_slJpegQuality"))->setValue(10);
        ModalScript::Click(dialog, QStringLiteral("Cancel"));
    }});
    EX_FlashExporter exporter;
    EXPECT_FALSE(exporter.PrepareExport(0, File("a.swf"), m_scenes, nullptr, EX_ExporterBase::kUserSettings, nullptr));
    // The 65 accepted in the first dialog survives; neither the 10 set on the slider nor a default
    // has replaced it.
    EXPECT_EQ(FlashExporterTest_Stored("FlashJpegQuality"), 65);
}

// The whole export: both passes, the file read back, and the report of its sizes naming every frame.
TEST_F(FlashExporterTest, AnExportWritesTheMovieAndReportsTheSizesOfItsFrames)
{
    EX_FlashExporter exporter;
    PL_FileSpec const file = File("sky.swf");
    // PrepareExport fixes the file, scenes and settings that DoExport then works with, so it has
    // to succeed first.
    ASSERT_TRUE(exporter.PrepareExport(0, file, m_scenes, nullptr, EX_ExporterBase::kDefaultSettings, nullptr));
    FlashExporterTest_Progress progress;
    UT_String report;
    ASSERT_TRUE(exporter.DoExport(&progress, &report));
    // The last message shown must contain the number 3, matching the three frames of the scene.
    EXPECT_NE(progress.m_message.utf8().find('3'), std::string::npos) << progress.m_message.utf8();

    flaMovie movie;
    ASSERT_TRUE(movie.ReadMovieFromFile(file, nullptr));
    EXPECT_EQ(movie.GetFrameCount(), 3);
    // The two frames showing "a" share one image, so three frames need only two JPEGs.
    EXPECT_EQ(movie.GetJPEGs().size(), 2u);
    std::string const text = report.utf8();
    // The tab ends the frame number, so "Frame 1" cannot be matched by a longer number such as 10.
    for (char const* expected : {"sky.swf", "Frame 1\t", "Frame 2\t", "Frame 3\t", "Sky\t"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_NE(text.find(UT_LoadString("IDS_QDS_FLASH_REPORT_HEADER\0Localizable").utf8()), std::string::npos);
}

// A compressed movie's sizes are not those the reporter counted: no report. Without a report string, none either.
TEST_F(FlashExporterTest, ACompressedMovieGetsNoReport)
{
    // The flag goes in through the preferences and is picked up by kStoredSettings below;
    // kDefaultSettings would reset it to 0.
    FlashExporterTest_Store("FlashCompression", 1);
    EX_FlashExporter exporter;
    PL_FileSpec const file = File("packed.swf");
    ASSERT_TRUE(exporter.PrepareExport(0, file, m_scenes, nullptr, EX_ExporterBase::kStoredSettings, nullptr));
    UT_String report;
    // No progress sink is passed: DoExport has to work without one.
    ASSERT_TRUE(exporter.DoExport(nullptr, &report));
    EXPECT_TRUE(report.empty()) << report.utf8();
    flaMovie movie;
    // Reading the file back shows that compression cost only the report, not the movie.
    ASSERT_TRUE(movie.ReadMovieFromFile(file, nullptr));
    EXPECT_EQ(movie.GetFrameCount(), 3);
}

TEST_F(FlashExporterTest, AFileThatCannotBeWrittenThrowsItsNameAndReasonAndTheOldFileStays)
{
    PL_FileSpec const file = File("show.swf");
    QFile old(m_folder.filePath("show.swf"));
    // An existing file is needed to show that a failed export leaves it alone.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    EX_FlashExporter exporter;
    ASSERT_TRUE(exporter.PrepareExport(0, file, m_scenes, nullptr, EX_ExporterBase::kDefaultSettings, nullptr));
    FaultyFileSystem fileSystem;
    // The first write fails as if the disk were full. The fault is set up after PrepareExport, so
    // it is DoExport that meets it.
    fileSystem.FailCall(FaultyFileSystem::kWrite, 1, ENOSPC);
    FileSystemGuard guard(&fileSystem);
    UT_String report;
    try {
        exporter.DoExport(nullptr, &report);
        // Reached only if DoExport returns, whatever its result: a write error has to arrive as an
        // exception, not as false, which is the answer for cancelling.
        ADD_FAILURE() << "a failed write answered success";
    } catch (std::runtime_error const& error) {
        std::string const what = error.what();
        EXPECT_NE(what.find("show.swf"), std::string::npos) << what;
        EXPECT_NE(what.find(std::strerror(ENOSPC)), std::string::npos) << what;
    }
    EXPECT_TRUE(report.empty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Hidden files are listed too, so a leftover partial or temporary file would show up beside
    // show.swf.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.swf"});
}

TEST_F(FlashExporterTest, WarningsAreShownInOneMessageAndThenThereIsNoReport)
{
    // The engine is built by hand and given its warnings directly, so FinishExport can be tested
    // without a scene that provokes them.
    FL_FlashExport engine(false, 24, 320, 240, false, false, 80, false, nullptr, nullptr, nullptr);
    engine.BeginExport(0);
    engine.AddWarning(UT_String("first"));
    engine.AddWarning(UT_String("second"));
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    UT_String report;
    EX_FlashExporter::FinishExport(engine, File("warned.swf"), &report);
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kWarning);
    // Each warning ends with a newline, the last one included, and both arrive in a single
    // message.
    EXPECT_EQ(handler.GetMessages()[0].text, UT_String("first\nsecond\n"));
    EXPECT_TRUE(report.empty());
    // Warnings withhold the report but not the movie, which is still written.
    EXPECT_TRUE(QFile::exists(m_folder.filePath("warned.swf")));
}

TEST_F(FlashExporterTest, CancellingDuringEitherPassWritesNoFile)
{
    // The sink agrees to that many questions before it cancels, so the export is stopped at its
    // first, second and fourth question.
    for (int cancelAfter : {0, 1, 3}) {
        EX_FlashExporter exporter;
        PL_FileSpec const file = File("cancelled.swf");
        ASSERT_TRUE(exporter.PrepareExport(0, file, m_scenes, nullptr, EX_ExporterBase::kDefaultSettings, nullptr));
        FlashExporterTest_Progress progress(cancelAfter);
        UT_String report;
        // Cancelling is answered with false and throws nothing.
        EXPECT_FALSE(exporter.DoExport(&progress, &report)) << cancelAfter;
        // The rounds share one file name, so a file left by an earlier round would also be caught
        // here.
        EXPECT_FALSE(QFile::exists(m_folder.filePath("cancelled.swf"))) << cancelAfter;
        EXPECT_TRUE(report.empty());
    }
}
