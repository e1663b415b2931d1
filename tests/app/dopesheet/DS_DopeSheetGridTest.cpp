/*
 * Drives the dope sheet's grid widget with simulated keys, mouse events and header moves, and
 * checks cell texts, painted pixels, menus, tips and the notifications it sends. The grid reports
 * a wish, such as a rename, a dragged exposure or a moved column, as an update event to its
 * observers; the fixture records these, and the tests read them back through Events(). Cell
 * content comes from the grid's item object, which also commits editor text through setModelData.
 * Rows are frames counted from 0, and columns are found by level through ColumnOf.
 */
#include "app/dopesheet/DS_DopeSheetGridHeaderTip.h"
#include "app/dopesheet/DS_DopeSheetGridItem.h"
#include "app/dopesheet/DS_DopeSheetGridModel.h"
#include "app/dopesheet/DS_DopeSheetGridViewportTip.h"
#include "app/dopesheet/DS_SoundThumbnailMgr.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"

#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Adds helpers for the cell editor. Ink's column reads "1 1 1 2 - 3" from frame 0, and the tests
// below choose their rows by it.
class DopeSheetGrid : public DopeSheetGridFixture
{
protected:
    int InkColumn() { return ColumnOf(Ink()); }
    // The open cell editor; closed ones linger hidden until deleted.
    QLineEdit* Editor()
    {
        // Qt's item views make their editors children of the viewport, so the search starts there.
        // The result is null when no editor is open.
        for (QLineEdit* editor : Grid().viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the open editor if there is one and otherwise to the grid, as the keyboard
        // focus would send them. The cast gives both branches of the conditional one type.
        QWidget* target = Editor() ? static_cast<QWidget*>(Editor()) : &Grid();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    void StartEditing(int row, int col)
    {
        // Only asks for an editor: some cells refuse one, so callers check IsEditing or Editor()
        // before using it.
        Grid().setFocus();
        Grid().SelectCell(row, col);
        QTest::keyClick(&Grid(), Qt::Key_F2);
    }
};

void GridTestRename(AS_DrawingLevelObj& level, int frame, const UT_String& name)
{
    // Names belong to drawings, not to frames, so each frame that shows this drawing changes its
    // text. The frame must show a drawing.
    level.GetDrawing(static_cast<unsigned>(frame))->SetNameSuffix(name);
}

UT_String GridTestTooLong()
{
    return UT_LoadString(UT_String("IDS_NAME_TOO_LONG"), "DS_Strings");
}

} // namespace

TEST_F(DopeSheetGrid, CellsShowTheirTextsByKindAndOptions)
{
    struct Case
    {
        const char* what;
        bool levelName;
        bool bar;
        int row;
        const char* expected;
    };
    // The rows walk through one hold: frame 0 starts it and shows the name, while frames 1 and 2
    // continue it and show a bar if that option is on. Frame 4 is empty and frame 12 lies past the
    // last drawing; both give an empty text.
    const Case cases[] = {
        {"first frame of a hold with the level name", true, true, 0, "Ink-1"},
        {"held frame as a bar", true, true, 1, "|"},
        {"last held frame as a bar", true, true, 2, "|"},
        {"held frame without the bar option", true, false, 2, "Ink-1"},
        {"drawing name alone", false, true, 0, "1"},
        {"next drawing", false, true, 3, "2"},
        {"empty cell", true, true, 4, ""},
        {"beyond the level", true, true, 12, ""},
    };
    for (const Case& c : cases) {
        Grid().SetShowLevelName(c.levelName);
        Grid().SetShowTimingAsBar(c.bar);
        EXPECT_EQ(Grid().GetItem().GetCellText(c.row, InkColumn()), UT_String(c.expected)) << c.what;
    }
}

TEST_F(DopeSheetGrid, SoundAndOtherCellsShowTheirTexts)
{
    const int voice = ColumnOf(Voice());
    EXPECT_EQ(Grid().GetItem().GetCellText(21, voice), UT_String("m3 ( C )"));
    EXPECT_EQ(Grid().GetItem().GetCellText(22, voice), UT_String("X")) << "phoneme 0, no mouth name";
    EXPECT_EQ(Grid().GetItem().GetCellText(23, voice), UT_String("X")) << "phoneme 8";
    EXPECT_FALSE(Grid().GetItem().GetCellText(0, voice).empty()) << "the plain sound names itself";
    EXPECT_EQ(Grid().GetItem().GetCellText(15, voice), UT_String()) << "no sound there";
    // The column count is one past the last valid column, so this asks for the text of a column
    // that has no level.
    EXPECT_EQ(Grid().GetItem().GetCellText(0, Grid().GetColumnCount()), UT_String()) << "no level there";
    EXPECT_EQ(Grid().GetItem().GetCellText(1, ColumnOf(Scan())), UT_String("|"));
}

TEST_F(DopeSheetGrid, OverlongNamesShowTheTooLongText)
{
    // 188 + 1 + the level name's 3 characters = 192 fits; 196 + 1 + 3 = 200 does not.
    const UT_String fits(std::u16string(188, u'a'));
    const UT_String overlong(std::u16string(196, u'b'));
    // Frames 0 and 3 show different drawings, so the name that fits and the one that does not can
    // stand in the column together.
    GridTestRename(Ink(), 0, fits);
    GridTestRename(Ink(), 3, overlong);
    EXPECT_EQ(Grid().GetItem().GetCellText(0, InkColumn()), UT_String("Ink-") + fits);
    EXPECT_EQ(Grid().GetItem().GetCellText(3, InkColumn()), GridTestTooLong());
    // With the level name off, the same name of 196 characters is shown in full. The limit applies
    // to the text as put together, not to the drawing's name.
    Grid().SetShowLevelName(false);
    EXPECT_EQ(Grid().GetItem().GetCellText(3, InkColumn()), overlong) << "196 characters alone fit";
}

TEST_F(DopeSheetGrid, RowsArePaintedInAlternateColoursAndTheCurrentCellHighlighted)
{
    const int scan = ColumnOf(Scan());
    // Row 5 becomes the current cell without being selected, so the highlight found there has to
    // come from the current cell and not from a selection.
    Grid().clearSelection();
    Grid().selectionModel()->setCurrentIndex(Grid().model()->index(5, scan), QItemSelectionModel::NoUpdate);
    // Probes right of any text, left of the cell's edge.
    const auto probe = [&](int row) {
        const QRect cell = Grid().visualRect(Grid().model()->index(row, scan));
        return PixelAt(QPoint(cell.right() - 3, cell.center().y()));
    };
    // Odd and even refer to rows counted from 0, so the second row on screen has the odd colour.
    EXPECT_EQ(probe(1).rgb(), DS_DopeSheetGridItem::kOddRowColour);
    EXPECT_EQ(probe(2).rgb(), DS_DopeSheetGridItem::kEvenRowColour);
    EXPECT_EQ(probe(5), Grid().palette().color(QPalette::Highlight));
}

TEST_F(DopeSheetGrid, DrawingCellsCarryTheLevelStripe)
{
    // Row 2 has the even background. A point 3 pixels in must differ from that colour and a point
    // 1 pixel in must match it, so the stripe does not touch the cell's edge.
    const QRect cell = Grid().visualRect(Grid().model()->index(2, InkColumn()));
    const QColor stripe = PixelAt(cell.topLeft() + QPoint(3, cell.height() / 2));
    EXPECT_NE(stripe.rgb(), DS_DopeSheetGridItem::kEvenRowColour);
    EXPECT_EQ(PixelAt(cell.topLeft() + QPoint(1, cell.height() / 2)).rgb(), DS_DopeSheetGridItem::kEvenRowColour);
}

TEST_F(DopeSheetGrid, TypingDoesNotEditButF2Does)
{
    Grid().setFocus();
    Grid().SelectCell(0, InkColumn());
    QTest::keyClick(&Grid(), Qt::Key_A);
    EXPECT_FALSE(Grid().IsEditing());
    QTest::keyClick(&Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid().IsEditing());
    ASSERT_NE(Editor(), nullptr);
    // The editor opens with the drawing's name alone, not with the level name shown in front of
    // it. Opening it must not count as a rename.
    EXPECT_EQ(Editor()->text(), QString("1"));
    EXPECT_EQ(Events().Count(kWQGRenameCell), 0);
}

TEST_F(DopeSheetGrid, ReturnCommitsAndEditsTheCellBelowUpTheCellAbove)
{
    StartEditing(2, InkColumn());
    ASSERT_NE(Editor(), nullptr);
    // Selecting the old text first makes the typed "7" replace the "1" instead of being added to
    // it.
    Editor()->selectAll();
    QTest::keyClicks(Editor(), "7");
    Key(Qt::Key_Return);
    ASSERT_EQ(Events().Count(kWQGRenameCell), 1);
    EXPECT_EQ(Events().Last(kWQGRenameCell)->m_text, UT_String("7"));
    // A plain Return asks for the one cell to be renamed, not for the whole exposure.
    EXPECT_FALSE(Events().Last(kWQGRenameCell)->m_renameExposure);
    EXPECT_EQ(Grid().currentIndex().row(), 3);
    ASSERT_TRUE(Grid().IsEditing());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QString("2"));

    // Moving away commits even if the text was not touched, so the count rises to 2. Editing goes
    // on in row 2, the cell above.
    Key(Qt::Key_Up);
    EXPECT_EQ(Events().Count(kWQGRenameCell), 2);
    EXPECT_EQ(Grid().currentIndex().row(), 2);
    EXPECT_TRUE(Grid().IsEditing());
}

TEST_F(DopeSheetGrid, ReturnOnTheLastRowCommitsAndStopsEditing)
{
    // Row 29 is the last of the grid, so there is no cell below to go on with. It lies past Ink's
    // drawings, so the editor starts empty and the text committed is just "9".
    StartEditing(29, InkColumn());
    ASSERT_TRUE(Grid().IsEditing());
    QTest::keyClicks(Editor(), "9");
    Key(Qt::Key_Return);
    EXPECT_EQ(Events().Count(kWQGRenameCell), 1);
    EXPECT_EQ(Events().Last(kWQGRenameCell)->m_text, UT_String("9"));
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().currentIndex().row(), 29);
}

TEST_F(DopeSheetGrid, CellEditorRefusesFileNameCharacters)
{
    StartEditing(0, InkColumn());
    ASSERT_NE(Editor(), nullptr);
    Editor()->clear();
    // The typed text contains one quote and one backslash, written here as escapes. Slash, colon,
    // quote, dot, star, question mark, bar, angle brackets and backslash are dropped; letters,
    // digits, the space and the hyphen stay, which leaves "abcd e-1".
    QTest::keyClicks(Editor(), "a/b:c\"d e-1.*?|<>\\");
    EXPECT_EQ(Editor()->text(), QString("abcd e-1"));
}

TEST_F(DopeSheetGrid, PlainSoundCellsHaveNoEditor)
{
    StartEditing(0, ColumnOf(Voice()));
    EXPECT_FALSE(Grid().IsEditing());
    // The same column takes an editor at frame 21, so the cell decides this and not the level. The
    // editor holds just "m3", although the cell shows "m3 ( C )".
    StartEditing(21, ColumnOf(Voice()));
    ASSERT_TRUE(Grid().IsEditing()) << "a lip-sync cell names its mouth";
    EXPECT_EQ(Editor()->text(), QString("m3"));
}

TEST_F(DopeSheetGrid, ACommitWhoseHandlingFailsDoesNotBlockTheNextOne)
{
    // Throws while it is being told of the rename, so the failure arises in the middle of the
    // commit.
    struct ThrowingObserver : DS_WebQuenGridObserverInterface
    {
        void OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data) override
        {
            if (data.m_type == kWQGRenameCell && throwing)
                throw std::runtime_error("rename refused");
        }
        bool throwing = true;
    } thrower;
    Grid().AttachObserver(&thrower);
    QLineEdit editor;
    // The commit is made by calling setModelData with an editor of the test's own, so no cell
    // editor has to be open.
    editor.setText("5");
    const QModelIndex index = Grid().model()->index(0, InkColumn());
    // The failure is reported to the user, not thrown into the editor's event handling.
    EXPECT_NO_THROW(Grid().GetItem().setModelData(&editor, Grid().model(), index));
    // The second commit must get through. The recorder heard the first one as well, so the count
    // is 2; a commit still marked as running after the exception would leave it at 1.
    thrower.throwing = false;
    Grid().GetItem().setModelData(&editor, Grid().model(), index);
    EXPECT_EQ(Events().Count(kWQGRenameCell), 2);
    // The observer is a local object and has to be detached before it is destroyed, while the grid
    // lives on.
    Grid().DetachObserver(&thrower);
}

TEST_F(DopeSheetGrid, ACommitArrivingDuringAnotherIsIgnored)
{
    QLineEdit editor;
    editor.setText("6");
    const QModelIndex index = Grid().model()->index(0, InkColumn());
    // Starts a second commit from inside the notification of the first. If the grid did not ignore
    // it, each commit would set off another without end.
    struct NestingObserver : DS_WebQuenGridObserverInterface
    {
        void OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data) override
        {
            // As the editor losing the focus while the rename rebuilds the grid would.
            if (data.m_type == kWQGRenameCell)
                grid->GetItem().setModelData(editor, grid->model(), index);
        }
        DS_DopeSheetGrid* grid = nullptr;
        QLineEdit* editor = nullptr;
        QModelIndex index;
    } nesting;
    // These are filled in before the observer is attached, because it uses them as soon as a
    // rename is announced.
    nesting.grid = &Grid();
    nesting.editor = &editor;
    nesting.index = index;
    Grid().AttachObserver(&nesting);
    Grid().GetItem().setModelData(&editor, Grid().model(), index);
    EXPECT_EQ(Events().Count(kWQGRenameCell), 1);
    Grid().DetachObserver(&nesting);
}

TEST_F(DopeSheetGrid, ExposureDragReportsTheHoldAndTheNewEnd)
{
    const int col = InkColumn();
    // Frame 2 is the last of the hold on frames 0 to 2, and the drag starts at its lower edge. The
    // timer for scrolling runs from the press on, before the pointer has moved.
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, CellBottom(2, col));
    ASSERT_TRUE(Grid().IsExposureDragging());
    EXPECT_TRUE(Grid().GetAutoScrollTimer()->isActive());
    QTest::mouseMove(Grid().viewport(), CellCentre(4, col));
    QTest::mouseMove(Grid().viewport(), CellCentre(6, col));
    // The feedback rectangle follows the pointer's row and ends 2 pixels above that row's bottom.
    EXPECT_EQ(Grid().ExposureFeedbackRect().bottom(), Grid().visualRect(Grid().model()->index(6, col)).bottom() - 2);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, CellCentre(6, col));
    EXPECT_FALSE(Grid().IsExposureDragging());
    EXPECT_FALSE(Grid().GetAutoScrollTimer()->isActive());
    ASSERT_EQ(Events().Count(kWQGUpdateDragExposure), 1);
    const DS_WebQuenGridUpdateData& event = *Events().Last(kWQGUpdateDragExposure);
    // Source and target column are the same, since the drag changes the length of a hold within
    // its column. The source frame is the start of the hold, 0, and not the pressed row 2.
    EXPECT_EQ(event.m_sourceColumn, AS_COVisIdx(AS_COVisIdx::kExposureGroup, col));
    EXPECT_EQ(event.m_targetColumn, AS_COVisIdx(AS_COVisIdx::kExposureGroup, col));
    EXPECT_EQ(event.m_sourceFrame, 0) << "the hold starts at frame 0";
    EXPECT_EQ(event.m_targetFrame, 6);
}

TEST_F(DopeSheetGrid, ExposureDragAboveTheHoldEndsAtItsFirstFrame)
{
    const int col = InkColumn();
    // Drawing 2 is held on frame 3 alone.
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, CellBottom(3, col));
    ASSERT_TRUE(Grid().IsExposureDragging());
    // Goes down to row 6 first and then up past the start, so the end has to come back. It stops
    // at frame 3, because the hold begins there and keeps at least that frame. That is also the
    // pressed row, so the release sends nothing.
    QTest::mouseMove(Grid().viewport(), CellCentre(6, col));
    QTest::mouseMove(Grid().viewport(), CellCentre(1, col));
    EXPECT_EQ(Grid().ExposureFeedbackRect().bottom(), Grid().visualRect(Grid().model()->index(3, col)).bottom() - 2);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, col));
    EXPECT_EQ(Events().Count(kWQGUpdateDragExposure), 0) << "the end came back to the pressed row";
}

TEST_F(DopeSheetGrid, ExposureDragReleasedOnThePressedRowSendsNothing)
{
    const int col = InkColumn();
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, CellBottom(2, col));
    ASSERT_TRUE(Grid().IsExposureDragging());
    // The drag really changes the end to row 5 before returning to row 2, so it is the row at
    // release that decides whether an event is sent.
    QTest::mouseMove(Grid().viewport(), CellCentre(5, col));
    QTest::mouseMove(Grid().viewport(), CellCentre(2, col));
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, CellCentre(2, col));
    EXPECT_EQ(Events().Count(kWQGUpdateDragExposure), 0);
}

TEST_F(DopeSheetGrid, OnlyTheBottomOfAHoldsLastCellStartsAnExposureDrag)
{
    const int col = InkColumn();
    struct Case
    {
        const char* what;
        QPoint point;
    };
    // Each point misses one condition: the place within the cell, the end of the hold, a drawing
    // in the cell or a drawing level in the column. Frame 1 is inside the hold, so its lower edge
    // is no end to drag.
    const Case cases[] = {
        {"middle of the last held cell", CellCentre(2, col)},
        {"bottom of a cell inside the hold", CellBottom(1, col)},
        {"bottom of an empty cell", CellBottom(4, col)},
        {"bottom of a sound cell", CellBottom(5, ColumnOf(Voice()))},
    };
    for (const Case& c : cases) {
        QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_FALSE(Grid().IsExposureDragging()) << c.what;
        QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(Grid().currentIndex(), Grid().indexAt(c.point)) << c.what << ": an ordinary click selects";
    }
    EXPECT_EQ(Events().Count(kWQGUpdateDragExposure), 0);
}

TEST_F(DopeSheetGrid, AutoScrollMovesOneRowWhileThePointerIsBelowTheView)
{
    // Far more rows than the view can show, so that there is something to scroll to.
    Grid().SetRowCount(200);
    // The scroll range follows the new rows once the view has laid them out.
    QCoreApplication::processEvents();
    const int before = Grid().rowAt(0);
    // The row at the lower edge of the view; the step below must bring the one after it fully into
    // sight.
    const int lastShown = Grid().rowAt(Grid().viewport()->height());
    QCursor::setPos(Grid().viewport()->mapToGlobal(QPoint(50, Grid().viewport()->height() + 5)));
    if (Grid().viewport()->mapFromGlobal(QCursor::pos()).y() <= Grid().viewport()->height() - 10)
        GTEST_SKIP() << "the platform does not move the pointer";
    // The first step happens inside this call, so the position can be checked without waiting for
    // the timer.
    Grid().StartAutoScroll();
    // One step brings the row after the (partly shown) last row into view.
    EXPECT_GT(Grid().rowAt(0), before);
    EXPECT_TRUE(Grid().viewport()->rect().contains(Grid().visualRect(Grid().model()->index(lastShown + 1, 0))));
    EXPECT_TRUE(Grid().GetAutoScrollTimer()->isActive());
    EXPECT_EQ(Grid().GetAutoScrollTimer()->interval(), DS_DopeSheetGrid::kAutoScrollInterval);
    // A single-shot timer fires once, so it must be started again for each further step. Finding
    // it active here shows that the next step is already due.
    EXPECT_TRUE(Grid().GetAutoScrollTimer()->isSingleShot());
    Grid().StopAutoScroll();
    EXPECT_FALSE(Grid().GetAutoScrollTimer()->isActive());
}

TEST_F(DopeSheetGrid, ColumnsNarrowerThanTheFloorComeBackToIt)
{
    // A width of 30 is below the floor and is raised to 40. A single event is expected, so the
    // correction must not be announced as a second change.
    Grid().setColumnWidth(0, 30);
    EXPECT_EQ(Grid().columnWidth(0), DS_DopeSheetGrid::kMinColumnWidth);
    ASSERT_EQ(Events().Count(kWQGChangeColumnSize), 1);
    // For this event m_targetFrame carries the column's new width: 40 after the correction here,
    // and the unchanged 64 in the second case.
    EXPECT_EQ(Events().Last(kWQGChangeColumnSize)->m_targetFrame, 40);
    EXPECT_EQ(Events().Last(kWQGChangeColumnSize)->m_targetColumn, AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0));
    Grid().setColumnWidth(1, 64);
    EXPECT_EQ(Events().Count(kWQGChangeColumnSize), 2);
    EXPECT_EQ(Events().Last(kWQGChangeColumnSize)->m_targetFrame, 64);
}

TEST_F(DopeSheetGrid, RowsKeepTheStandardHeight)
{
    // A height set from outside is put back at once. The height for thumbnails takes effect in all
    // rows after AdjustAllRows.
    Grid().setRowHeight(3, 50);
    EXPECT_EQ(Grid().rowHeight(3), DS_DopeSheetGrid::kRowHeight);
    Grid().SetShowThumbnail(true);
    Grid().AdjustAllRows();
    EXPECT_EQ(Grid().rowHeight(3), DS_DopeSheetGrid::kThumbnailRowHeight);
    EXPECT_EQ(Grid().rowHeight(29), DS_DopeSheetGrid::kThumbnailRowHeight);
}

TEST_F(DopeSheetGrid, ColumnMoveRuleKeepsLevelsUnderTheirParent)
{
    // Pegs have no columns: Child (under Peg) and Far (under Other) sit side by side.
    const int scan = ColumnOf(Scan());
    const int child = ColumnOf(Child());
    const int far = ColumnOf(Far());
    ASSERT_EQ(far, child + 1);
    AS_SPCompositionOrder* order = Scene().GetSPCompositionOrder();
    // Turns a column into its place in the composition order. That order has entries for pegs too,
    // so the two numbers can differ and must not be mixed.
    const auto treeOf = [&](int column) { return order->ToEntryIdx(AS_COVisIdx(AS_COVisIdx::kExposureGroup, column)); };
    struct Case
    {
        const char* what;
        int from;
        int to;
        int expectedTo; // -1: refused
    };
    // One past the last column stands for a move to the very end, and it must come out as the
    // entry of the last column, last - 1.
    const int last = Grid().GetColumnCount();
    const Case cases[] = {
        {"a child among another peg's children", child, far + 1, -1},
        {"a child to the first column", child, 0, -1},
        {"a top-level level to the first column", scan, 0, treeOf(0)},
        {"a top-level level past the last column", scan, last, treeOf(last - 1)},
    };
    for (const Case& c : cases) {
        // The call changes both numbers in place, so copies are passed and the case keeps its own.
        // The source is converted even for a refused move; the refusal shows in the target, which
        // becomes -1.
        int from = c.from;
        int to = c.to;
        Grid().GetAbsoluteColumnIndexForMove(from, to);
        EXPECT_EQ(from, treeOf(c.from)) << c.what;
        EXPECT_EQ(to, c.expectedTo) << c.what;
    }
}

TEST_F(DopeSheetGrid, RefusedHeaderMoveSendsNothingAndKeepsTheColumns)
{
    const int child = ColumnOf(Child());
    const int far = ColumnOf(Far());
    // Moves the header section as a drag by the user would. The grid must put the section back
    // itself, or the header and the columns would no longer agree.
    Grid().horizontalHeader()->moveSection(child, far);
    EXPECT_EQ(Events().Count(kWQGGridReOrder), 0);
    EXPECT_EQ(Grid().horizontalHeader()->visualIndex(child), child) << "the header keeps no move of its own";
}

TEST_F(DopeSheetGrid, AcceptedHeaderMoveReportsTheTreeIndicesAndSelectsTheColumn)
{
    const int ink = ColumnOf(Ink());
    const int scan = ColumnOf(Scan());
    ASSERT_EQ(scan, ink + 1) << "Ink and Scan are neighbours at the top level";
    AS_SPCompositionOrder* order = Scene().GetSPCompositionOrder();
    const int inkEntry = order->ToEntryIdx(AS_COVisIdx(AS_COVisIdx::kExposureGroup, ink));
    Grid().horizontalHeader()->moveSection(scan, ink);
    ASSERT_EQ(Events().Count(kWQGGridReOrder), 1);
    // Scan's entry follows Ink's directly, so the event must carry the entry after Ink's as its
    // source and Ink's own as its target.
    EXPECT_EQ(Events().Last(kWQGGridReOrder)->m_from, inkEntry + 1);
    EXPECT_EQ(Events().Last(kWQGGridReOrder)->m_to, inkEntry);
    // Accepted moves are put back in the header as well: the event asks for the new order, and the
    // header keeps none of its own. The selection already goes to the column the level is moving
    // to.
    EXPECT_EQ(Grid().horizontalHeader()->visualIndex(scan), scan);
    EXPECT_EQ(Grid().currentIndex().column(), ink);
    EXPECT_TRUE(Grid().selectionModel()->isColumnSelected(ink, QModelIndex()));
}

TEST_F(DopeSheetGrid, SelectionAndScrollingAreReported)
{
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(1, InkColumn()));
    // At least one event is asked for, not an exact number, since a click may change the selection
    // in more than one step.
    EXPECT_GE(Events().Count(kWQGSelectionChange), 1);
    Grid().SetRowCount(500);
    // The scroll bar's range follows the new rows once events are handled; before that the new
    // value could be cut back to the old range.
    QCoreApplication::processEvents();
    Grid().verticalScrollBar()->setValue(Grid().verticalScrollBar()->value() + 10);
    EXPECT_GE(Events().Count(kWQGRefreshList), 1);
}

TEST_F(DopeSheetGrid, DoubleClickOnAPlainSoundSelectsItsClip)
{
    const int voice = ColumnOf(Voice());
    long first = 0;
    long last = 0;
    // Fills in the first and last frame of the clip that covers frame 3. Both belong to the clip,
    // so the frame after the last one must stay unselected.
    ASSERT_TRUE(Voice().GetSoundRangeAt(3, first, last));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(3, voice));
    EXPECT_TRUE(Grid().selectionModel()->isSelected(Grid().model()->index(static_cast<int>(first), voice)));
    EXPECT_TRUE(Grid().selectionModel()->isSelected(Grid().model()->index(static_cast<int>(last), voice)));
    EXPECT_FALSE(Grid().selectionModel()->isSelected(Grid().model()->index(static_cast<int>(last) + 1, voice)));
}

TEST_F(DopeSheetGrid, TipsShowAnnotationsOnlyWhileNotesAreShown)
{
    Ink().SetAnnotation(UT_String("ink note"));
    DS_DopeSheetGridHeaderTip headerTip(&Grid());
    DS_DopeSheetGridViewportTip cellTip(&Grid());
    QHeaderView* header = Grid().horizontalHeader();
    // A point inside Ink's header, 10 pixels from the section's left edge, in the header's own
    // coordinates.
    const QPoint inkHeader(header->sectionViewportPosition(InkColumn()) + 10, 5);
    EXPECT_EQ(headerTip.TipText(inkHeader), UT_String("ink note"));
    EXPECT_EQ(cellTip.TipText(CellCentre(3, InkColumn())), UT_String("note"));
    EXPECT_EQ(cellTip.TipText(CellCentre(2, InkColumn())), UT_String()) << "a cell without a note";
    EXPECT_EQ(headerTip.TipText(QPoint(header->sectionViewportPosition(ColumnOf(Scan())) + 10, 5)), UT_String());
    // Hiding the notes silences both tips, although the annotations themselves are still in the
    // scene.
    Grid().SetShowNotes(false);
    EXPECT_EQ(headerTip.TipText(inkHeader), UT_String());
    EXPECT_EQ(cellTip.TipText(CellCentre(3, InkColumn())), UT_String());
}

TEST_F(DopeSheetGrid, MenusFollowTheColumnKind)
{
    UseMenus();
    const DS_DopeSheetGridItem& item = Grid().GetItem();
    ASSERT_NE(Grid().GetElementMenu(), nullptr);
    EXPECT_EQ(item.GetCellMenu(0, InkColumn()), Grid().GetMenu("drawing"));
    EXPECT_EQ(item.GetCellMenu(0, ColumnOf(Scan())), Grid().GetMenu("image"));
    // Frame 0 holds a plain sound, yet the lip-sync menu is expected: the level's content decides,
    // not the cell's.
    EXPECT_EQ(item.GetCellMenu(0, ColumnOf(Voice())), Grid().GetMenu("lipsync")) << "the level holds lip-sync";
    EXPECT_EQ(item.GetTopMenu(ColumnOf(Voice())), Grid().GetMenu("lipsyncTop"));
    EXPECT_EQ(item.GetTopMenu(InkColumn()), Grid().GetMenu("elementTop"));
    EXPECT_EQ(item.GetCellMenu(0, Grid().GetColumnCount()), nullptr) << "outside the columns";
    EXPECT_EQ(item.GetTopMenu(Grid().GetColumnCount()), nullptr);
    // Keeps the comparisons above from passing on two null pointers when the menus were not
    // loaded.
    EXPECT_NE(Grid().GetMenu("drawing"), nullptr);
}

TEST_F(DopeSheetGrid, SoundMenuListsTheSoundsInUseAfterItsFixedItems)
{
    UseMenus();
    QMenu* sound = Grid().GetMenu("sound");
    ASSERT_NE(sound, nullptr);
    // Counted before the sounds are added, so it is also the position of the first added item.
    const int fixed = static_cast<int>(sound->actions().size());
    std::vector<UT_String> names;
    MMX_SoundBuffer::GetSoundNameList(names);
    ASSERT_FALSE(names.empty());
    Grid().GetItem().InsertRecentSoundMenuItems(sound);
    ASSERT_EQ(static_cast<std::size_t>(sound->actions().size()), fixed + names.size());
    EXPECT_EQ(sound->actions().at(fixed)->text(), names.front().ToQString());
    EXPECT_EQ(sound->actions().at(fixed)->data().toInt(), 2);
    // Takes out just the items that were added, so the menu can be filled anew each time without
    // losing its fixed items.
    Grid().GetItem().ClearRecentSoundMenuItems(sound);
    EXPECT_EQ(static_cast<int>(sound->actions().size()), fixed);
}

TEST_F(DopeSheetGrid, SoundPictureOfAFrameWithoutSoundShowsTheCentreLine)
{
    const std::unique_ptr<AS_SoundLevel> empty(AS_SoundLevel::BuildLevel(UT_String("Silent"), 4001));
    // Tries a level with no sound at all and a frame of Voice where nothing plays; both must give
    // the same plain picture.
    for (const AS_SoundLevel* level : {empty.get(), &Voice()}) {
        const QImage picture = DS_SoundThumbnailMgr::GetPixmap(level, 16, 0x00FFFFFF);
        ASSERT_EQ(picture.size(), QSize(DS_SoundThumbnailMgr::kWidth, DS_SoundThumbnailMgr::kHeight));
        // The centre line runs down the picture at x = 32. The point at x = 20 is beside it and
        // must keep the white passed in as the background.
        EXPECT_EQ(picture.pixelColor(32, 25), QColor(Qt::black));
        EXPECT_EQ(picture.pixelColor(20, 25), QColor(Qt::white));
    }
}

TEST_F(DopeSheetGrid, SoundPictureOfAQuietFrameStaysNearTheCentreLine)
{
    const QImage picture = DS_SoundThumbnailMgr::GetPixmap(&Voice(), 2, 0x00FFFFFF);
    // The fixture's sound is quiet: its bars stay near the centre line.
    EXPECT_EQ(picture.pixelColor(32, 10), QColor(Qt::black));
    // Near the left edge the picture must still be white; a louder sound would have bars reaching
    // further out from the line at x = 32.
    EXPECT_EQ(picture.pixelColor(2, 10), QColor(Qt::white));
}
