/*
 * Drives the element list of a shown CDopeSheetView with mouse clicks and DropItem calls, then
 * compares the list's rows, the scene's composition order, the grid's current cell and the undo
 * history. Two numberings run side by side: an entry is a position in the composition order, a row
 * is a position in the list. EntryOf and RowOf lead from a level to each, and a row's GetIndex
 * leads back to its entry. Clicks are aimed with the list's laid-out item rectangles, so the view
 * has to be on screen first.
 */
#include "app/dopesheet/CQDTListBox.h"
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/support/ScratchHome.h"

#include <QTest>

#include <string>
#include <vector>

// The window's element list beside its grid, over the grid fixture's scene.
class CQDTListBoxTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        // The fixture's scene has to exist before the view is built over it.
        DopeSheetGridFixture::SetUp();
        m_view = std::make_unique<CDopeSheetView>(nullptr);
        m_view->GetImpl()->SetShowElementList(true);
        m_view->resize(1200, 800);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        ASSERT_NE(List(), nullptr);
        // A fixed size gives the rows room for both click targets, the visibility box and the
        // right end of the name.
        List()->resize(200, 400);
    }
    void TearDown() override
    {
        // The view goes first, while the fixture it was built over is still up.
        m_view.reset();
        DopeSheetGridFixture::TearDown();
    }

    CQDTListBox* List() { return m_view->GetImpl()->GetElementList(); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }
    const AS_SPCompositionOrder& Order() { return *Scene().GetSPCompositionOrder(); }
    int EntryOf(const AS_DopeSheetLevelObj& level) { return Order().GetIdxFromLevelId(level.GetLevelId()); }
    // Goes level, entry, item, row, because an entry cannot serve as a row: the order also holds
    // pegs.
    int RowOf(const AS_DopeSheetLevelObj& level) { return List()->row(List()->GetItem(EntryOf(level))); }
    // Gives null for a row out of range, and the callers dereference the result unchecked, so pass
    // only rows below count().
    DS_ElementListItem* Row(int row) { return dynamic_cast<DS_ElementListItem*>(List()->item(row)); }

    // The rows as the user reads them: names, "(h)" after a hidden one.
    std::string Rows()
    {
        std::string rows;
        for (int row = 0; row < List()->count(); ++row)
            rows += (row ? " " : "") + Row(row)->GetLevelName().toStdString() + (Row(row)->IsVisible() ? "" : "(h)");
        return rows;
    }
    // The names of the composition order, pegs included, as the controller reorders them.
    std::string OrderNames()
    {
        std::string names;
        for (int entry = 0; entry < Order().GetSize(); ++entry)
            names +=
                (entry ? " " : "") + Order().GetLevelPtr(unsigned(entry))->GetLevelName().ToQString().toStdString();
        return names;
    }
    void ClickBox(const AS_DopeSheetLevelObj& level)
    {
        // visualItemRect answers in viewport coordinates, hence the click on viewport().
        // VisibilityRect is relative to a row's corner and is moved there before its centre is
        // taken.
        const QRect row = List()->visualItemRect(List()->GetItem(EntryOf(level)));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          DS_ElementListItem::VisibilityRect()->translated(row.topLeft()).center());
    }
    void ClickName(const AS_DopeSheetLevelObj& level)
    {
        const QRect row = List()->visualItemRect(List()->GetItem(EntryOf(level)));
        // Five pixels in from the right edge, at the row's middle height, to land away from the
        // visibility box.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 5, row.center().y()));
    }
    // The box is a toggle, so this hides only an element that is shown at the time; a second call
    // would show it again.
    void Hide(const AS_DopeSheetLevelObj& level) { ClickBox(level); }

    ScratchHome m_home;
    UT_RecordingMessageHandler m_messages;
    // Declared after m_messages, whose address it takes, and therefore destroyed before it.
    UT_MsgHandlerSetter m_setter{&m_messages};
    std::unique_ptr<CDopeSheetView> m_view;
};

TEST_F(CQDTListBoxTest, ShowsEveryElementTheSheetCanShowInCompositionOrder)
{
    std::string expected;
    for (int entry = 0; entry < Order().GetSize(); ++entry) {
        const AS_DopeSheetLevelObj* level = Order().GetLevelPtr(unsigned(entry));
        if (Order().IsSupportVisible(AS_COVisIdx::kExposureGroup, level->GetLevelId()))
            expected += (expected.empty() ? "" : " ") + level->GetLevelName().ToQString().toStdString();
    }
    // Rows() would add "(h)" to a hidden element, so equality also proves that every element
    // starts out shown.
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(List()->GetVisibleLevelCount(), unsigned(List()->count()));
}

TEST_F(CQDTListBoxTest, TheBoxHidesAndShowsAndTheLastShownElementStays)
{
    ClickBox(Ink());
    EXPECT_FALSE(Order().IsLevelVisible(EntryOf(Ink())));
    EXPECT_FALSE(Row(RowOf(Ink()))->IsVisible());
    ClickBox(Ink());
    EXPECT_TRUE(Order().IsLevelVisible(EntryOf(Ink())));

    // Hide all but Ink, then Ink's box does nothing.
    for (int row = List()->count() - 1; row >= 0; --row)
        if (Row(row)->GetIndex() != EntryOf(Ink()))
            Hide(*Order().GetLevelPtr(unsigned(Row(row)->GetIndex())));
    ASSERT_EQ(List()->GetVisibleLevelCount(), 1u);
    // Taken after the loop, whose own clicks may add entries, so that only the refused click on
    // Ink is measured.
    const std::size_t entries = History().GetUndoCount();
    ClickBox(Ink());
    EXPECT_TRUE(Order().IsLevelVisible(EntryOf(Ink())));
    EXPECT_EQ(History().GetUndoCount(), entries);
}

TEST_F(CQDTListBoxTest, ANameScrollsTheGridToAShownElementOnly)
{
    DS_DopeSheetGrid& grid = *m_view->GetImpl()->GetGrid();
    ClickName(Scan());
    EXPECT_EQ(grid.currentIndex().column(), ColumnOf(Scan()));
    ClickBox(Voice());
    // Read after Voice is hidden, since hiding may itself move the current cell or add an undo
    // entry. Only the click on the name is then compared.
    const QModelIndex current = grid.currentIndex();
    const std::size_t entries = History().GetUndoCount();
    ClickName(Voice());
    EXPECT_EQ(grid.currentIndex(), current);
    EXPECT_EQ(History().GetUndoCount(), entries);
}

// Rows count hidden elements, columns do not: a move must reorder the rows' own elements.
TEST_F(CQDTListBoxTest, AMoveReordersTheRowsElementsAlsoWithAHiddenOneAbove)
{
    ClickBox(Ink());
    // rfind with position 0 tests for a prefix. The trailing space makes sure that "Voice" is a
    // whole name and that more rows follow.
    ASSERT_EQ(Rows().rfind("Ink(h) Scan Voice ", 0), 0u) << Rows();
    // Voice goes before Scan, under the hidden Ink.
    ASSERT_TRUE(List()->DropItem(RowOf(Voice()), RowOf(Scan())));
    // Voice moves from row 2 to row 1. Taken as columns these numbers would be off by one, because
    // with Ink hidden Scan stands in the first column and Voice in the second.
    EXPECT_EQ(Rows().rfind("Ink(h) Voice Scan ", 0), 0u) << Rows();
    EXPECT_EQ(OrderNames().rfind("Ink Voice Scan ", 0), 0u) << OrderNames();
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Reorder Elements"));
}

TEST_F(CQDTListBoxTest, AMoveAwayFromTheParentPegIsRefused)
{
    const std::string rows = Rows();
    const std::string order = OrderNames();
    const std::size_t entries = History().GetUndoCount();
    // Child lies under Peg; Far, the next row, under Other.
    ASSERT_TRUE(List()->DropItem(RowOf(Child()), RowOf(Far()) + 1));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(OrderNames(), order);
    EXPECT_EQ(History().GetUndoCount(), entries);
}
