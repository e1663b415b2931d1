// The sound level editor's clip ruler as a user meets it: the pointer dragged along it leaves every label of the
// ruler whole, as a full repaint draws it.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SingleWaveView.h"

#include <QProcess>
#include <QTableView>
#include <QTest>

namespace clip_ruler_journey {

// Where the clip ruler shows a time, in the scroller's widget.
QPoint RulerPoint(SE_Ruler& ruler, float seconds)
{
    // The point starts in the ruler's own view coordinates, halfway down its height, and
    // View2CWndPoint rewrites it in place into the widget's, which the mouse events need.
    UT_Point point(ruler.GetValuePosition(seconds), ruler.GetViewSize().height / 2);
    ruler.View2CWndPoint(point);
    return QPoint(point.x, point.y);
}

// The ruler's band in the scroller's widget, its labels' row.
QRect RulerBand(SE_Ruler& ruler, QWidget const* scroller)
{
    // Only the converted top is used: the band starts at x 0 and takes the scroller's width, so it
    // covers the full width of the widget at the ruler's height.
    UT_Point corner(0, 0);
    ruler.View2CWndPoint(corner);
    return QRect(0, corner.y, scroller->width(), ruler.GetViewSize().height);
}

// Pixels of the band where the screen differs from the widget painted anew.
int DifferingPixels(QImage const& shown, QImage const& repainted, QRect const& band)
{
    int differing = 0;
    // Clipping to both pictures keeps every pixel read in range. Pictures with no area in common
    // give 0.
    QRect const area = band.intersected(shown.rect()).intersected(repainted.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shown.pixel(x, y) != repainted.pixel(x, y))
                ++differing;
    return differing;
}

} // namespace clip_ruler_journey

TEST_F(Journey, DraggingThePointerAlongTheClipRulerLeavesItsLabelsWhole)
{
    using namespace clip_ruler_journey;
    // Two seconds of tone leave room for the drag, which ends 0.8 s after a pointer set near 0.2
    // s.
    PL_FileSpec const wav = app.HomeFile("tone.wav");
    if (QProcess::execute(QStringLiteral("sox"),
                          {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(wav.GetUTF8Path()),
                           "synth", "2", "sine", "440"}) != 0)
        GTEST_SKIP() << "sox makes the sound";
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const column = exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav);
    ASSERT_GE(column, 0);

    // Set from inside the dialog's answer, so the last check can tell an editor that never opened
    // from one that failed a step.
    bool answered = false;
    app.AnswerDialog([&](QWidget* dialog) {
        answered = true;
        auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("bufferScroller"));
        auto* wave = scroller ? dynamic_cast<SE_SingleWaveView*>(scroller->GetInstalledView()) : nullptr;
        SE_Ruler* ruler = wave ? wave->GetRuler() : nullptr;
        // ADD_FAILURE does not leave the lambda, so the dialog can still be cancelled before
        // returning.
        if (!ruler) {
            ADD_FAILURE() << "the editor shows no clip ruler";
            JourneyApp::PressButton(dialog, QStringLiteral("Cancel"));
            return;
        }
        // A click puts the pointer on the ruler; a press on it drags it along.
        QTest::mouseClick(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, 0.2f));
        EXPECT_TRUE(JourneyApp::Settle([&] { return wave->GetPlaybackPointer() > 0.1f; })) << "no pointer";
        // Read back from the view rather than taken as 0.2, so that the press lands on the pointer
        // itself.
        float const from = wave->GetPlaybackPointer();
        QTest::mousePress(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, from));
        // From 0.2 s the moves go to 0.25, 0.30 and so on to about 0.95, and the release comes at
        // 1.0.
        for (float t = from + 0.05f; t < from + 0.8f; t += 0.05f) {
            QTest::mouseMove(scroller, RulerPoint(*ruler, t));
            // The slack of 0.02 s is smaller than the 0.05 s step, so the previous position does
            // not satisfy the wait. A move that lags does not end the drag; the check after the
            // release judges the whole.
            JourneyApp::Settle([&] { return wave->GetPlaybackPointer() >= t - 0.02f; }, 2000);
        }
        QTest::mouseRelease(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, from + 0.8f));
        EXPECT_GT(wave->GetPlaybackPointer(), from + 0.3f) << "the pointer did not follow the drag";
        QRect const band = RulerBand(*ruler, scroller);
        QImage shown;
        QImage repainted;
        // Both pictures are taken anew on each try, so a repaint still pending can arrive. The
        // last pair stays in the outer variables for the message and the kept pictures.
        EXPECT_TRUE(JourneyApp::Settle(
            [&] {
                shown = app.Shot(scroller);
                repainted = JourneyApp::Rendered(scroller);
                return DifferingPixels(shown, repainted, band) == 0;
            },
            3000))
            << DifferingPixels(shown, repainted, band)
            << " pixels of the ruler differ from a full repaint after the drag";
        JourneyApp::Keep(shown.copy(band), QStringLiteral("shown"));
        JourneyApp::Keep(repainted.copy(band), QStringLiteral("repainted"));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    // The answer is registered before this command opens the editor.
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Edit Sound Element")))
        << "no Edit Sound Element item";
    // The answer holds references to locals of this test, so it must have run before they go out
    // of scope.
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(answered) << "the sound level editor did not open";
}
