// The sound level editor as a user meets it: a WAV made by sox is imported into a new sound column of the exposure
// sheet; the cell menu's "Edit Sound Element" opens the editor, where the clip's stop edge is dragged 5 frames left
// and the edit accepted. The sheet shows the shorter clip; undo gives the frames back, redo takes them again, and the
// edit is still there after saving and opening the project. Typing a count into Loops makes the clip that many
// passes long, in the editor's fields and level view, and in the sheet and the timeline once accepted.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "SoundLevelEditorSupport.h"

#include "app/shell/QDSDocument.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/scene/CAnimationSetObj.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <vector>

namespace sound_level_editor_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

// The number of frames the sheet shows sound in, from the top: the first row whose cell shows no text. The sheet is
// a window of its own, which a menu of the main window leaves behind that window: it comes to the front before its
// pixels are read from the screen.
int ClipFrames(JourneyApp& app, QTableView* grid, int column)
{
    app.Activate(grid);
    grid->scrollToTop();
    JourneyApp::Wait(200);
    QImage const shot = app.Shot(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    for (int row = 1; row < 25; ++row) {
        QRect const cell = CellRect(grid, row, column).translated(offset).adjusted(6, 1, -1, -1);
        if (JourneyApp::Count(shot, cell, [](QColor const& c) { return c.lightness() < 100; }) == 0)
            return row;
    }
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

// A sine tone of that many seconds, made by sox, imported into a new sound column of the sheet of a new project;
// the column, or -1 (with `skip` set when sox is missing).
int StartWithTone(JourneyApp& app, char const* seconds, QTableView*& grid, bool& skip)
{
    PL_FileSpec const wav = app.HomeFile("tone.wav");
    skip = QProcess::execute(QStringLiteral("sox"),
                             {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(wav.GetUTF8Path()),
                              "synth", QString::fromLatin1(seconds), "sine", "440"}) != 0;
    if (skip)
        return -1;
    app.Start();
    grid = exposure_sheet_support::ShowSheet(app);
    return grid ? exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav) : -1;
}

} // namespace sound_level_editor_journey

TEST_F(Journey, AClipShortenedInTheSoundLevelEditorStaysShorterThroughUndoAndSaving)
{
    using namespace sound_level_editor_journey;
    // A second and a half of a tone: 18 frames at the new project's 12 frames a second.
    QTableView* grid = nullptr;
    bool skip = false;
    int const column = StartWithTone(app, "1.5", grid, skip);
    if (skip)
        GTEST_SKIP() << "sox makes the sound";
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

namespace sound_level_editor_journey {

// The dark pixels of the level view's picture in each of `parts` equal spans of the clip, its tabs left out.
std::vector<int> InkPerLoop(JourneyApp& app, SE_ScrollerQt* scroller, SE_SoundLevelView* level, int parts)
{
    QImage const shot = app.Shot(scroller);
    SE_View* clip = level->FindView(1);
    int const left = clip->GetViewPosition().x - level->GetImagePosition().x;
    int const width = clip->GetViewSize().width;
    int const top = clip->GetViewPosition().y - level->GetImagePosition().y;
    std::vector<int> ink;
    for (int part = 0; part < parts; ++part) {
        // The middle of each span: the frame tabs sit at the clip's ends.
        QRect const span(left + width * part / parts + width / (4 * parts), top + clip->GetViewSize().height / 4,
                         width / (2 * parts), clip->GetViewSize().height / 2);
        ink.push_back(JourneyApp::Count(shot, span, [](QColor const& c) { return c.lightness() < 100; }));
    }
    return ink;
}

// The frames the timeline's bar of the sound layer covers from the first: the cells drawn as the bar's fifth is.
int SoundBarFrames(TL_TimelinePanel& panel)
{
    TL_WebQuenLayerList& list = panel.GetLayerList();
    int row = 0;
    while (row < list.GetNumberOfLayers() && !dynamic_cast<TL_SoundLayer*>(list.GetLayer(row)))
        ++row;
    if (row == list.GetNumberOfLayers())
        return -1;
    TL_TracksView& tracks = panel.GetTimeline().GetTracksView();
    TL_TracksControl& control = tracks.GetTracksControl();
    QImage const shot = JourneyApp::Rendered(static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow()));
    auto const at = [&](int frame) {
        int const x = frame * control.GetCellWidth() + control.GetCellWidth() / 2;
        int const y = row * TL_Layer::GetLayerHeight() + TL_Layer::GetLayerHeight() / 2;
        UT_Rect const area = control.GetBaseVisibleRectangle(UT_Rect(x, y, x + 1, y + 1));
        return QColor(shot.pixel(area.Left(), area.Top()));
    };
    QColor const fill = at(4);
    int frames = 4;
    while (frames < 200 && JourneyApp::IsNear(at(frames), fill, 8))
        ++frames;
    return frames;
}

struct LoopsCase
{
    QString typed;
    int passes;
};

// In the editor: the clip clicked, then each count typed into Loops; the field must keep what was typed, the stop
// frame follow the passes, and the level view draw the waveform over every pass. Then OK.
void TypeLoops(JourneyApp& app, QWidget* dialog, std::vector<LoopsCase> const& cases, int once, int& stopShown)
{
    dialog->resize(1500, dialog->height());
    JourneyApp::Wait(300);
    auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("levelScroller"));
    auto* loops = dialog->findChild<QLineEdit*>(QStringLiteral("loopCountEdit"));
    auto* stop = dialog->findChild<QLineEdit*>(QStringLiteral("stopFrameEdit"));
    auto* start = dialog->findChild<QLineEdit*>(QStringLiteral("startFrameEdit"));
    ASSERT_TRUE(scroller && loops && stop && start) << "the editor lacks its level view or fields";
    SE_SoundLevelView* level = sound_level_editor_support::SelectFirstClip(dialog);
    ASSERT_NE(level, nullptr);
    int const first = start->text().toInt();
    for (LoopsCase const& c : cases) {
        loops->setFocus();
        loops->selectAll();
        QTest::keyClicks(loops, c.typed);
        QTest::keyClick(loops, Qt::Key_Return);
        JourneyApp::Wait(100);
        EXPECT_EQ(loops->text(), c.typed) << "Loops does not keep what was typed";
        EXPECT_EQ(stop->text().toInt(), first + c.passes * once) << "after typing " << c.typed.toStdString();
        std::vector<int> const ink = InkPerLoop(app, scroller, level, c.passes);
        for (int pass = 1; pass < c.passes; ++pass)
            EXPECT_GT(ink[std::size_t(pass)], ink[0] / 2)
                << "pass " << pass + 1 << " of " << c.typed.toStdString() << " shows no waveform"
                << (JourneyApp::Keep(app.Shot(scroller), QStringLiteral("loops")), "");
    }
    stopShown = stop->text().toInt();
    ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
}

} // namespace sound_level_editor_journey

// The Loops field of the sound level editor sets how long the clip plays, both ways, and the sheet and the timeline
// show the clip as long as the editor did once it is accepted.
TEST_F(Journey, TheClipPlaysAsManyPassesAsLoopsSaysInTheEditorTheSheetAndTheTimeline)
{
    using namespace sound_level_editor_journey;
    QTableView* grid = nullptr;
    bool skip = false;
    int const column = StartWithTone(app, "1", grid, skip);
    if (skip)
        GTEST_SKIP() << "sox makes the sound";
    ASSERT_GE(column, 0);
    ASSERT_GE(ClipFrames(app, grid, column), 10) << "the sheet does not show the sound";

    // One pass of the second-long sound lasts as many frames as the project plays in a second.
    int const once = app.Application().GetWorkingDoc()->GetAnimationSet()->GetFrameRate();
    int stopShown = 0;
    app.AnswerDialog([&](QWidget* dialog) {
        TypeLoops(app, dialog, {{"2", 2}, {"1", 1}, {"3", 3}, {"0", 1}, {"2", 2}}, once, stopShown);
    });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";
    // Counted from 1, the stop frame is the first frame after the clip.
    EXPECT_EQ(stopShown - 1, 2 * once);
    EXPECT_TRUE(JourneyApp::Settle([&] { return ClipFrames(app, grid, column) == 2 * once; }, 5000))
        << ClipFrames(app, grid, column) << " frames in the sheet, not " << 2 * once
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("sheet")), "");
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    int bar = -1;
    EXPECT_TRUE(JourneyApp::Settle([&] {
        bar = SoundBarFrames(*panel);
        return bar == 2 * once;
    })) << "the timeline shows the sound over "
        << bar << " frames, not " << 2 * once
        << (JourneyApp::Keep(JourneyApp::Rendered(panel), QStringLiteral("timeline")), "");
}
