// The sound level editor as a user meets it: a WAV made by sox is imported into a new sound column of the exposure
// sheet; the cell menu's "Edit Sound Element" opens the editor, where the clip's stop edge is dragged 5 frames left
// and the edit accepted. The sheet shows the shorter clip; undo gives the frames back, redo takes them again, and the
// edit is still there after saving and opening the project.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelView.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <cmath>

namespace sound_level_editor_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

// The number of frames the sheet shows sound in, from the top: the first row drawn as the empty row 25 is. The
// sheet is a window of its own, which a menu of the main window leaves behind that window: it comes to the front
// before its pixels are read from the screen.
int ClipFrames(JourneyApp& app, QTableView* grid, int column)
{
    app.Activate(grid);
    grid->scrollToTop();
    JourneyApp::Wait(200);
    QImage const shot = app.Shot(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    auto const cell = [&](int row) { return shot.copy(CellRect(grid, row, column).translated(offset)); };
    QImage const empty = cell(25);
    for (int row = 1; row < 25; ++row)
        if (cell(row) == empty)
            return row;
    return -1;
}

// In the editor: presses 3 pixels inside the first clip's right edge and drags it left by the frames, then OK.
void DragStopEdgeLeft(QWidget* dialog, int frames)
{
    // Wide enough to show the whole clip, as a user makes the window.
    dialog->resize(1500, dialog->height());
    JourneyApp::Wait(300);
    auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("levelScroller"));
    ASSERT_NE(scroller, nullptr) << "the editor has no level view";
    auto* level = dynamic_cast<SE_SoundLevelView*>(scroller->GetInstalledView());
    ASSERT_NE(level, nullptr);
    SE_View* clip = level->FindView(1);
    ASSERT_NE(clip, nullptr) << "the level view shows no clip";
    int const right = clip->GetViewPosition().x - level->GetImagePosition().x + clip->GetViewSize().width - 3;
    ASSERT_LT(right, scroller->width()) << "the clip's stop edge is out of sight";
    QPoint const from(right, clip->GetViewPosition().y + 40);
    int const distance = static_cast<int>(std::lround(frames * level->GetPixelPerFrame()));
    QTest::mousePress(scroller, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(scroller, from - QPoint(distance * step / 5, 0));
        JourneyApp::Wait(40);
    }
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, from - QPoint(distance, 0));
    JourneyApp::Wait(100);
    ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
}

} // namespace sound_level_editor_journey

TEST_F(Journey, AClipShortenedInTheSoundLevelEditorStaysShorterThroughUndoAndSaving)
{
    using namespace sound_level_editor_journey;
    PL_FileSpec const wav = app.HomeFile("tone.wav");
    // A second and a half of a tone: 18 frames at the new project's 12 frames a second.
    if (QProcess::execute(QStringLiteral("sox"),
                          {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(wav.GetUTF8Path()),
                           "synth", "1.5", "sine", "440"}) != 0)
        GTEST_SKIP() << "sox makes the sound";

    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);
    int const frames = ClipFrames(app, grid, column);
    ASSERT_GE(frames, 15) << "the sheet does not show the sound";

    app.AnswerDialog([](QWidget* dialog) { DragStopEdgeLeft(dialog, 5); });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";
    // The edge lands on a frame: five frames' pixels leave the clip 4 to 6 frames shorter.
    int edited = -1;
    EXPECT_TRUE(JourneyApp::Settle(
        [&] {
            edited = ClipFrames(app, grid, column);
            return edited >= frames - 6 && edited <= frames - 4;
        },
        5000))
        << frames << " frames became " << edited << " "
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("edited")), "the sheet does not show the shorter clip");

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ClipFrames(app, grid, column) == frames; }, 5000))
        << ClipFrames(app, grid, column) << " frames: undo did not give the frames back";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ClipFrames(app, grid, column) == edited; }, 5000))
        << ClipFrames(app, grid, column) << " frames: redo did not shorten the clip again";

    app.AnswerFileDialog(app.HomeFile("Shorter"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Shorter.qdpd").GetUTF8Path()});
    grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    EXPECT_TRUE(JourneyApp::Settle([&] { return ClipFrames(app, grid, column) == edited; }, 5000))
        << ClipFrames(app, grid, column) << " frames: the reopened project lost the edit";
}
