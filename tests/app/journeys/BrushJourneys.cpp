// The brush, as a user draws with it: what is drawn stays on screen through the next strokes, zooms, erasing, undo
// and redo.
#include "JourneyApp.h"

#include <QWidget>

namespace {

// A stroke shows when this many ink pixels lie around its path.
constexpr int kBrushStrokeShown = 150;
// Nothing shows where at most this many do (a stray pixel of the grid or the paper's edge).
constexpr int kBrushStrokeGone = 10;

struct TwoStrokes
{
    std::vector<QPoint> upper;
    std::vector<QPoint> lower;
};

TwoStrokes TwoStrokesApart(QWidget const* canvas)
{
    return {JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.35), JourneyApp::At(canvas, 0.7, 0.35)),
            JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.65), JourneyApp::At(canvas, 0.7, 0.65))};
}

auto Shows(std::vector<QPoint> const& path)
{
    return [path](QImage const& shot) { return JourneyApp::InkAround(shot, path) >= kBrushStrokeShown; };
}

auto ShowsNot(std::vector<QPoint> const& path)
{
    return [path](QImage const& shot) { return JourneyApp::InkAround(shot, path) <= kBrushStrokeGone; };
}

auto ShowsBoth(TwoStrokes const& strokes, bool upper, bool lower)
{
    return [=](QImage const& shot) {
        return (upper ? Shows(strokes.upper)(shot) : ShowsNot(strokes.upper)(shot)) &&
               (lower ? Shows(strokes.lower)(shot) : ShowsNot(strokes.lower)(shot));
    };
}

} // namespace

TEST_F(Journey, TwoBrushStrokesStayOnScreenThroughTheNextStrokeAndAZoom)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    TwoStrokes const strokes = TwoStrokesApart(canvas);
    app.ChooseTool("brushTool");

    app.Drag(canvas, strokes.upper);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, false))) << "the first stroke after its release";
    app.Drag(canvas, strokes.lower);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, true))) << "both strokes after the second";
    EXPECT_TRUE(app.StillShows(canvas, ShowsBoth(strokes, true, true))) << "both strokes a moment later";

    // Zooming in about the centre moves the strokes apart: the upper one higher, the lower one lower.
    QWidget* zoomIn = app.ViewToolButton("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    app.Click(zoomIn, zoomIn->rect().center());
    int const middle = canvas->height() / 2;
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        int const above = JourneyApp::Count(shot, QRect(0, 0, shot.width(), middle - 20), JourneyApp::IsInk);
        int const below =
            JourneyApp::Count(shot, QRect(0, middle + 20, shot.width(), shot.height()), JourneyApp::IsInk);
        return above >= kBrushStrokeShown && below >= kBrushStrokeShown && !Shows(strokes.upper)(shot);
    })) << "both strokes, moved apart by the zoom";
}

TEST_F(Journey, UndoAndRedoOfBrushStrokesAndTheEraserRepaintEachStep)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    TwoStrokes const strokes = TwoStrokesApart(canvas);
    app.ChooseTool("brushTool");
    app.Drag(canvas, strokes.upper);
    app.Drag(canvas, strokes.lower);
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, true)));

    // The eraser over the whole upper stroke, back and forth with a wide margin.
    app.ChooseTool("eraserTool");
    std::vector<QPoint> scrub;
    QPoint const left = strokes.upper.front() - QPoint(20, 0);
    QPoint const right = strokes.upper.back() + QPoint(20, 0);
    for (int offset : {-8, -4, 0, 4, 8}) {
        std::vector<QPoint> const pass = JourneyApp::Line(left + QPoint(0, offset), right + QPoint(0, offset), 24);
        scrub.insert(scrub.end(), pass.begin(), pass.end());
    }
    app.Drag(canvas, scrub);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, false, true))) << "the eraser took the upper stroke";

    app.ChooseMenu({"Edit", "Undo Erase"});
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, true))) << "undo of the eraser";
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, false))) << "undo of the second stroke";
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, false, false))) << "undo of the first stroke";
    app.PressKeys(QKeySequence::Redo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, false))) << "redo of the first stroke";
    app.ChooseMenu({"Edit", "Redo Brush Stroke"});
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, true))) << "redo of the second stroke";
    EXPECT_TRUE(app.StillShows(canvas, ShowsBoth(strokes, true, true)));
}

namespace {

// The ink pixels in the column through the middle of a horizontal path, within the margin above and below it.
int ThicknessAt(QImage const& shot, std::vector<QPoint> const& path, int margin = 40)
{
    QPoint const middle = path[path.size() / 2];
    return JourneyApp::Count(shot, QRect(middle.x(), middle.y() - margin, 1, 2 * margin + 1), JourneyApp::IsInk);
}

} // namespace

TEST_F(Journey, APenWithALargerMaximumInThePropertyBarDrawsAWiderStroke)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    TwoStrokes const strokes = TwoStrokesApart(canvas);
    app.ChooseTool("brushTool");
    app.Drag(canvas, strokes.upper);

    // The pen's settings are on the property bar's Pen tab.
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Pen"))) << "the property bar shows no Pen tab";
    QWidget* maximum = JourneyApp::Find(QStringLiteral("maxLineEdit"), app.PropertyBar());
    ASSERT_NE(maximum, nullptr) << "the property bar shows no pen maximum";
    app.Type(maximum, QStringLiteral("60"));
    app.Drag(canvas, strokes.lower);

    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsBoth(strokes, true, true), &shot));
    int const thin = ThicknessAt(shot, strokes.upper);
    int const wide = ThicknessAt(shot, strokes.lower);
    EXPECT_GT(thin, 0);
    EXPECT_GE(wide, 2 * thin) << "default pen " << thin << " pixels, pen of maximum 60 " << wide << " pixels";
    JourneyApp::Keep(shot, QStringLiteral("pens"));
}
