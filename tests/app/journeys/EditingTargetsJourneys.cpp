// Edits land where the user works and file the steps the user made: Ctrl+V after a click on an empty cell of the
// exposure sheet pastes the copied drawing objects into that cell as Edit > Paste does; a text block clicked on the
// paper and left empty leaves nothing behind; the Text tab's Bold and Italic show whether they are on and whether
// they can be used; a contour-editor drag that bends a curve is one step.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "SavedDrawingsSupport.h"
#include "TextTabSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace editing_targets_journey {

int InkNear(QImage const& shot, QPoint at)
{
    return JourneyApp::Count(shot, QRect(at - QPoint(3, 3), at + QPoint(3, 3)), JourneyApp::IsInkSelectedOrNot);
}

auto ShowsInkAt(QPoint at)
{
    return [at](QImage const& shot) { return InkNear(shot, at) > 0; };
}

auto ShowsNoInkAt(QPoint at)
{
    return [at](QImage const& shot) { return InkNear(shot, at) == 0; };
}

// The pixels of the two pictures of one button whose grey levels differ by more than a glance misses: over a third
// of the range.
int VisiblyDifferent(QImage const& a, QImage const& b)
{
    int different = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96)
                ++different;
    return different;
}

// A click with the text tool on the paper, then another tool, with nothing typed.
void LeaveATextClick(JourneyApp& app, QWidget* canvas, QPoint at)
{
    app.ChooseTool("textTool");
    app.Click(canvas, at);
    app.ChooseTool("brushTool");
}

} // namespace editing_targets_journey

TEST_F(Journey, CtrlVAfterAClickOnAnEmptySheetCellPastesTheCopiedDrawingObjectsThere)
{
    using namespace editing_targets_journey;
    app.Start();
    // The sheet first: showing it gives the drawing view another size.
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.3, 0.3), JourneyApp::At(canvas, 0.6, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    // A quarter down the left side: the middle of a side holds a handle of the selected paste.
    QPoint const edge(rectangle.left(), rectangle.top() + rectangle.height() / 4);
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsInkAt(edge))) << "the rectangle";
    app.ChooseTool("drawingSelectTool");
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_A));
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));

    int column = 0;
    while (column < grid->model()->columnCount() && exposure_sheet_support::CellsShowingText(grid, column, 2) != "x-")
        ++column;
    ASSERT_LT(column, grid->model()->columnCount()) << "the drawing's column, its second cell empty";
    exposure_sheet_support::ClickCell(app, grid, 1, column);
    // The sheet is a window of its own: the click makes it the active one, with the keyboard focus in the grid.
    app.Activate(grid);
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsNoInkAt(edge))) << "the empty cell";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsInkAt(edge))) << "the paste, in the empty cell";
    EXPECT_EQ(exposure_sheet_support::CellsShowingText(grid, column, 2), "xx") << "the cell holds a drawing now";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsNoInkAt(edge))) << "one step takes the paste away";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, ATextToolClickOnEmptyPaperLeftForAnotherToolLeavesNothingToUndoAndNoTextInTheFile)
{
    using namespace editing_targets_journey;
    using namespace saved_drawings_support;
    app.Start();
    QWidget* canvas = app.Canvas();
    // On the empty cell of a new project: no drawing is made either.
    LeaveATextClick(app, canvas, JourneyApp::At(canvas, 0.4, 0.4));
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Undo"})) << app.Action("undo")->text().toStdString();
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Redo"})) << app.Action("redo")->text().toStdString();

    // In a drawing: the drawing stays as it was.
    std::vector<QPoint> const stroke =
        JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.7), JourneyApp::At(canvas, 0.6, 0.7));
    app.Drag(canvas, stroke);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, stroke, 6) > 40; }));
    SaveAs(app, "Plain");
    std::map<QString, QByteArray> const plain = DrawingFiles(app, "Plain");
    ASSERT_EQ(plain.size(), 1u) << "the drawing of the stroke";
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    QString const strokeStep = app.Action("undo")->text();
    LeaveATextClick(app, canvas, JourneyApp::At(canvas, 0.4, 0.3));
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    EXPECT_EQ(app.Action("undo")->text(), strokeStep) << "the empty block filed no step";
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Redo"})) << app.Action("redo")->text().toStdString();
    SaveAs(app, "Clicked");
    EXPECT_EQ(DrawingFiles(app, "Clicked"), plain) << "the drawing holds no text object";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, TheTextTabsBoldAndItalicLookPlainlyOnOrOffAndUsableOrNot)
{
    using namespace editing_targets_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("textTool");
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Text")));
    app.Click(canvas, JourneyApp::At(canvas, 0.3, 0.3));
    auto* family = qobject_cast<QComboBox*>(JourneyApp::Find(QStringLiteral("m_fontCombo"), app.PropertyBar()));
    ASSERT_NE(family, nullptr);
    for (char const* style : {"m_boldB", "m_italicB"}) {
        SCOPED_TRACE(style);
        auto* button = qobject_cast<QAbstractButton*>(JourneyApp::Find(QString::fromLatin1(style), app.PropertyBar()));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << "for " << family->currentText().toStdString();
        ASSERT_FALSE(button->isChecked());
        QImage const off = app.Shot(button);
        app.Click(button, button->rect().center());
        ASSERT_TRUE(button->isChecked());
        // The pointer away, so that no hover look is grabbed.
        app.Hover(canvas, JourneyApp::At(canvas, 0.8, 0.8));
        QImage const on = app.Shot(button);
        EXPECT_GT(VisiblyDifferent(off, on), off.width() * off.height() / 8) << "on and off look alike";
        app.Click(button, button->rect().center());
        ASSERT_FALSE(button->isChecked());
    }

    // Letters typed, then the block selected by the select tool: Bold makes its text bold.
    QPoint const letters = JourneyApp::At(canvas, 0.3, 0.3);
    for (int k = 0; k < 6; ++k)
        app.PressKeys(QKeySequence(Qt::Key_M));
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    auto const inkOfLetters = [&](QImage const& shot) {
        return JourneyApp::Count(shot, QRect(letters.x() - 2, letters.y() - 30, 200, 36), JourneyApp::IsInk);
    };
    int regular = 0;
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return (regular = inkOfLetters(shot)) > 0; }));
    app.ChooseTool("drawingSelectTool");
    app.Click(canvas, letters + QPoint(20, -10));
    auto* boldButton = qobject_cast<QAbstractButton*>(JourneyApp::Find(QStringLiteral("m_boldB"), app.PropertyBar()));
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Text")));
    ASSERT_FALSE(boldButton->isChecked());
    app.Click(boldButton, boldButton->rect().center());
    app.ChooseMenu({"Edit", "Deselect"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return inkOfLetters(shot) > regular * 6 / 5; }))
        << "the selected block's letters are no heavier";
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return inkOfLetters(shot) < regular * 11 / 10; }))
        << "one undo takes the bold away";

    // A family without a bold face: the button cannot be used, and shows it.
    auto* bold = qobject_cast<QAbstractButton*>(JourneyApp::Find(QStringLiteral("m_boldB"), app.PropertyBar()));
    QImage const usable = app.Shot(bold);
    for (int index = 0; index < family->count() && bold->isEnabled(); ++index)
        ASSERT_NO_FATAL_FAILURE(text_tab_support::ChooseFamily(app, family->itemText(index)));
    if (bold->isEnabled())
        GTEST_SKIP() << "every family here has a bold face";
    EXPECT_GT(VisiblyDifferent(usable, app.Shot(bold)), usable.width() * usable.height() / 16)
        << "disabled looks like enabled, with " << family->currentText().toStdString();
}

TEST_F(Journey, AContourEditorDragThatBendsALineIsOneStep)
{
    using namespace editing_targets_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("lineTool");
    QPoint const from = JourneyApp::At(canvas, 0.2, 0.5);
    QPoint const to = JourneyApp::At(canvas, 0.8, 0.5);
    app.Drag(canvas, JourneyApp::Line(from, to));
    QPoint const middle = JourneyApp::At(canvas, 0.5, 0.5);
    QPoint const bent = JourneyApp::At(canvas, 0.5, 0.3);
    auto const straight = [&](QImage const& shot) { return InkNear(shot, middle) > 0 && InkNear(shot, bent) == 0; };
    ASSERT_TRUE(app.ShowsSoon(canvas, straight)) << "the line";
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    QString const lineStep = app.Action("undo")->text();

    app.ChooseTool("contourEditorTool");
    app.Click(canvas, middle);
    app.Drag(canvas, JourneyApp::Line(middle, bent));
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return InkNear(shot, bent) > 0; })) << "the bend";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, straight)) << "one undo takes the bend away";
    ASSERT_TRUE(app.MenuItemEnabled("undo"));
    EXPECT_EQ(app.Action("undo")->text(), lineStep) << "the anchor the drag added went with the bend";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
