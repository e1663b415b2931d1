// The eraser across what a user draws with the pens as shipped: lines of the Line tool and a filled rectangle, each
// cut as wide as the eraser's trail showed while it was dragged, after the release, after saving and opening again,
// at the view's first zoom and nearer.
#include "JourneyApp.h"
#include "SavedDrawingsSupport.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The Pen tab, saving and opening, as the undo journeys drive them.
namespace undo_redo_journeys {
void Reopen(JourneyApp& app, std::string const& project);
void SetPen(JourneyApp& app, int minimum, int maximum);
void PickPen(JourneyApp& app, int row);
} // namespace undo_redo_journeys

namespace eraser_pen_width_journeys {

using undo_redo_journeys::PickPen;
using undo_redo_journeys::SetPen;

// Something drawn across the eraser's way: a line at a height of the view, or the inside of the rectangle there.
struct Drawn
{
    char const* what;
    double height;
    // How far above and below the height its ink is looked for.
    int band;
};

struct Eraser
{
    int minimum;
    int maximum;
    // Where it goes down the view, as a fraction of its width.
    double x;
};

// The pens of the lines: the default pen and the fifth of the Pen tab's list as a new project has them, and the
// pen of 2 to 20 typed in.
struct LinePen
{
    Drawn drawn;
    std::function<void(JourneyApp&)> choose;
};

Drawn const kRectangleInside{"the filled rectangle's inside", 0.76, 2};
Eraser const kErasers[] = {{1, 1, 0.3}, {4, 8, 0.5}, {10, 10, 0.7}};
constexpr int kReach = 20;

std::vector<LinePen> LinePens()
{
    return {{{"a line of the default pen", 0.2, 12}, [](JourneyApp& app) { PickPen(app, 0); }},
            {{"a line of the fifth pen", 0.35, 12}, [](JourneyApp& app) { PickPen(app, 4); }},
            {{"a line of the pen 2 to 20", 0.5, 12}, [](JourneyApp& app) { SetPen(app, 2, 20); }}};
}

std::vector<Drawn> Everything()
{
    std::vector<Drawn> drawn;
    for (LinePen const& line : LinePens())
        drawn.push_back(line.drawn);
    drawn.push_back(kRectangleInside);
    return drawn;
}

// The columns within reach of the eraser's way that hold no ink in the band of what was drawn there.
int GapColumns(QImage const& shot, Drawn const& drawn, Eraser const& eraser)
{
    int const x = static_cast<int>(eraser.x * shot.width());
    int const y = static_cast<int>(drawn.height * shot.height());
    int gaps = 0;
    for (int column = x - kReach; column <= x + kReach; ++column) {
        QRect const band(column, y - drawn.band, 1, 2 * drawn.band + 1);
        if (JourneyApp::Count(shot, band, JourneyApp::IsInkSelectedOrNot) == 0)
            ++gaps;
    }
    return gaps;
}

// Whether what was drawn still shows ink on both sides of the eraser's way.
bool InkOnBothSides(QImage const& shot, Drawn const& drawn, Eraser const& eraser)
{
    int const x = static_cast<int>(eraser.x * shot.width());
    int const y = static_cast<int>(drawn.height * shot.height());
    for (int side : {-1, 1}) {
        QRect const band(x + side * (kReach + 4), y - drawn.band, 1, 2 * drawn.band + 1);
        if (JourneyApp::Count(shot, band, JourneyApp::IsInkSelectedOrNot) == 0)
            return false;
    }
    return true;
}

using Trails = std::map<std::pair<std::string, double>, int>;

// Each thing cut by each eraser at least as wide as the eraser's trail cut it while it was dragged, and whole on
// both sides.
auto CutAsWideAsTheTrails(Trails const& trails, std::string* report)
{
    return [&trails, report](QImage const& shot) {
        bool all = true;
        report->clear();
        for (Drawn const& drawn : Everything()) {
            for (Eraser const& eraser : kErasers) {
                int const trail = trails.at({drawn.what, eraser.x});
                int const gap = GapColumns(shot, drawn, eraser);
                bool const cut = gap >= trail && InkOnBothSides(shot, drawn, eraser);
                if (!cut) {
                    *report += std::string(drawn.what) + " at the eraser " + std::to_string(eraser.minimum) + "/" +
                               std::to_string(eraser.maximum) + ": " + std::to_string(gap) + " columns, the trail " +
                               std::to_string(trail) + "; ";
                }
                all = all && cut;
            }
        }
        return all;
    };
}

void ZoomInAndHideTheGrid(JourneyApp& app, int zooms)
{
    QWidget* zoomIn = app.ViewToolButton("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    for (int zoom = 0; zoom < zooms; ++zoom)
        app.Click(zoomIn, zoomIn->rect().center());
    // The grid's lines are darker than the paper and would count as ink.
    QStringList const grid = app.MenuPathOf("showHideGrid");
    ASSERT_FALSE(grid.isEmpty()) << "no menu shows or hides the grid";
    if (grid.last().startsWith(QStringLiteral("Hide")))
        app.ChooseMenu(grid);
}

void DrawLinesAndAFilledRectangle(JourneyApp& app)
{
    QWidget* canvas = app.Canvas();
    auto const at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };
    for (LinePen const& line : LinePens()) {
        app.ChooseTool("lineTool");
        line.choose(app);
        app.Drag(canvas, JourneyApp::Line(at(0.15, line.drawn.height), at(0.85, line.drawn.height)));
    }
    app.ChooseTool("rectangleTool");
    PickPen(app, 0);
    app.Drag(canvas, JourneyApp::Line(at(0.15, 0.64), at(0.85, 0.88)));
    app.ChooseTool("paintTool");
    app.Click(canvas, at(0.5, kRectangleInside.height));
}

// Each eraser dragged down across everything; the columns its trail cuts are counted before the release.
Trails EraseAcrossEverything(JourneyApp& app)
{
    QWidget* canvas = app.Canvas();
    Trails trails;
    for (Eraser const& eraser : kErasers) {
        SCOPED_TRACE(std::to_string(eraser.minimum) + "/" + std::to_string(eraser.maximum));
        app.ChooseTool("eraserTool");
        SetPen(app, eraser.minimum, eraser.maximum);
        QPoint const top = JourneyApp::At(canvas, eraser.x, 0.1);
        QPoint const bottom = JourneyApp::At(canvas, eraser.x, 0.95);
        app.PressAndMove(canvas, JourneyApp::Line(top, bottom, 32));
        QImage const during = app.Shot(canvas);
        for (Drawn const& drawn : Everything()) {
            int const trail = GapColumns(during, drawn, eraser);
            EXPECT_GT(trail, 0) << "the trail shows no gap in " << drawn.what;
            trails[{drawn.what, eraser.x}] = trail;
        }
        app.Release(canvas, bottom);
    }
    return trails;
}

// Everything drawn shows whole where the erasers will go.
bool Whole(QImage const& shot)
{
    for (Drawn const& drawn : Everything())
        for (Eraser const& eraser : kErasers)
            if (GapColumns(shot, drawn, eraser) != 0 || !InkOnBothSides(shot, drawn, eraser))
                return false;
    return true;
}

void EraserCutsAsWideAsItsTrail(JourneyApp& app, int zooms, std::string const& project)
{
    app.Start();
    ZoomInAndHideTheGrid(app, zooms);
    DrawLinesAndAFilledRectangle(app);
    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(app.Canvas(), Whole, &shot)) << "the lines and the rectangle drawn whole";
    JourneyApp::Keep(shot, QStringLiteral("drawn"));

    Trails const trails = EraseAcrossEverything(app);
    std::string report;
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), CutAsWideAsTheTrails(trails, &report), &shot))
        << "after the release: " << report;
    JourneyApp::Keep(shot, QStringLiteral("erased"));

    saved_drawings_support::SaveAs(app, project);
    undo_redo_journeys::Reopen(app, project);
    ZoomInAndHideTheGrid(app, zooms);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), CutAsWideAsTheTrails(trails, &report), &shot))
        << "after opening again: " << report;
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

} // namespace eraser_pen_width_journeys

TEST_F(Journey, TheEraserCutsLinesOfTheShippedPensAndAFillAsWideAsItsTrail)
{
    eraser_pen_width_journeys::EraserCutsAsWideAsItsTrail(app, 0, "Erased");
}

TEST_F(Journey, TheEraserCutsLinesOfTheShippedPensAndAFillAsWideAsItsTrailZoomedInTwice)
{
    eraser_pen_width_journeys::EraserCutsAsWideAsItsTrail(app, 2, "ErasedNearer");
}
