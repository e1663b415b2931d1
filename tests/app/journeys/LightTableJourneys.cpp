// The light table as a user meets it: a drawing of frame 1 sent from the exposure sheet's cell menu to the light
// table shows as a thumbnail in the strip under the sheet and, washed out, under the drawing of frame 2 in the
// drawing view, until its box in the strip is cleared. The project saved and opened again keeps its drawings; the
// table starts empty and takes the drawing again.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace light_table_journey {

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.35, 0.4), JourneyApp::At(canvas, 0.65, 0.6));
}

QListWidget* Strip()
{
    return qobject_cast<QListWidget*>(JourneyApp::Find(QStringLiteral("SLTListBox")));
}

// Shows the strip through the sheet's button when it is hidden.
bool ShowStrip(JourneyApp& app)
{
    QListWidget* strip = Strip();
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    if (!strip || !sheet)
        return false;
    if (strip->isVisible())
        return true;
    QString const text = QStringLiteral("Show Light Table");
    auto const button = [&]() -> QToolButton* {
        for (QToolButton* shown : sheet->findChildren<QToolButton*>())
            if (shown->defaultAction() && shown->defaultAction()->text() == text && shown->isVisible())
                return shown;
        return nullptr;
    };
    // A narrow sheet has no room for the button: the user widens the window.
    if (!button()) {
        sheet->window()->resize(std::max(sheet->window()->width(), 1200), sheet->window()->height());
        JourneyApp::Settle([&] { return button() != nullptr; }, 5000);
    }
    QToolButton* toggle = button();
    if (!toggle)
        return false;
    app.Click(toggle, toggle->rect().center());
    return JourneyApp::Settle([&] { return strip->isVisible(); }, 5000);
}

// The part of the shot around the stroke.
QImage AroundStroke(QImage const& shot, QWidget const* canvas)
{
    return shot.copy(JourneyApp::Around(Stroke(canvas), 6));
}

// Points of the first item's thumbnail that show ink.
int ThumbnailInk(JourneyApp& app, QListWidget* strip)
{
    QRect const item = strip->visualItemRect(strip->item(0));
    QRect const thumbnail(item.topLeft() + QPoint(2, 27), QSize(66, 61));
    return JourneyApp::Count(app.Shot(strip->viewport()), thumbnail,
                             [](QColor const& pixel) { return JourneyApp::IsInk(pixel); });
}

} // namespace light_table_journey

TEST_F(Journey, ADrawingSentToTheLightTableShowsInTheStripAndUnderTheNextDrawing)
{
    using namespace light_table_journey;
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr) << "the program made no exposure sheet";
    const int column = 0;
    exposure_sheet_support::TypeName(app, grid, 0, column, QStringLiteral("A"));
    exposure_sheet_support::TypeName(app, grid, 1, column, QStringLiteral("B"));

    QWidget* canvas = app.Canvas();
    exposure_sheet_support::ClickCell(app, grid, 1, column);
    JourneyApp::Wait(300);
    QImage const bare = AroundStroke(app.Shot(canvas), canvas);

    exposure_sheet_support::ClickCell(app, grid, 0, column);
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return JourneyApp::InkAround(shot, Stroke(canvas), 6) > 40;
    })) << "the stroke does not show";

    ASSERT_TRUE(ShowStrip(app)) << "the light table strip cannot be shown";
    QListWidget* strip = Strip();
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Send to Light Table")))
        << "the cell menu offers no Send to Light Table";
    ASSERT_TRUE(JourneyApp::Settle([&] { return strip->count() == 1; }, 5000)) << "the strip shows no drawing";
    EXPECT_GT(ThumbnailInk(app, strip), 10)
        << (JourneyApp::Keep(app.Shot(strip), QStringLiteral("strip")), "the thumbnail does not show the stroke");

    exposure_sheet_support::ClickCell(app, grid, 1, column);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return AroundStroke(shot, canvas) != bare; }))
        << "the pinned drawing does not show under frame 2";
    QRect const item = strip->visualItemRect(strip->item(0));
    app.Click(strip->viewport(), item.topLeft() + QPoint(17, 12));
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return AroundStroke(shot, canvas) == bare; }))
        << "the hidden drawing still shows";

    app.AnswerFileDialog(app.HomeFile("Pinned"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Pinned.qdpd").GetUTF8Path()});
    QTableView* reopened = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(ShowStrip(app));
    QListWidget* again = Strip();
    EXPECT_EQ(again->count(), 0) << "the light table starts empty";
    QWidget* view = app.Canvas();
    exposure_sheet_support::ClickCell(app, reopened, 0, column);
    EXPECT_TRUE(app.ShowsSoon(view, [&](QImage const& shot) {
        return JourneyApp::InkAround(shot, Stroke(view), 6) > 40;
    })) << "frame 1 lost its drawing";
    ASSERT_TRUE(
        exposure_sheet_support::ChooseFromCellMenu(app, reopened, 0, column, QStringLiteral("Send to Light Table")));
    EXPECT_TRUE(JourneyApp::Settle([&] { return again->count() == 1; }, 5000));
    EXPECT_GT(ThumbnailInk(app, again), 10);
}

namespace onion_skin_journey {

// The pixels of the picture that the default pen's dark ink makes, and those of a washed-out stroke (light grey,
// neither ink nor background white).
int Ink(QImage const& shot)
{
    return JourneyApp::Count(shot, shot.rect(), JourneyApp::IsInk);
}

} // namespace onion_skin_journey

// With one previous drawing shown as onion skin, the camera view draws the current drawing in its own dark ink and
// only the drawing before it washed out: the current stroke stays as dark as without onion skin.
TEST_F(Journey, TheCameraViewDrawsTheCurrentDrawingInItsOwnInkUnderOnionSkin)
{
    using namespace onion_skin_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.3), JourneyApp::At(canvas, 0.45, 0.7)));
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.55, 0.3), JourneyApp::At(canvas, 0.7, 0.7)));
    if (app.Canvas(JourneyApp::kCamera) == nullptr)
        app.ChooseMenu({"Window", "Show Camera View"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }));
    QWidget* camera = app.Canvas(JourneyApp::kCamera);
    QImage plain;
    ASSERT_TRUE(app.ShowsSoon(
        camera, [](QImage const& shot) { return Ink(shot) > 40; }, &plain))
        << "the camera view shows no stroke";
    int const inkAlone = Ink(plain);

    app.ChooseMenu(app.MenuPathOf("onionPrevOne"));
    QImage onion;
    EXPECT_TRUE(app.StillShows(
        camera, [&](QImage const& shot) { return Ink(shot) >= inkAlone * 3 / 4; }, &onion))
        << "with onion skin the camera view shows " << Ink(onion) << " ink pixels, without " << inkAlone;
    JourneyApp::Keep(plain, "plain");
    JourneyApp::Keep(onion, "onion");
}
