// Text in a drawing as a user meets it: a drawing holding two text layers shows their glyphs in the drawing view,
// each inside its own box, and shows the same picture once saved, closed and opened again.
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/views/CCanvasView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Point2d.h"

#include <QWidget>

#include <vector>

namespace {

constexpr int kTextShown = 300;

// The bottom strip of the drawing view, where a brush stroke makes the drawing the text goes into.
QRect StrokeStrip(const QWidget* canvas)
{
    return QRect(0, canvas->height() * 4 / 5, canvas->width(), canvas->height() - canvas->height() * 4 / 5);
}

// Two text layers in two fonts, in the pen's colour, put into the drawing of the current cell through the model:
// no window makes text yet. Only to arrange the picture; what the journey proves goes through the window.
std::vector<const GR_TextLayer*> ArrangeTwoTexts(JourneyApp& app)
{
    std::vector<const GR_TextLayer*> texts;
    AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
    EXPECT_NE(cell, nullptr) << "no current drawing";
    if (!cell)
        return texts;
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj());
    EXPECT_NE(drawing, nullptr) << "the current drawing is no vector drawing";
    if (!drawing)
        return texts;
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
        texts.push_back(text);
    }
    cell->SetDrawingModified(true);
    app.Application().GetWorkingDoc()->GetAnimationSet()->SetModified(true);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    app.Canvas()->update();
    return texts;
}

// The text's box on the drawing view's canvas, grown by a few pixels.
QRect OnScreen(JourneyApp& app, const GR_TextLayer& text)
{
    GR_Point2d corners[4];
    text.getTransfoBox(corners);
    CGraphicOps& view =
        app.Application().GetEditorEnvironment(QDS_DocumentViews::kDrawing)->GetCanvasView()->GetGrOps();
    QRect box;
    for (const GR_Point2d& corner : corners) {
        GR_Point2d device;
        view.WorldToDevice(corner, device);
        box |= QRect(QPoint(static_cast<int>(device.x), static_cast<int>(device.y)), QSize(1, 1));
    }
    return box.adjusted(-4, -4, 4, 4);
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
    const std::vector<const GR_TextLayer*> texts = ArrangeTwoTexts(app);
    ASSERT_EQ(texts.size(), 2u);
    QImage shown;
    ASSERT_TRUE(app.ShowsSoon(
        app.Canvas(), [](const QImage& shot) { return InkShown(shot) >= kTextShown; }, &shown))
        << "the drawing view shows no glyphs";
    // Each text's glyphs inside its own box on the screen, and no ink above the stroke outside the boxes.
    int inBoxes = 0;
    for (const GR_TextLayer* text : texts) {
        const QRect box = OnScreen(app, *text);
        const int ink = JourneyApp::Count(shown, box, JourneyApp::IsInk);
        EXPECT_GT(ink, kTextShown / 4) << "no glyphs in the box at " << box.x() << ", " << box.y();
        inBoxes += ink;
    }
    EXPECT_GE(inBoxes, InkShown(shown)) << "glyph pixels outside the texts' boxes";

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
