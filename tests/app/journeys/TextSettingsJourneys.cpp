// The text settings as a user meets them: the property window stays on the Text tab while the user types and
// undoes, a new project's text takes the family the system gives text with its bold and italic faces, and undoing
// the whole of a text takes its block away.
#include "JourneyApp.h"
#include "TextTabSupport.h"

#include "graphics/support/PinnedFonts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QWidget>

#include <algorithm>

namespace text_settings_journeys {

constexpr int kLetters = 6;

void TypeWord(JourneyApp& app, QWidget* canvas, QPoint at)
{
    app.Click(canvas, at);
    for (Qt::Key key : {Qt::Key_W, Qt::Key_O, Qt::Key_R, Qt::Key_D})
        app.PressKeys(QKeySequence(key));
}

// A new block at the point holding the letter a few times.
void TypeLetters(JourneyApp& app, QWidget* canvas, QPoint at, Qt::Key letter)
{
    app.Click(canvas, at);
    for (int k = 0; k < kLetters; ++k)
        app.PressKeys(QKeySequence(letter));
}

// How wide the ink of the text typed at the point is: the strip the glyphs stand on, right of the point.
int InkWidthRightOf(QImage const& shot, QPoint at)
{
    int left = shot.width();
    int right = -1;
    for (int y = at.y() - 30; y <= at.y() + 5; ++y)
        for (int x = at.x() - 2; x < std::min(shot.width(), at.x() + 200); ++x)
            if (y >= 0 && y < shot.height() && JourneyApp::IsInk(shot.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

using text_tab_support::ChooseFamily;

} // namespace text_settings_journeys

TEST_F(Journey, ThePropertyWindowStaysOnTheTextTabWhileTheUserTypesAndUndoes)
{
    using namespace text_settings_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("textTool");
    QString const text = QStringLiteral("Text");
    ASSERT_TRUE(app.ShowPropertyTab(text)) << "the property window has no Text tab";
    TypeWord(app, canvas, JourneyApp::At(canvas, 0.3, 0.5));
    EXPECT_EQ(app.ShownPropertyTab(), text) << "typing took the property window to another tab";
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_EQ(app.ShownPropertyTab(), text) << "undo took the property window to another tab";
}

TEST_F(Journey, ANewProjectsTextTakesTheSystemsDefaultFamilyWithItsBoldAndItalic)
{
    using namespace text_settings_journeys;
    // The first family of the list has one face; the system gives text a family with all four.
    ScopedFonts fonts(TestFontConfig("serif-default"));
    app.Start();
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Text")));
    auto* family = qobject_cast<QComboBox*>(JourneyApp::Find(QStringLiteral("m_fontCombo"), app.PropertyBar()));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->currentText(), QStringLiteral("FreeSerif"));
    for (char const* style : {"m_boldB", "m_italicB"}) {
        QWidget* button = JourneyApp::Find(QString::fromLatin1(style), app.PropertyBar());
        ASSERT_NE(button, nullptr) << style;
        EXPECT_TRUE(button->isEnabled()) << style << " is disabled in a new project";
    }

    // A family chosen at the caret, nothing selected, is the family of what is typed next.
    QWidget* canvas = app.Canvas();
    app.ChooseTool("textTool");
    QPoint const serif = JourneyApp::At(canvas, 0.2, 0.3);
    TypeLetters(app, canvas, serif, Qt::Key_I);
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    QPoint const mono = JourneyApp::At(canvas, 0.2, 0.7);
    app.Click(canvas, mono);
    ChooseFamily(app, QStringLiteral("FreeMono"));
    for (int k = 0; k < kLetters; ++k)
        app.PressKeys(QKeySequence(Qt::Key_I));
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            int const serifWidth = InkWidthRightOf(picture, serif);
            return serifWidth > 0 && InkWidthRightOf(picture, mono) > serifWidth * 3 / 2;
        },
        &shot))
        << "the letters typed after choosing a monospaced family are no wider than the serif ones";
    app.Stop();
}

TEST_F(Journey, UndoingTheTypingOfAWholeTextLeavesNoEmptyBlockBehind)
{
    using namespace text_settings_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("textTool");
    QImage const empty = app.Shot(canvas);
    QPoint const at = JourneyApp::At(canvas, 0.3, 0.5);
    TypeLetters(app, canvas, at, Qt::Key_W);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return InkWidthRightOf(shot, at) > 0; }));

    app.ChooseMenu({"Edit", "Undo Typing"});
    QRect const around(at - QPoint(40, 60), QSize(canvas->width() / 2, 120));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& picture) { return picture.copy(around) == empty.copy(around); }, &shot))
        << "the undone text left its block on the paper";
    app.ChooseMenu({"Edit", "Redo Typing"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) { return InkWidthRightOf(picture, at) > 0; }))
        << "redo does not bring the text back";
}

namespace text_settings_journeys {

// The ink of a row of letters typed at the point.
int InkOfLettersAt(QImage const& shot, QPoint at)
{
    return JourneyApp::Count(shot, QRect(at.x() - 2, at.y() - 30, 200, 36), JourneyApp::IsInk);
}

} // namespace text_settings_journeys

TEST_F(Journey, DejaVuSansTextMadeBoldAndItalicFromTheTextTabStaysSoAfterSavingAndOpening)
{
    using namespace text_settings_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("textTool");
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Text")));
    QPoint const plain = JourneyApp::At(canvas, 0.2, 0.3);
    app.Click(canvas, plain);
    ChooseFamily(app, QStringLiteral("DejaVu Sans"));
    for (int k = 0; k < kLetters; ++k)
        app.PressKeys(QKeySequence(Qt::Key_M));
    app.PressKeys(QKeySequence(Qt::Key_Escape));

    // Its oblique faces are its italic: both buttons can be pressed, and show that they are on.
    QPoint const styled = JourneyApp::At(canvas, 0.2, 0.7);
    app.Click(canvas, styled);
    for (char const* style : {"m_boldB", "m_italicB"}) {
        auto* button = qobject_cast<QAbstractButton*>(JourneyApp::Find(QString::fromLatin1(style), app.PropertyBar()));
        ASSERT_NE(button, nullptr) << style;
        ASSERT_TRUE(button->isEnabled()) << style << " is disabled for DejaVu Sans";
        app.Click(button, button->rect().center());
        EXPECT_TRUE(button->isChecked()) << style << " does not show that it is on";
    }
    for (int k = 0; k < kLetters; ++k)
        app.PressKeys(QKeySequence(Qt::Key_M));
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    QImage shown;
    ASSERT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            int const regular = InkOfLettersAt(picture, plain);
            return regular > 0 && InkOfLettersAt(picture, styled) > regular * 6 / 5;
        },
        &shown))
        << "the bold italic letters are no heavier than the regular ones";

    app.AnswerFileDialog(app.HomeFile("Styled"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
    app.Start({app.HomeFile("Styled.qdpd").GetUTF8Path()});
    int const before = InkOfLettersAt(shown, styled);
    QImage reopened;
    EXPECT_TRUE(app.ShowsSoon(
        app.Canvas(),
        [&](QImage const& picture) {
            int const ink = InkOfLettersAt(picture, styled);
            return ink >= before - before / 20 && ink <= before + before / 20;
        },
        &reopened))
        << "bold italic ink before " << before << ", after opening again " << InkOfLettersAt(reopened, styled);
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
