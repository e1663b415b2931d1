// The text tool as a user meets it: a click in the drawing view opens a text block, the keys typed show there as
// glyphs, undo and redo by their keys work while typing without running a menu command, and the text is still
// there after saving, closing and opening again.
#include "JourneyApp.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace TextToolJourneysLocal {

// Where the text goes, and the strip of the view its glyphs are looked for in.
QPoint TextPlace(const QWidget* canvas)
{
    return QPoint(canvas->width() / 4, canvas->height() / 2);
}

QRect TextArea(const QWidget* canvas)
{
    const QPoint at = TextPlace(canvas);
    return QRect(at.x() - 20, at.y() - canvas->height() / 4, canvas->width() / 2, canvas->height() / 2);
}

int InkInTextArea(const QWidget* canvas, const QImage& shot)
{
    return JourneyApp::Count(shot, TextArea(canvas), JourneyApp::IsInk);
}

// The caret is black, so it reads as ink too, and it blinks: a picture taken with it shown holds ink where no glyph
// is, and whether the hidden half of a blink is ever caught depends on how busy the machine is. The glyphs are
// therefore looked at with the caret's overlay hidden; a new overlay (the tool makes one after an undo) is hidden on
// the next try.
void HideCaret(QWidget* canvas)
{
    for (QWidget* overlay : canvas->findChildren<QWidget*>(QStringLiteral("DT_OverlayWindow")))
        overlay->hide();
}

bool GlyphsSoon(JourneyApp& app, QWidget* canvas, const std::function<bool(int)>& inkWanted, QImage* last = nullptr)
{
    QImage shot;
    const bool shown = JourneyApp::Settle([&] {
        HideCaret(canvas);
        shot = app.Shot(canvas);
        return !shot.isNull() && inkWanted(InkInTextArea(canvas, shot));
    });
    if (!shown)
        JourneyApp::Keep(shot, QStringLiteral("never"));
    if (last)
        *last = shot;
    return shown;
}

} // namespace TextToolJourneysLocal

TEST_F(Journey, TypedTextShowsInTheDrawingUndoesByKeysAndStaysAfterSavingAndOpeningAgain)
{
    using namespace TextToolJourneysLocal;
    app.Start();
    QWidget* canvas = app.Canvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(InkInTextArea(canvas, app.Shot(canvas)), 0) << "ink where the text goes before any text";

    // Every menu command that runs while the user types is counted.
    int commandsRun = 0;
    for (QAction* action : app.MainWindow()->findChildren<QAction*>())
        QObject::connect(action, &QAction::triggered, action, [&commandsRun] { ++commandsRun; });

    app.ChooseTool("textTool");
    app.Click(canvas, TextPlace(canvas));
    commandsRun = 0;
    for (const QKeySequence& key : {QKeySequence(Qt::SHIFT | Qt::Key_H), QKeySequence(Qt::Key_E),
                                    QKeySequence(Qt::Key_L), QKeySequence(Qt::Key_L), QKeySequence(Qt::Key_O)})
        app.PressKeys(key);
    ASSERT_TRUE(GlyphsSoon(app, canvas, [](int ink) { return ink > 0; })) << "the typed text shows no glyphs";
    EXPECT_EQ(commandsRun, 0) << "a menu command ran while typing";

    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(GlyphsSoon(app, canvas, [](int ink) { return ink == 0; })) << "undo leaves the typed glyphs";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(GlyphsSoon(app, canvas, [](int ink) { return ink > 0; })) << "redo does not bring the glyphs back";

    // Escape ends the typing: the block's outline, handle and caret go, the glyphs stay.
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    QImage finished;
    ASSERT_TRUE(GlyphsSoon(
        app, canvas, [](int ink) { return ink > 0; }, &finished));
    const int inkTyped = InkInTextArea(canvas, finished);

    app.AnswerFileDialog(app.HomeFile("Hello"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Hello.qdpd").GetUTF8Path()});
    QImage reopened;
    EXPECT_TRUE(app.ShowsSoon(
        app.Canvas(),
        [&](const QImage& shot) {
            const int ink = InkInTextArea(app.Canvas(), shot);
            return ink >= inkTyped - inkTyped / 10 && ink <= inkTyped + inkTyped / 10;
        },
        &reopened))
        << "glyph pixels when typed " << inkTyped << ", after opening again " << InkInTextArea(app.Canvas(), reopened);
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

// A caret that stays shown (no blink) must move with each key, not leave a trail of earlier carets behind it.
TEST_F(Journey, TypingMovesTheOneCaretAlong)
{
    using namespace TextToolJourneysLocal;
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    app.Start();
    QWidget* canvas = app.Canvas();
    ASSERT_NE(canvas, nullptr);
    app.ChooseTool("textTool");
    app.Click(canvas, TextPlace(canvas));
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_M), QKeySequence(Qt::Key_M), QKeySequence(Qt::Key_M), QKeySequence(Qt::Key_M)})
        app.PressKeys(key);
    ASSERT_TRUE(GlyphsSoon(app, canvas, [](int ink) { return ink > 0; })) << "the typed text shows no glyphs";

    // The glyphs were looked at with the overlay hidden; the caret's columns are read from the overlay alone.
    QSet<int> caretColumns;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        const QList<QWidget*> overlays = canvas->findChildren<QWidget*>(QStringLiteral("DT_OverlayWindow"));
        caretColumns.clear();
        for (QWidget* overlay : overlays) {
            const QImage shot = overlay->grab().toImage();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qAlpha(shot.pixel(x, y)) > 128 && qGray(shot.pixel(x, y)) < 96)
                        caretColumns.insert(x);
        }
        return !caretColumns.isEmpty();
    })) << "no caret shows";
    QApplication::setCursorFlashTime(flashTime);
    const auto [left, right] = std::minmax_element(caretColumns.begin(), caretColumns.end());
    EXPECT_LE(*right - *left, 2) << "carets from column " << *left << " to " << *right;
}
