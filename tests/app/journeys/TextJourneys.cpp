// Text in a drawing as a user meets it: a drawing holding two text layers shows their glyphs in the drawing view,
// and shows the same picture once saved, closed and opened again.
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <QWidget>

namespace {

constexpr int kTextShown = 300;

// The bottom strip of the drawing view, where a brush stroke makes the drawing the text goes into.
QRect StrokeStrip(const QWidget* canvas)
{
    return QRect(0, canvas->height() * 4 / 5, canvas->width(), canvas->height() - canvas->height() * 4 / 5);
}

// Two text layers in two fonts, in the pen's colour, put into the drawing of the current cell through the model:
// no window makes text yet. Only to arrange the picture; what the journey proves goes through the window.
void ArrangeTwoTexts(JourneyApp& app)
{
    AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
    ASSERT_NE(cell, nullptr) << "no current drawing";
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj());
    ASSERT_NE(drawing, nullptr) << "the current drawing is no vector drawing";
    const long long ink = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID().Value();
    struct Placed
    {
        const char* family;
        std::u16string text;
        double y;
    };
    for (const Placed& placed : {Placed{"DejaVu Sans", u"Words", 150.0}, Placed{"DejaVu Serif", u"Serif", -150.0}}) {
        auto* text = new GR_TextLayer;
        text->setFillColor(ink);
        TextTestSupport::MakeText(*text, placed.text, TextTestSupport::FontId(placed.family), 48);
        text->translate(GR_Vector2d(-300.0, placed.y));
        drawing->InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing->GetTextRootnode()), *new GR_TextNode(text));
    }
    cell->SetDrawingModified(true);
    app.Application().GetWorkingDoc()->GetAnimationSet()->SetModified(true);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    app.Canvas()->update();
}

// The ink above the stroke's strip.
int InkShown(const QImage& shot)
{
    return JourneyApp::Count(shot, QRect(0, 0, shot.width(), shot.height() * 4 / 5 - 10), JourneyApp::IsInk);
}

} // namespace

TEST_F(Journey, TextInADrawingShowsItsGlyphsAndStaysAfterSavingAndOpeningAgain)
{
    app.Start();
    // The first stroke makes the cell's drawing.
    QWidget* canvas = app.Canvas();
    const QRect strip = StrokeStrip(canvas);
    const std::vector<QPoint> stroke =
        JourneyApp::Line(QPoint(strip.width() / 10, strip.center().y()), QPoint(strip.width() / 5, strip.center().y()));
    app.ChooseTool("brushTool");
    app.Drag(canvas, stroke);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](const QImage& shot) { return JourneyApp::InkAround(shot, stroke) > 0; }));
    ASSERT_EQ(InkShown(app.Shot(canvas)), 0) << "ink above the stroke before any text";
    ArrangeTwoTexts(app);
    QImage shown;
    ASSERT_TRUE(app.ShowsSoon(
        app.Canvas(), [](const QImage& shot) { return InkShown(shot) >= kTextShown; }, &shown))
        << "the drawing view shows no glyphs";

    app.AnswerFileDialog(app.HomeFile("Lettering"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Lettering.qdpd").GetUTF8Path()});
    const int before = InkShown(shown);
    QImage reopened;
    EXPECT_TRUE(app.ShowsSoon(
        app.Canvas(),
        [before](const QImage& shot) {
            const int ink = InkShown(shot);
            return ink >= before - before / 20 && ink <= before + before / 20;
        },
        &reopened))
        << "glyph pixels before " << before << ", after opening again " << InkShown(reopened);
    // The same glyphs in the same places: few pixels are ink in one picture and not in the other.
    int moved = 0;
    if (reopened.size() == shown.size()) {
        for (int y = 0; y < shown.height() * 4 / 5 - 10; ++y)
            for (int x = 0; x < shown.width(); ++x)
                moved +=
                    JourneyApp::IsInk(shown.pixelColor(x, y)) != JourneyApp::IsInk(reopened.pixelColor(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(reopened.size(), shown.size());
    EXPECT_LE(moved, before / 20) << "glyph pixels that moved";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
