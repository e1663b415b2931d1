/*
 * Exercises drag and drop on the dope sheet's cell grid, from the answer given under the pointer
 * to the scene, undo list and selection that a drop leaves. Drags from elsewhere are played by
 * calling DragEnter and DropObject on the grid, or by sending Qt events to its column header. The
 * grid's own drags begin in StartCellDrag and arrive in FakeNativeDrag, which the fixture's hook
 * override supplies and which reads the fixture's FakeDragScript, so a test fills in that script
 * before it starts the drag. Expected cells are strings with one drawing name per frame and "-"
 * for an empty one; Ink starts as "1 1 1 2 - 3".
 */
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_NativeDragSource.h"
#include "uikit/dragdrop/DD_QtDragStream.h"
#include "uikit/dragdrop/DD_QtDropReceiver.h"

#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DS_GridDragDropTestParts {

constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kExposureGroup;

// Undo labels are compared through the same string table the program reads, so the expectations
// hold whatever wording the table has for a key.
UT_String Label(const char* key)
{
    return UT_LoadString(UT_String(key), "DS_Strings");
}

// The payload as a drop receives it: written to bytes and read back, as a drag between windows carries it.
std::unique_ptr<DD_DragObject> Carried(const DD_DragObject& payload, const DD_DropMode& permitted)
{
    DB_MemFile file;
    {
        // The inner block ends the writing store's life before the file is rewound and a second
        // store reads it from the start.
        CPersistentStore out(file, true);
        DD_DragUtil::StoreDragObjectToStore(out, payload, permitted);
    }
    file.Reset();
    CPersistentStore in(file, true);
    DD_DropMode mode;
    // The mode read back is dropped, because callers already hold the permitted mode; the caller
    // owns the rebuilt object, which is separate from the payload passed in.
    return std::unique_ptr<DD_DragObject>(DD_DragUtil::GetDragObjectFromStore(in, mode, false));
}

// Where the pointer is and which keys are held when a drag reaches the grid.
struct Pointer
{
    // In viewport coordinates of the grid. The tables fill this struct by position, so the order
    // of the fields matters: {Fill(6, ink), false, true} holds Shift, and {Fill(6, ink), false,
    // false, true} holds the link key.
    QPoint point;
    bool copyKey = false;
    bool shift = false;
    bool linkKey = false;
    DD_DragMessage Message() const { return DD_DragMessage(copyKey, shift, linkKey, point.x(), point.y()); }
};

// Plays the window system's drag: the payload travels as bytes and meets the grid's receiver operations at the
// pointer, which picks the action from the keys as the Qt receiver does. A scripted drop may replace the pointer's.
struct FakeDragScript
{
    // Set at the end of SetUp, once the window exists; a drag without a scripted drop dereferences
    // it.
    DS_DopeSheetGrid* grid = nullptr;
    Pointer pointer;
    // When set, runs instead of the drop through the receiver and answers whether the drop was taken.
    std::function<bool(DD_DragObject&, const DD_DropMode& permitted)> drop;
    // What the grid's DragEnter last answered. A scripted drop bypasses DragEnter, so this then
    // keeps the value of an earlier drag.
    DD_DropMode answer;
    // Counts every drag started, refused ones too, and is not reset between the cases of one test;
    // tests with several cases compare differences.
    int drags = 0;
};

class FakeNativeDrag : public DD_NativeDragSource
{
public:
    FakeNativeDrag(DD_DragSource& owner, FakeDragScript& script) : DD_NativeDragSource(owner), m_script(script) {}

    // Returns the mode the drop was done in, or one with no action set when the grid could not use
    // the payload, refused the action or wrote nothing. The grid, as the drag's source, goes by
    // this answer.
    DD_DropMode DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload) override
    {
        ++m_script.drags;
        // The drop works on the object rebuilt from bytes, so anything the payload does not store
        // is missing here just as it would be between windows.
        const std::unique_ptr<DD_DragObject> carried = Carried(payload, permitted);
        const DD_DropMode none(false, false, false);
        // A scripted drop that is taken answers with the whole permitted mode, not with one chosen
        // action; neither DragEnter nor DragLeave is called on this path.
        if (m_script.drop)
            return m_script.drop(*carried, permitted) ? permitted : none;
        DS_DopeSheetGrid& grid = *m_script.grid;
        const DD_DragObjectDescriptor& descriptor = *carried->GetDragObjectDescriptor();
        // This refusal comes before DragEnter, so there is no drag state in the grid to clear with
        // DragLeave.
        if (grid.CanRenderWith(descriptor) == 0)
            return none;
        m_script.answer = grid.DragEnter(m_script.pointer.Message(), descriptor);
        // The link key wins over the copy key, and with neither held the action is a move.
        DD_DragAction action = m_script.pointer.linkKey   ? DD_DragAction::kLink
                               : m_script.pointer.copyKey ? DD_DragAction::kCopy
                                                          : DD_DragAction::kMove;
        if (!DD_QtDropReceiver::ActionAccepted(action, permitted, m_script.answer)) {
            // A refused drag still entered the grid, so it has to leave it again; otherwise the
            // drop indicator would stay shown.
            grid.DragLeave();
            return none;
        }
        // Starting from the grid's answer keeps its write and remove modes. The three flags are
        // then narrowed to the one action: an answer that allows both copy and move becomes a move
        // only when no key is held.
        DD_DropMode mode = m_script.answer;
        mode.m_copy = action == DD_DragAction::kCopy;
        mode.m_move = action == DD_DragAction::kMove;
        mode.m_link = action == DD_DragAction::kLink;
        return grid.DropObject(mode, *carried) ? mode : none;
    }

private:
    // A reference to the fixture's script, so a test can read answer and drags after the drag has
    // ended.
    FakeDragScript& m_script;
};

} // namespace DS_GridDragDropTestParts

// The dope sheet window over the grid fixture's scene; drags run through a scripted native drag.
class DS_GridDragDropTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the window is built over the scene it sets up.
        DopeSheetGridFixture::SetUp();
        m_view = std::make_unique<CDopeSheetView>(nullptr);
        m_view->resize(1200, 800);
        m_view->show();
        // The tests take their points from the rectangles of cells in the shown window, so its
        // layout must be settled first. A failed assertion here also keeps the test body from
        // running with a null grid in the script.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_script.grid = SheetGrid();
    }
    void TearDown() override
    {
        // The window goes while the project it shows still exists; the base fixture's TearDown
        // follows.
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

    DS_DopeSheetViewImpl& Impl() { return *m_view->GetImpl(); }
    DS_DopeSheetGrid* SheetGrid() { return m_view->GetImpl()->GetGrid(); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }
    // The row is the frame and the column an index among the visible columns. The rectangle is in
    // viewport coordinates, so it is valid for the current scroll position only.
    QRect Cell(int row, int col) { return SheetGrid()->visualRect(SheetGrid()->model()->index(row, col)); }
    // A point of the cell past the new-columns zone, and one inside it.
    QPoint Fill(int row, int col) { return Cell(row, col).center(); }
    // Three pixels in from the column's left edge, where a drop makes new columns before it
    // instead of filling it. The row does not matter for that, and row 3 is simply one that
    // exists.
    QPoint NewColumns(int col) { return Cell(3, col).topLeft() + QPoint(3, 3); }

    // The global selection: frames top to bottom of columns left to right, current at (top, current).
    void SelectGlobal(int top, int left, int bottom, int right, int current)
    {
        // Works on a copy of the global iterator; the selection and the current cell reach its
        // observers together when CopySelection puts them back.
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        cells.SetSelection(DS_GridDragDropTestParts::kGroup, top, left, bottom, right);
        cells.SetCurrentPos(top, AS_COVisIdx(DS_GridDragDropTestParts::kGroup, current));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
    }
    // Selects the block in the window's grid and drags it from the grabbed column's top cell.
    bool DragBlock(int top, int left, int bottom, int right, int grabbed)
    {
        DS_DopeSheetGrid* grid = SheetGrid();
        const QAbstractItemModel* model = grid->model();
        grid->selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)),
                                       QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current cell without touching the selection. Without it the block
        // just selected could shrink to the grabbed cell, and only that would be dragged.
        grid->selectionModel()->setCurrentIndex(model->index(top, grabbed), QItemSelectionModel::NoUpdate);
        // True means that a drag was run, not that its drop was taken: a refused drop gives true
        // as well, so tests look at the scene or the script for the outcome.
        return grid->StartCellDrag(Cell(top, grabbed).center());
    }
    // A payload of the columns over the frames, as another window's drag of them carries it.
    std::unique_ptr<DD_DragObject> CellsOf(int top, int left, int bottom, int right)
    {
        // Both ends are included, for columns and frames alike: CellsOf(0, ink, 1, ink) carries
        // the one ink column over two frames.
        AS_COVisIdxCol columns;
        for (int column = left; column <= right; ++column)
            columns.emplace_back(DS_GridDragDropTestParts::kGroup, column);
        return DD_DragUtil::BuildDragObject(Scene(), *Scene().GetSPCompositionOrder(), columns, top, bottom,
                                            DD_DragMode());
    }
    int VisibleColumns() { return Scene().GetSPCompositionOrder()->GetVisibleSize(DS_GridDragDropTestParts::kGroup); }

    ScratchHome m_home;
    UT_RecordingMessageHandler m_messages;
    // Keeps the address of m_messages, so it is declared after it and therefore destroyed before
    // it.
    UT_MsgHandlerSetter m_setter{&m_messages};
    std::unique_ptr<CDopeSheetView> m_view;
    DS_GridDragDropTestParts::FakeDragScript m_script;
    // Every native drag source the view asks for while this lives is a FakeNativeDrag on m_script.
    // The lambda captures the fixture, and being the last member the override is undone before the
    // members it uses are destroyed.
    UT_Hook<DS_DopeSheetViewImpl::NativeDragSourceFactory>::ScopedOverride m_drag{
        DS_DopeSheetViewImpl::NativeDragSourceHook(), [this](DD_DragSource& owner, QObject*) -> DD_NativeDragSource* {
            return new DS_GridDragDropTestParts::FakeNativeDrag(owner, m_script);
        }};
};

// Where a drag of cells or of an image from another window may go, and how the cells would be written.
TEST_F(DS_GridDragDropTest, AnswersTheDropTargetAndModesUnderThePointer)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    const int scan = ColumnOf(Scan());
    const int columns = VisibleColumns();
    // The cases keep plain pointers to the descriptors of this object and of the image below, so
    // both must outlive the loop.
    const std::unique_ptr<DD_DragObject> vectorCells = CellsOf(0, ink, 1, ink);
    const DD_DragImageFileDescriptor image;
    struct Case
    {
        const char* name;
        const DD_DragObjectDescriptor* dragged;
        parts::Pointer pointer;
        bool copy;
        bool link;
        bool newColumns;
        // Compared for refused drags too: the grid tracks the column under the pointer even when
        // it will not take the drop.
        int column;
        // Compared, like removeMode, only when the drag is accepted; the zeros in the refused rows
        // are placeholders.
        int writeMode;
        int removeMode;
    };
    // Twenty pixels past the right edge of the last column, where no column lies. The expected
    // drop column is then the number of columns, one more than the last index.
    const QPoint pastLast = Cell(3, columns - 1).topRight() + QPoint(20, 3);
    const std::vector<Case> cases = {
        {"cells fill a column of their kind",
         vectorCells->GetDragObjectDescriptor(),
         {Fill(6, ink)},
         true,
         false,
         false,
         ink,
         DD_DropMode::eOverwrite,
         DD_DropMode::eEmptyInPlace},
        {"with Shift they are inserted",
         vectorCells->GetDragObjectDescriptor(),
         {Fill(6, ink), false, true},
         true,
         false,
         false,
         ink,
         DD_DropMode::eInsert,
         DD_DropMode::eEmptyInPlace},
        {"not a column of another kind",
         vectorCells->GetDragObjectDescriptor(),
         {Fill(6, scan)},
         false,
         false,
         false,
         scan,
         0,
         0},
        {"but as new columns before it",
         vectorCells->GetDragObjectDescriptor(),
         {NewColumns(scan)},
         true,
         false,
         true,
         scan,
         DD_DropMode::eOverwrite,
         DD_DropMode::eEmptyInPlace},
        {"right of the last column they go after it",
         vectorCells->GetDragObjectDescriptor(),
         {pastLast},
         true,
         false,
         true,
         columns,
         DD_DropMode::eOverwrite,
         DD_DropMode::eEmptyInPlace},
        {"cells are never linked",
         vectorCells->GetDragObjectDescriptor(),
         {Fill(6, ink), false, false, true},
         false,
         false,
         false,
         ink,
         0,
         0},
        {"an image fills a bitmap column",
         &image,
         {Fill(6, scan)},
         true,
         false,
         false,
         scan,
         DD_DropMode::eOverwrite,
         DD_DropMode::eEmptyInPlace},
        {"not a vector one", &image, {Fill(6, ink)}, false, false, false, ink, 0, 0},
        {"an image is linked only into a media column",
         &image,
         {Fill(6, scan), false, false, true},
         false,
         false,
         false,
         scan,
         0,
         0},
    };
    SelectGlobal(0, ink, 1, ink, ink);
    DS_DopeSheetGrid& grid = *SheetGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DragEnter is called straight on the grid, with no drag of its own under way, so the
        // cells count as coming from another window.
        const DD_DropMode mode = grid.DragEnter(c.pointer.Message(), *c.dragged);
        EXPECT_EQ(mode.m_copy, c.copy);
        EXPECT_EQ(mode.m_link, c.link);
        // In none of these cases may the source's cells be taken away, which is why no row has a
        // move column.
        EXPECT_FALSE(mode.m_move);
        EXPECT_EQ(grid.IsDropAsNewColumns(), c.newColumns);
        EXPECT_EQ(grid.GetDropColumn().GetIndex(), c.column);
        if (mode.IsDrop()) {
            EXPECT_EQ(mode.m_writeMode, c.writeMode);
            EXPECT_EQ(mode.m_removeMode, c.removeMode);
        }
        // A bar at the column's edge for new columns, a line across the top of the first frame to fill otherwise.
        const QRect indicator = grid.DropIndicatorRect().translated(-grid.horizontalScrollBar()->value(),
                                                                    -grid.verticalScrollBar()->value());
        // The grid gives the rectangle in scrolled contents coordinates; taking off the scroll
        // offsets above makes it comparable with the viewport rectangles of the cells.
        if (c.newColumns) {
            EXPECT_EQ(indicator.width(), 3);
            EXPECT_GE(indicator.height(), grid.viewport()->height());
        } else {
            // Row 6 is right for each case that reaches this branch, since they all point at frame
            // 6. Refused ones come here as well: the line is placed for them too.
            const QRect cell = Cell(6, c.column);
            EXPECT_EQ(indicator.left(), cell.left());
            // The line straddles the upper edge of the cell: from 2 pixels above its top, 5 pixels
            // high, it covers the cell's top pixel row and the two below it.
            EXPECT_EQ(indicator.top(), cell.top() - 2);
            EXPECT_EQ(indicator.height(), 5);
        }
        // Clears the drag state, so that the next case does not start from this one's column or
        // indicator.
        grid.DragLeave();
        EXPECT_FALSE(grid.IsDropIndicatorShown());
    }
}

TEST_F(DS_GridDragDropTest, TheIndicatorIsPaintedOverTheCellsAndGoesWithTheDrag)
{
    const int ink = ColumnOf(Ink());
    const std::unique_ptr<DD_DragObject> cells = CellsOf(0, ink, 1, ink);
    DS_DopeSheetGrid& grid = *SheetGrid();
    // On the cell's top pixel row, which the 5 pixel line covers, and 20 pixels in from the left
    // edge.
    const QPoint onLine = Cell(6, ink).topLeft() + QPoint(20, 0);
    // The colour is taken before the drag as the reference. grab() renders the viewport at once,
    // so no paint event has to be awaited before any of the three comparisons.
    const QColor plain = grid.viewport()->grab().toImage().pixelColor(onLine);
    grid.DragEnter(DS_GridDragDropTestParts::Pointer{Fill(6, ink)}.Message(), *cells->GetDragObjectDescriptor());
    EXPECT_NE(grid.viewport()->grab().toImage().pixelColor(onLine), plain);
    grid.DragLeave();
    EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(onLine), plain);
}

TEST_F(DS_GridDragDropTest, BelowTheLastRowCellsAreNotFilledButNewColumnsStartAtFrameZero)
{
    const int ink = ColumnOf(Ink());
    const std::unique_ptr<DD_DragObject> cells = CellsOf(0, ink, 1, ink);
    DS_DopeSheetGrid& grid = *SheetGrid();
    grid.SetRowCount(10);
    // With 10 rows the last is row 9; three row heights below its centre is past the end of the
    // rows, which the assertion on rowAt confirms.
    const QPoint below = Cell(9, ink).center() + QPoint(0, 3 * grid.rowHeight(9));
    ASSERT_EQ(grid.rowAt(below.y()), -1);
    SelectGlobal(0, ink, 1, ink, ink);
    EXPECT_FALSE(
        grid.DragEnter(DS_GridDragDropTestParts::Pointer{below}.Message(), *cells->GetDragObjectDescriptor()).IsDrop());
    // The same height below the rows, but 3 pixels from the column's left edge, so only the
    // horizontal position separates the accepted drag from the refused one.
    const QPoint belowInZone(Cell(9, ink).left() + 3, below.y());
    const DD_DropMode mode =
        grid.DragEnter(DS_GridDragDropTestParts::Pointer{belowInZone}.Message(), *cells->GetDragObjectDescriptor());
    ASSERT_TRUE(mode.m_copy);
    const int before = VisibleColumns();
    ASSERT_TRUE(grid.DropObject(mode, *cells));
    EXPECT_EQ(VisibleColumns(), before + 1);
    // The new column is inserted before the ink column and takes over its index, so looking up the
    // old index finds the copy, with the original one place to the right.
    const AS_DrawingLevelObj* copy = dynamic_cast<const AS_DrawingLevelObj*>(
        Scene().GetSPCompositionOrder()->GetLevelVisiblePtr(DS_GridDragDropTestParts::kGroup, ink));
    ASSERT_NE(copy, nullptr);
    // The two carried frames start at frame 0, although the pointer was below the last row.
    EXPECT_EQ(Exposed(*copy), "1 1");
}

// A drop is taken, for the drag's source, only when something was written: a grid whose observer writes nothing
// answers no drop, and the controller's write is one undo entry.
TEST_F(DS_GridDragDropTest, TheGridAnswersADropOnlyWhenItWasWritten)
{
    const int ink = ColumnOf(Ink());
    const std::unique_ptr<DD_DragObject> cells = CellsOf(0, ink, 1, ink);
    SelectGlobal(0, ink, 1, ink, ink);
    const DS_GridDragDropTestParts::Pointer pointer{Fill(8, ink)};
    // The base fixture's own grid, whose observer records events instead of writing. Its geometry
    // differs from the window's, so the pointer for it is built from its own cell rectangle.
    DS_DopeSheetGrid& recorded = Grid();
    const DD_DropMode fixtureMode = recorded.DragEnter(
        DS_GridDragDropTestParts::Pointer{recorded.visualRect(recorded.model()->index(8, ink)).center()}.Message(),
        *cells->GetDragObjectDescriptor());
    ASSERT_TRUE(fixtureMode.m_copy);
    // The event was sent, as the count below shows, yet the answer is false: it comes from what
    // the observer did with the event, not from the sending.
    EXPECT_FALSE(recorded.DropObject(fixtureMode, *cells));
    EXPECT_EQ(Events().Count(kWQDropDrag), 1);

    DS_DopeSheetGrid& sheet = *SheetGrid();
    const std::size_t entries = History().GetUndoCount();
    const DD_DropMode mode = sheet.DragEnter(pointer.Message(), *cells->GetDragObjectDescriptor());
    ASSERT_TRUE(sheet.DropObject(mode, *cells));
    // Frames 0 and 1 land at 8 and 9; frames 6 and 7, past the old end, stay empty and show as
    // "-".
    EXPECT_EQ(Exposed(Ink()), "1 1 1 2 - 3 - - 1 1");
    // Asserted before the label is read, since the label belongs to the newest entry and would
    // otherwise be that of some earlier one.
    ASSERT_EQ(History().GetUndoCount(), entries + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(DS_DopeSheetViewImpl::s_dropLabel));
    // The dropped cell is selected.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetTopFrame(), 8);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelIdx(DS_GridDragDropTestParts::kGroup).GetIndex(), ink);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(Ink()), "1 1 1 2 - 3");
}

// A drag of the grid's own cells: one undo entry labelled by what the drop did, undone at once, and the dropped
// block selected.
TEST_F(DS_GridDragDropTest, OwnDragsAreOneUndoStepLabelledByTheDrop)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    struct Case
    {
        const char* name;
        // First and last frame of the dragged block, both included.
        int top;
        int bottom;
        parts::Pointer pointer;
        const char* labelKey;
        std::string exposed;
        int selectedTop;
    };
    // The third case traced: frames 3 to 5 are emptied, leaving "1 1 1", then Shift inserts "2 -
    // 3" at frame 1 and pushes the remaining two frames down, which gives "1 2 - 3 1 1". The first
    // two overwrite at frame 8 and shift nothing.
    const std::vector<Case> cases = {
        {"a copy leaves the source", 0, 1, {Fill(8, ink), true}, "IDS_DS_EDIT_COPY", "1 1 1 2 - 3 - - 1 1", 8},
        {"a move empties the source", 0, 1, {Fill(8, ink)}, "IDS_DS_EDIT_MOVE", "- - 1 2 - 3 - - 1 1", 8},
        {"a move upwards keeps its target", 3, 5, {Fill(1, ink), false, true}, "IDS_DS_EDIT_MOVE", "1 2 - 3 1 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_script.pointer = c.pointer;
        const std::vector<unsigned char> before = SceneBytes(Scene());
        const std::size_t entries = History().GetUndoCount();
        ASSERT_TRUE(DragBlock(c.top, ink, c.bottom, ink, ink));
        EXPECT_EQ(Exposed(Ink()), c.exposed);
        ASSERT_EQ(History().GetUndoCount(), entries + 1);
        EXPECT_EQ(History().GetUndoLabel(), parts::Label(c.labelKey));
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetTopFrame(), c.selectedTop);
        // The selection keeps the block's height: for the move upwards it runs from 1 to 1 + 5 - 3
        // = 3.
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetBottomFrame(), c.selectedTop + c.bottom - c.top);
        EXPECT_TRUE(SheetGrid()->selectionModel()->isSelected(SheetGrid()->model()->index(c.selectedTop, ink)));
        // A flag left set would make the grid treat a later drag from another window as its own.
        EXPECT_FALSE(SheetGrid()->IsInternalDrag());
        ASSERT_TRUE(History().Undo());
        // Comparing the stored bytes of the scene also catches changes that the exposure string
        // does not show.
        EXPECT_EQ(SceneBytes(Scene()), before);
        // Drops the entry just undone, so each case starts with the scene and history as the first
        // one found them.
        History().ClearRedoList();
    }
}

// A press and a move over the cells drag them away only when the pressed cell was selected before; from any other
// cell the move selects the cells it passes over.
TEST_F(DS_GridDragDropTest, OnlyAPressOnASelectedCellDragsAPressElsewhereSelectsWhatThePointerPasses)
{
    const int ink = ColumnOf(Ink());
    DS_DopeSheetGrid* grid = SheetGrid();
    QWidget* viewport = grid->viewport();
    const QAbstractItemModel* model = grid->model();
    // The drop is declined, so a drag that starts changes nothing in the scene and only the
    // counter tells that it ran.
    m_script.drop = [](DD_DragObject&, const DD_DropMode&) { return false; };
    struct Case
    {
        const char* name;
        bool pressedCellSelected;
        int drags;
    };
    for (const Case& c : {Case{"an unselected cell", false, 0}, Case{"a selected cell", true, 1}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves the cells it passed selected, which would turn the next press into
        // one on a selected cell.
        grid->selectionModel()->clearSelection();
        if (c.pressedCellSelected)
            grid->selectionModel()->select(model->index(0, ink), QItemSelectionModel::ClearAndSelect);
        const int drags = m_script.drags;
        QTest::mousePress(viewport, Qt::LeftButton, {}, Fill(0, ink));
        for (int row = 1; row <= 3; ++row) {
            // The drag starts only where the window system's pointer is over a cell.
            QCursor::setPos(viewport->mapToGlobal(Fill(row, ink)));
            // The synthetic event carries the move to the viewport, while the cursor set above is
            // what the grid asks the window system for; both must point at the same cell.
            QTest::mouseMove(viewport, Fill(row, ink));
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, Fill(3, ink));
        // Three moves with the button held still make just one drag from a selected cell.
        EXPECT_EQ(m_script.drags - drags, c.drags);
        if (c.drags == 0) {
            EXPECT_TRUE(grid->selectionModel()->isSelected(model->index(0, ink)));
            EXPECT_TRUE(grid->selectionModel()->isSelected(model->index(3, ink)));
        }
    }
}

TEST_F(DS_GridDragDropTest, OwnCellsDroppedOntoThemselvesOrNowhereLeaveNoTrace)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    const std::vector<unsigned char> before = SceneBytes(Scene());
    const std::size_t entries = History().GetUndoCount();
    // Frame 1 lies inside the dragged block of frames 0 to 2 and no key is held, so this would be
    // a move of the cells onto themselves.
    m_script.pointer = {Fill(1, ink)};
    ASSERT_TRUE(DragBlock(0, ink, 2, ink, ink));
    EXPECT_FALSE(m_script.answer.IsDrop());
    // The second drag stands for one released where nobody takes it; it skips DragEnter, so the
    // answer is checked before this.
    m_script.drop = [](DD_DragObject&, const DD_DropMode&) { return false; };
    ASSERT_TRUE(DragBlock(0, ink, 2, ink, ink));
    // Shows that both drags really ran, so that the unchanged scene below is not the result of
    // drags that never started.
    EXPECT_EQ(m_script.drags, 2);
    EXPECT_EQ(SceneBytes(Scene()), before);
    EXPECT_EQ(History().GetUndoCount(), entries);
    // A mark left open would make later, unrelated commands part of the same undo entry.
    EXPECT_FALSE(History().IsUndoMarkOpen());
}

TEST_F(DS_GridDragDropTest, OwnLevelsDroppedAsNewColumnsAreOneEntryThatUndoRemoves)
{
    const int ink = ColumnOf(Ink());
    const int scan = ColumnOf(Scan());
    const int columns = VisibleColumns();
    // The fixture's order of the two columns is not assumed; the block always runs from the left
    // one to the right one.
    const int left = std::min(ink, scan);
    const int right = std::max(ink, scan);
    const std::size_t entries = History().GetUndoCount();
    m_script.pointer = {NewColumns(left), true};
    ASSERT_TRUE(DragBlock(0, left, 5, right, ink));
    // Each column of the block is copied, including any between the two: with ink at 1 and scan at
    // 3, 3 - 1 + 1 = 3 are added.
    EXPECT_EQ(VisibleColumns(), columns + right - left + 1);
    ASSERT_EQ(History().GetUndoCount(), entries + 1);
    EXPECT_EQ(History().GetUndoLabel(), DS_GridDragDropTestParts::Label("IDS_DS_EDIT_COPY"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(VisibleColumns(), columns);
}

// A move that closes the gap removes the dragged cells first; the block must still land where the user pointed.
TEST_F(DS_GridDragDropTest, AMoveClosingTheGapLandsWhereThePointerWas)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    struct Case
    {
        const char* name;
        // Counted in frames as they were before the block is taken out. Target 8 lies below the
        // block of 3 frames, so it becomes 8 - 3 = 5, and targets 4 and 5, inside the block,
        // become its top, 3. Targets 0 and 1 lie above it and stay.
        int target;
        std::string exposed;
    };
    // The block is frames 3 to 5 ("2 - 3") of "1 1 1 2 - 3".
    const std::vector<Case> cases = {
        {"at frame 0", 0, "2 - 3 1 1 1"},
        {"above the block", 1, "1 2 - 3 1 1"},
        {"inside the block: back at its top", 4, "1 1 1 2 - 3"},
        {"on its last frame", 5, "1 1 1 2 - 3"},
        {"below the block: up by its height", 8, "1 1 1 - - 2 - 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sends the drop event directly, because the mode needed here, insert with the source's
        // gap closed, is set by hand rather than derived from the pointer and keys. The lambda
        // refers to the loop's case, so it is replaced in each pass.
        m_script.drop = [&](DD_DragObject& payload, const DD_DropMode&) {
            DD_DropMode mode(false, true, false);
            mode.m_writeMode = DD_DropMode::eInsert;
            mode.m_removeMode = DD_DropMode::eRemoveAndShift;
            return SheetGrid()->WQDropDrag(nullptr, &payload, mode, false, AS_COVisIdx(parts::kGroup, ink), c.target);
        };
        const std::vector<unsigned char> before = SceneBytes(Scene());
        ASSERT_TRUE(DragBlock(3, ink, 5, ink, ink));
        EXPECT_EQ(Exposed(Ink()), c.exposed);
        EXPECT_EQ(History().GetUndoLabel(), parts::Label("IDS_DS_EDIT_MOVE"));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(SceneBytes(Scene()), before);
        History().ClearRedoList();
    }
}

// A move whose drop writes nothing (cells of another kind) must not lose the cells it took away first.
TEST_F(DS_GridDragDropTest, AnOwnMoveThatWritesNothingPutsTheCellsBack)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    const int scan = ColumnOf(Scan());
    const std::vector<unsigned char> before = SceneBytes(Scene());
    const std::size_t entries = History().GetUndoCount();
    // Starts as true so that the check below fails if the scripted drop is never reached.
    bool answered = true;
    m_script.drop = [&](DD_DragObject& payload, const DD_DropMode&) {
        const DD_DropMode move(false, true, false);
        // Going straight to the event passes by DragEnter, which would refuse a bitmap column for
        // vector cells, so the write itself is what has to fail.
        answered = SheetGrid()->WQDropDrag(nullptr, &payload, move, false, AS_COVisIdx(parts::kGroup, scan), 0);
        return answered;
    };
    ASSERT_TRUE(DragBlock(0, ink, 2, ink, ink));
    EXPECT_FALSE(answered);
    EXPECT_EQ(SceneBytes(Scene()), before);
    // The removal and its restoration must not show up as an entry that undoes nothing.
    EXPECT_EQ(History().GetUndoCount(), entries);
}

TEST_F(DS_GridDragDropTest, ALinkedImageIsRefusedInATemplateScene)
{
    const DopeSheetLevelId id = Scene().GetNextLevelId();
    Scene().AddLevel(AS_MediaLinkLevelObj::BuildLevel(UT_String("Clip"), id));
    // The list of visible levels is refreshed before the view, which otherwise would not yet have
    // a column for the new level; the assertion on the column index confirms there is one.
    Scene().GetSPCompositionOrder()->UpdateVisibleLevels();
    Impl().InternalUpdate();
    const int clip = ColumnOf(*Scene().GetLevelPtr(id));
    ASSERT_GE(clip, 0);
    DS_DopeSheetGrid& grid = *SheetGrid();
    const DD_DragImageFileDescriptor image;
    const DS_GridDragDropTestParts::Pointer linking{Fill(2, clip), false, false, true};
    // The same pointer and image are accepted first, so the refusal below can only come from the
    // switch.
    EXPECT_TRUE(grid.DragEnter(linking.Message(), image).m_link);
    grid.EnableMediaLink(false);
    EXPECT_FALSE(grid.DragEnter(linking.Message(), image).IsDrop());
}

// What each event of the protocol does to the scene, the settings and the grid.
TEST_F(DS_GridDragDropTest, DispatchesEachEvent)
{
    namespace parts = DS_GridDragDropTestParts;
    const int ink = ColumnOf(Ink());
    const AS_SPCompositionOrder& order = *Scene().GetSPCompositionOrder();
    // Position in the composition order, which is what the level events take. It is not the same
    // as a visible column index, which the cell events take.
    const int inkEntry = order.GetIdxFromLevelId(Ink().GetLevelId());
    const int scanEntry = order.GetIdxFromLevelId(Scan().GetLevelId());
    const int voice = ColumnOf(Voice());
    // The name of the first registered sound is read next, and front() on an empty registry would
    // be undefined.
    ASSERT_FALSE(MMX_SoundBuffer::GetRegistry().empty());
    const UT_String sound = MMX_SoundBuffer::GetRegistry().front()->GetSoundName();
    // Declared before the table because a check captures it by reference; the loop fills it before
    // each event.
    std::vector<unsigned char> voiceBefore;
    DS_DopeSheetGrid& grid = *SheetGrid();
    struct Row
    {
        const char* name;
        std::function<void()> send;
        // Null when the undo label is not checked. A row with neither a label nor a check must
        // leave the scene and the undo list unchanged.
        const char* labelKey;
        std::function<void()> check;
    };
    // The rows share one scene and are not undone, so their order matters: the exposure drag
    // builds on the renamed cell, each reorder and the hide are reversed by a later row, and the
    // import by name uses the voice cell selected by the row before it.
    const std::vector<Row> rows = {
        {"hide", [&] { grid.WQLevelHide(nullptr, inkEntry); }, "IDS_HIDE_ELEMENT",
         [&] { EXPECT_FALSE(order.IsLevelVisible(order.GetIdxFromLevelId(Ink().GetLevelId()))); }},
        {"show", [&] { grid.WQLevelVisible(nullptr, inkEntry); }, "IDS_SHOW_ELEMENT",
         [&] { EXPECT_TRUE(order.IsLevelVisible(order.GetIdxFromLevelId(Ink().GetLevelId()))); }},
        {"reorder from the grid", [&] { grid.WQGGridReOrder(nullptr, inkEntry, scanEntry); }, "IDS_REORDER_ELEMENT",
         [&] { EXPECT_EQ(order.GetIdxFromLevelId(Ink().GetLevelId()), scanEntry); }},
        {"reorder from the list",
         [&] { grid.WQListReOrder(nullptr, order.GetIdxFromLevelId(Ink().GetLevelId()), inkEntry); },
         "IDS_REORDER_ELEMENT", [&] { EXPECT_EQ(order.GetIdxFromLevelId(Ink().GetLevelId()), inkEntry); }},
        {"rename a cell",
         [&] {
             // Frame 4 is the empty one between drawings 2 and 3; naming it puts "9" there.
             SelectGlobal(4, ink, 4, ink, ink);
             grid.WQGRenameCell(nullptr, UT_String("9"), false);
         },
         nullptr, [&] { EXPECT_EQ(Exposed(Ink()), "1 1 1 2 9 3"); }},
        {"drag an exposure",
         [&] {
             // Pulling the last frame from 5 to 7 holds drawing 3 over frames 6 and 7 too.
             grid.WQGUpdateDragExposure(nullptr, AS_COVisIdx(parts::kGroup, ink), 5, AS_COVisIdx(parts::kGroup, ink),
                                        7);
         },
         nullptr, [&] { EXPECT_EQ(Exposed(Ink()), "1 1 1 2 9 3 3 3"); }},
        {"a column's width", [&] { grid.WQGChangeColumnSize(nullptr, AS_COVisIdx(parts::kGroup, ink), 140); }, nullptr,
         [&] { EXPECT_EQ(Project().GetTimelineSettings()->GetColumnWidth(Ink()), 140u); }},
        {"import a sound no cell carries",
         [&] {
             // Selects a cell of the voice column, the target for this import and for the next
             // one.
             SelectGlobal(15, voice, 15, voice, voice);
             grid.WQGImportSound(nullptr, UT_String("nowhere.wav"));
         },
         nullptr,
         {}},
        {"import a sound by name", [&] { grid.WQGImportSound(nullptr, sound); }, "IDS_IMPORT_SOUND",
         [&] { EXPECT_NE(SceneBytes(Scene()), voiceBefore); }},
        {"an unknown code", [&] { Impl().OnUpdateWebQuenGrid(DS_WebQuenGridUpdateData{}); }, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t entries = History().GetUndoCount();
        const std::vector<unsigned char> before = SceneBytes(Scene());
        // Must be set before the event is sent, since the check for the imported sound compares
        // the scene with it afterwards.
        voiceBefore = before;
        row.send();
        if (row.check)
            row.check();
        if (row.labelKey) {
            ASSERT_EQ(History().GetUndoCount(), entries + 1);
            EXPECT_EQ(History().GetUndoLabel(), parts::Label(row.labelKey));
        } else if (!row.check) {
            EXPECT_EQ(History().GetUndoCount(), entries);
            EXPECT_EQ(SceneBytes(Scene()), before);
        }
    }
}

TEST_F(DS_GridDragDropTest, ScrollingToAnElementMovesTheCurrentCellUnlessItHasNoColumn)
{
    const AS_SPCompositionOrder& order = *Scene().GetSPCompositionOrder();
    const int scan = ColumnOf(Scan());
    DS_DopeSheetGrid& grid = *SheetGrid();
    // Frame 6 is chosen so that the test can see the row kept when the scroll changes the column.
    grid.selectionModel()->setCurrentIndex(grid.model()->index(6, ColumnOf(Ink())), QItemSelectionModel::NoUpdate);
    grid.WQScrollToLevel(nullptr, order.GetIdxFromLevelId(Scan().GetLevelId()));
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(6, scan));
    // The controller heard the move as a user's.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelIdx(DS_GridDragDropTestParts::kGroup).GetIndex(), scan);
    // The peg is in the composition order but has no column in the grid, so the current cell stays
    // where the first scroll put it.
    grid.WQScrollToLevel(nullptr, order.GetIdxFromLevelId(Peg().GetLevelId()));
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(6, scan));
}

namespace DS_GridDragDropTestParts {

// The private drag format offering copy and move, as another window's drag brings it over a widget.
std::unique_ptr<QMimeData> MimeOf(const DD_DragObject& payload)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(DD_QtDragStream::kMimeType),
                  DD_QtDragStream::Write(DD_DropMode(true, false, false), payload));
    return mime;
}

} // namespace DS_GridDragDropTestParts

// Cells dragged over the column header go in as new columns at the column under the pointer (after the last one right
// of it), from the first frame, whatever the row under the pointer would be: the header takes the drop itself.
TEST_F(DS_GridDragDropTest, CellsDroppedOnTheColumnHeaderGoInAsNewColumnsThereFromTheFirstFrame)
{
    DS_DopeSheetGrid& grid = *SheetGrid();
    QHeaderView& header = *grid.horizontalHeader();
    QWidget* const target = header.viewport();
    // Gives "-" for a frame without a drawing, so empty frames can be compared like named ones.
    const auto nameAt = [](const AS_DrawingLevelObj& level, unsigned frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawing(frame);
        return drawing ? drawing->GetNameSuffix().ToQString().toStdString() : std::string("-");
    };
    // The second pass runs on the scene with the column added by the first, which pushed ink one
    // place to the right; hence the columns and counts are worked out anew inside the loop.
    for (const bool rightOfTheLast : {false, true}) {
        SCOPED_TRACE(rightOfTheLast ? "right of the last column" : "over the ink column");
        const int ink = ColumnOf(Ink());
        const int last = VisibleColumns() - 1;
        const int column = rightOfTheLast ? last + 1 : ink;
        const int x = rightOfTheLast ? header.sectionViewportPosition(last) + header.sectionSize(last) + 10
                                     : header.sectionViewportPosition(ink) + header.sectionSize(ink) / 2;
        // A point outside the header's viewport would not be one a real drag could deliver to it.
        ASSERT_LT(x, target->width());
        const QPoint point(x, header.height() / 2);
        const std::unique_ptr<DD_DragObject> cells = CellsOf(2, ink, 3, ink);
        // Qt's drag events keep only a pointer to the mime data, so it has to live until the drop
        // has been handled.
        const std::unique_ptr<QMimeData> mime = DS_GridDragDropTestParts::MimeOf(*cells);
        const int before = VisibleColumns();
        QDragEnterEvent enter(point, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Events go to the header's viewport, the widget under the pointer. sendEvent handles them
        // before it returns, so the grid's state can be read right after.
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        EXPECT_TRUE(grid.IsDropAsNewColumns());
        EXPECT_EQ(grid.GetDropColumn().GetIndex(), column);
        // The header has no row of its own, so the drop starts at the first frame.
        EXPECT_EQ(grid.GetDropFrame(), 0);
        QDropEvent drop(QPointF(point), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        ASSERT_EQ(VisibleColumns(), before + 1);
        const auto* copy = dynamic_cast<const AS_DrawingLevelObj*>(
            Scene().GetSPCompositionOrder()->GetLevelVisiblePtr(DS_GridDragDropTestParts::kGroup, column));
        ASSERT_NE(copy, nullptr);
        // Frames 2 and 3 of the ink land at frames 0 and 1.
        EXPECT_EQ(nameAt(*copy, 0), nameAt(Ink(), 2));
        EXPECT_EQ(nameAt(*copy, 1), nameAt(Ink(), 3));
        // The drop must clear the indicator by itself, as no leave event follows it.
        EXPECT_FALSE(grid.IsDropIndicatorShown());
    }
}
