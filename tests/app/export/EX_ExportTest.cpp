// File > Export as a whole: the dialog answered as a user does, then the message of an export of nothing, the
// question before replacing a file (declined: the file stays), and an export that writes the movie and asks for it
// to be played.
#include "document/scene/SceneTestSupport.h"
#include "foundation/support/ScratchHome.h"

#include "app/export/EX_Export.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Both tests drive DoUserExport through RunExport against a real project and a temporary folder.
// SetUp stores the folder and format before the dialog opens, so accepting it untouched is enough
// to choose the target. AddFrames gives the scene something to export, and m_messages records what
// the command says and supplies the answers queued for its questions.
class ExportCommandTest : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base comes first because m_project is used on the next line.
        OpenProject::SetUp();
        m_project->SettingsChanged(12, 160, 120);
        PR_Preferences* preferences = PR_Preferences::GetInstance();
        preferences->StoreUserPathPref(UT_String("Export"), UT_String("UserPath"),
                                       PL_FileSpec(m_folder.path().toUtf8().constData()));
        preferences->StoreUserPref(UT_String("Export"), UT_String("Format"), UT_String("QuickTime Movie"));
    }
    void TearDown() override
    {
        // The preferences are one shared instance, cleared here while m_home and m_folder still
        // exist; members are destroyed only after TearDown.
        PR_Preferences::ClearInstance();
        OpenProject::TearDown();
    }

    void AddFrames(int count)
    {
        CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
        auto* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), scene.GetNextLevelId());
        // The level joins the scene and gets its cells before the composition order is refreshed
        // below, so that the refresh takes in the finished level.
        scene.AddLevel(level);
        level->SetCellDrawingId(level->CreateDrawing(UT_String("1")), 0, unsigned(count));
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
    }

    // Runs the command; its dialog is accepted as it opens, on the stored choices.
    bool RunExport()
    {
        // DoUserExport blocks while its dialog is open, so the click is queued beforehand and runs
        // from the dialog's own event loop.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->OKButton()->click();
        });
        UT_MsgHandlerSetter const handler(&m_messages);
        return EX_Export::DoUserExport(m_project.get(), nullptr, m_file, m_launch, m_report, nullptr);
    }

    // SetUp stores only a folder and a format, so the name "output" has to come from the code
    // under test.
    QString Movie() const { return m_folder.filePath(QStringLiteral("output.mov")); }

    ScratchHome m_home;
    QTemporaryDir m_folder;
    UT_RecordingMessageHandler m_messages;
    // The outputs start with wrong values, so a test can tell that the command reset them even
    // when it exports nothing.
    PL_FileSpec m_file{"/stale"};
    bool m_launch = true;
    UT_String m_report{"stale"};
};

} // namespace

TEST_F(ExportCommandTest, NothingToExportIsSaidAndNothingWritten)
{
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    // The bound is inclusive, and ids without a level are skipped.
    for (DopeSheetLevelId id = 0; id <= scene.GetLastLevelId(); ++id)
        if (scene.IsLevelIdExist(id))
            scene.DeleteLevel(id, false);
    scene.GetSPCompositionOrder()->UpdateVisibleLevels();
    scene.GetSPCompositionOrder()->InvalidateFrameRange();
    EXPECT_FALSE(RunExport());
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kInformation);
    // Seeing the bare key here would mean that its text was not looked up.
    EXPECT_NE(m_messages.GetMessages()[0].text, UT_String("IDS_MMX_NOTHING_TO_EXPORT"));
    EXPECT_FALSE(m_file.IsValid());
    EXPECT_FALSE(m_launch);
    EXPECT_TRUE(m_report.empty());
    EXPECT_FALSE(QFile::exists(Movie()));
}

TEST_F(ExportCommandTest, AFileIsReplacedOnlyWhenTheUserSaysSo)
{
    AddFrames(3);
    {
        QFile old(Movie());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The answer is queued before the run because the question is asked inside it.
    m_messages.QueueAnswer(0); // No
    EXPECT_FALSE(RunExport());
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].button1, UT_String("Yes"));
    EXPECT_NE(m_messages.GetMessages()[0].text.utf8().find("output.mov"), std::string::npos);
    QFile kept(Movie());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();

    m_messages.QueueAnswer(1); // Yes
    EXPECT_TRUE(RunExport());
    EXPECT_EQ(m_file, PL_FileSpec(Movie().toUtf8().constData()));
    EXPECT_TRUE(m_launch);
    // The old content was three bytes long, so a larger file shows that it was replaced.
    EXPECT_GT(QFile(Movie()).size(), 3);
}
