/*
 * Tests a view that shows one set of items either as icons or as a list with columns. Each
 * UI_MultipleListViewItem stands for one QListWidget item and one QTreeWidget item, and OwnerOf
 * leads back from either to it. The tests change things through the outer view and look at the
 * inner widgets, or send input to an inner widget and check the signals of the outer one. What
 * must hold throughout is that both inner views have the same items, in the same order after
 * inserts and removals.
 */
#include "uikit/windows/UI_MultipleListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

QPixmap Filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QSize IconSize(QListWidgetItem const* item)
{
    // An item without pixmaps gives an invalid size, so a comparison with a real size fails
    // instead of reading an empty list.
    QList<QSize> const sizes = item->icon().availableSizes();
    return sizes.isEmpty() ? QSize() : sizes.front();
}

// Builds a view with two columns and three items. The pixmaps differ in size, 8 for small and 32
// for large, so a test can tell from the icon's size which one is in use.
class UI_MultipleListViewTest : public ::testing::Test
{
protected:
    UI_MultipleListViewTest()
    {
        m_view.addColumn(QStringLiteral("Name"), 120);
        m_view.addColumn(QStringLiteral("Kind"), 80);
        for (char const* name : {"alpha", "beta", "gamma"}) {
            // Each item is placed after the previous one, which gives the order alpha, beta,
            // gamma. The view owns the items; m_items holds plain pointers, which dangle once a
            // test deletes an item or clears the view.
            m_items.push_back(new UI_MultipleListViewItem(
                &m_view, m_items.empty() ? nullptr : m_items.back(), Filled(QSize(8, 8), Qt::red),
                Filled(QSize(32, 32), Qt::green), QString::fromLatin1(name), QStringLiteral("drawing")));
        }
        m_view.resize(400, 300);
    }

    // The inner views are found by object name, so renaming them in the view makes these return
    // null.
    QListWidget* Icons() const { return m_view.findChild<QListWidget*>(QStringLiteral("icon view")); }
    QTreeWidget* List() const { return m_view.findChild<QTreeWidget*>(QStringLiteral("list view")); }

    // The owners in each view's order.
    std::vector<UI_MultipleListViewItem*> IconOrder() const
    {
        std::vector<UI_MultipleListViewItem*> order;
        for (int row = 0; row < Icons()->count(); ++row)
            order.push_back(UI_MultipleListViewItem::OwnerOf(Icons()->item(row)));
        return order;
    }
    std::vector<UI_MultipleListViewItem*> ListOrder() const
    {
        std::vector<UI_MultipleListViewItem*> order;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            order.push_back(UI_MultipleListViewItem::OwnerOf(List()->topLevelItem(row)));
        return order;
    }

    UI_MultipleListView m_view;
    std::vector<UI_MultipleListViewItem*> m_items;
};

TEST_F(UI_MultipleListViewTest, BothViewsHoldTheSameItemsInTheSameOrder)
{
    ASSERT_TRUE(Icons());
    ASSERT_TRUE(List());
    EXPECT_EQ(IconOrder(), m_items);
    EXPECT_EQ(ListOrder(), m_items);
    EXPECT_EQ(m_view.count(), 3);
    EXPECT_EQ(m_items[1]->text(1), QStringLiteral("drawing"));
    EXPECT_EQ(m_items[1]->IconItem()->text(), QStringLiteral("beta"));

    // Inserted after alpha, the item must come second in both views: a row put at the end of one
    // of them would break the shared order.
    auto* inserted = new UI_MultipleListViewItem(&m_view, m_items[0]);
    inserted->setText(0, QStringLiteral("between"));
    std::vector<UI_MultipleListViewItem*> const expected{m_items[0], inserted, m_items[1], m_items[2]};
    EXPECT_EQ(IconOrder(), expected);
    EXPECT_EQ(ListOrder(), expected);
    EXPECT_EQ(m_view.index(inserted), 1);
    EXPECT_EQ(m_view.itemAt(1), inserted);
    // There are four items now, so index 4 is one past the last.
    EXPECT_EQ(m_view.itemAt(4), nullptr);
    EXPECT_EQ(inserted->nextItem(), m_items[1]);
    EXPECT_EQ(inserted->prevItem(), m_items[0]);
    EXPECT_EQ(m_view.firstItem(), m_items[0]);
    EXPECT_EQ(inserted->IconItem()->text(), QStringLiteral("between")) << "column 0 names the icon too";
    EXPECT_EQ(m_view.findItem(QStringLiteral("gamma"), 0), m_items[2]);
}

TEST_F(UI_MultipleListViewTest, SwitchingModesShowsTheRightViewAndPixmapsOnce)
{
    QSignalSpy modes(&m_view, &UI_MultipleListView::modeChanged);
    // QListWidget emits itemChanged when an item's icon is set, so this spy counts the pixmap
    // updates.
    QSignalSpy iconChanges(Icons(), &QListWidget::itemChanged);
    EXPECT_EQ(m_view.mode(), UI_MultipleListView::eLargeIcons);
    EXPECT_EQ(IconSize(m_items[0]->IconItem()), QSize(32, 32));

    m_view.setMode(UI_MultipleListView::eSmallIcons);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<UI_MultipleListView::Mode>(), UI_MultipleListView::eSmallIcons);
    EXPECT_EQ(IconSize(m_items[0]->IconItem()), QSize(8, 8));
    EXPECT_EQ(m_view.currentWidget(), Icons());
    // Kept for the later check that a trip through the list mode sets no icon again.
    int const updates = iconChanges.count();
    EXPECT_EQ(updates, 3) << "one icon update per item";

    m_view.setMode(UI_MultipleListView::eSmallIcons);
    EXPECT_EQ(modes.count(), 1) << "the same mode again emits nothing";

    m_view.setMode(UI_MultipleListView::eList);
    EXPECT_EQ(m_view.currentWidget(), List());
    m_view.setMode(UI_MultipleListView::eSmallIcons);
    // Three real changes so far: small icons, list, small icons. The repeated setMode in between
    // added none.
    EXPECT_EQ(modes.count(), 3);
    EXPECT_EQ(iconChanges.count(), updates) << "back from the list, the small pixmaps are still there";

    m_view.setMode(UI_MultipleListView::eLargeIcons);
    EXPECT_EQ(IconSize(m_items[2]->IconItem()), QSize(32, 32));
}

TEST_F(UI_MultipleListViewTest, SelectionInEitherViewIsForwardedWithItsItem)
{
    std::vector<UI_MultipleListViewItem*> selected;
    std::vector<UI_MultipleListViewItem*> clicked;
    std::vector<std::pair<int, UI_MultipleListViewItem*>> buttons;
    // The signal has more than one signature, so qOverload picks the one that carries the item.
    QObject::connect(&m_view, qOverload<UI_MultipleListViewItem*>(&UI_MultipleListView::selectionChanged),
                     [&](UI_MultipleListViewItem* item) { selected.push_back(item); });
    QObject::connect(&m_view, qOverload<UI_MultipleListViewItem*>(&UI_MultipleListView::clicked),
                     [&](UI_MultipleListViewItem* item) { clicked.push_back(item); });
    QObject::connect(
        &m_view, &UI_MultipleListView::mouseButtonClicked,
        [&](int button, UI_MultipleListViewItem* item, QPoint const&, int) { buttons.emplace_back(button, item); });
    m_view.show();
    // The item rectangles and mouse events below are meant for a view that is laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));

    QRect const iconRect = Icons()->visualItemRect(m_items[1]->IconItem());
    QTest::mouseClick(Icons()->viewport(), Qt::LeftButton, {}, iconRect.center());
    // The count is left open, as one click may report the selection more than once; the last
    // report is what matters.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), m_items[1]);
    EXPECT_EQ(m_view.selectedItem(), m_items[1]);
    EXPECT_EQ(clicked, std::vector<UI_MultipleListViewItem*>{m_items[1]});
    ASSERT_EQ(buttons.size(), 1u);
    // The button is passed as an int, and Qt::LeftButton has the value 1.
    EXPECT_EQ(buttons[0].first, 1);
    EXPECT_EQ(buttons[0].second, m_items[1]);
    EXPECT_TRUE(m_items[1]->isSelected());
    EXPECT_EQ(m_view.currentItem(), m_items[1]);

    // The same checks are repeated in the list view. The connections were made to the outer view,
    // so they go on working after the switch.
    m_view.setMode(UI_MultipleListView::eList);
    QRect const listRect = List()->visualItemRect(m_items[2]->ListItem());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, listRect.center());
    EXPECT_EQ(selected.back(), m_items[2]);
    EXPECT_EQ(m_view.selectedItem(), m_items[2]);
    EXPECT_EQ(clicked.back(), m_items[2]);
    // With a point instead of an index, itemAt takes a position in the viewport of the list.
    EXPECT_EQ(m_view.itemAt(listRect.center()), m_items[2]);
    EXPECT_TRUE(m_items[2]->isSelected());
}

TEST_F(UI_MultipleListViewTest, DoubleClickOnAnIconReportsTheCursorAndColumnZero)
{
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    QSignalSpy doubleClicks(&m_view, &UI_MultipleListView::doubleClicked);
    QRect const rect = Icons()->visualItemRect(m_items[0]->IconItem());
    // A user's double click begins with a single one. Both together must give exactly one
    // doubleClicked.
    QTest::mouseClick(Icons()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(Icons()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).value<UI_MultipleListViewItem*>(), m_items[0]);
    // Events sent by QTest do not move the real cursor, so the expected position is the cursor's
    // and not the centre of the item.
    EXPECT_EQ(doubleClicks.at(0).at(1).toPoint(), QCursor::pos());
    EXPECT_EQ(doubleClicks.at(0).at(2).toInt(), 0);
}

TEST_F(UI_MultipleListViewTest, ButtonsMenusAndReturnCarryTheItemAndColumn)
{
    // Columns can be hit in the list view, so the test runs in that mode.
    m_view.setMode(UI_MultipleListView::eList);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    QSignalSpy rightPressed(&m_view, &UI_MultipleListView::rightButtonPressed);
    QSignalSpy rightClicked(&m_view, &UI_MultipleListView::rightButtonClicked);
    QSignalSpy menus(&m_view, &UI_MultipleListView::contextMenuRequested);
    QSignalSpy returns(&m_view, &UI_MultipleListView::returnPressed);

    QRect const cell = List()->visualItemRect(m_items[1]->ListItem());
    // Five pixels into column 1, at the height of the beta row, so that item and column can both
    // be checked.
    QPoint const inKindColumn(List()->columnViewportPosition(1) + 5, cell.center().y());
    // One click sends a press and a release, which must give one rightButtonPressed and one
    // rightButtonClicked.
    QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, inKindColumn);
    ASSERT_EQ(rightPressed.count(), 1);
    EXPECT_EQ(rightPressed.at(0).at(0).value<UI_MultipleListViewItem*>(), m_items[1]);
    EXPECT_EQ(rightPressed.at(0).at(1).toPoint(), List()->viewport()->mapToGlobal(inKindColumn));
    EXPECT_EQ(rightPressed.at(0).at(2).toInt(), 1);
    ASSERT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(rightClicked.at(0).at(0).value<UI_MultipleListViewItem*>(), m_items[1]);

    QPoint const below(5, List()->viewport()->height() - 2);
    // The right click above brings no context menu event with it, so one is sent directly. Its
    // position is near the bottom of the viewport, well below the three rows.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, below, List()->viewport()->mapToGlobal(below));
    QApplication::sendEvent(List()->viewport(), &menuEvent);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).value<UI_MultipleListViewItem*>(), nullptr) << "a menu asked for below the items";

    // Return reports the current item, so one is chosen first.
    m_view.setCurrentItem(m_items[2]);
    QTest::keyClick(List(), Qt::Key_Return);
    ASSERT_EQ(returns.count(), 1);
    EXPECT_EQ(returns.at(0).at(0).value<UI_MultipleListViewItem*>(), m_items[2]);
}

TEST_F(UI_MultipleListViewTest, RemovedItemsLeaveBothViews)
{
    // Selecting the item first makes the view refer to it, which is what the deletion must undo.
    m_view.setSelected(m_items[1], true);
    EXPECT_EQ(m_view.selectedItem(), m_items[1]);
    delete m_items[1];
    EXPECT_EQ(IconOrder(), (std::vector<UI_MultipleListViewItem*>{m_items[0], m_items[2]}));
    EXPECT_EQ(ListOrder(), (std::vector<UI_MultipleListViewItem*>{m_items[0], m_items[2]}));
    EXPECT_EQ(m_view.selectedItem(), nullptr) << "no pointer to a deleted item is kept";

    // Taking an item removes it from both views and clears its parent, and from then on the caller
    // has to delete it.
    m_view.takeItem(m_items[0]);
    EXPECT_EQ(IconOrder(), std::vector<UI_MultipleListViewItem*>{m_items[2]});
    EXPECT_EQ(ListOrder(), std::vector<UI_MultipleListViewItem*>{m_items[2]});
    EXPECT_EQ(m_items[0]->parent(), nullptr);
    delete m_items[0]; // taken: the caller's

    // Gives clear() a freshly added item to delete beside the one left from the fixture.
    new UI_MultipleListViewItem(&m_view);
    m_view.clear();
    EXPECT_EQ(m_view.count(), 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    new UI_MultipleListViewItem(&m_view); // deleted with the view
}

TEST_F(UI_MultipleListViewTest, SelectionModeOutsideTheFourValuesChangesNothing)
{
    m_view.setSelectionMode(UI_MultipleListView::eExtended);
    EXPECT_EQ(m_view.selectionMode(), UI_MultipleListView::eExtended);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Values on both sides of the valid range are ignored, and both inner views keep the extended
    // mode set before.
    m_view.setSelectionMode(7);
    m_view.setSelectionMode(-1);
    EXPECT_EQ(Icons()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(UI_MultipleListViewTest, OnlyTheUsersEditsAreRenames)
{
    QSignalSpy renames(&m_view,
                       qOverload<UI_MultipleListViewItem*, int, QString const&>(&UI_MultipleListView::itemRenamed));
    // These three calls change the inner Qt items too, and none of those changes may be reported
    // as a rename.
    m_items[0]->setText(0, QStringLiteral("renamed by the program"));
    m_items[0]->setRenameEnabled(0, true);
    m_items[0]->setPixmaps(QPixmap(), QPixmap());
    EXPECT_EQ(renames.count(), 0);

    // Writing to the Qt item directly goes past the setText of the outer item, so the view must
    // take it for a user's edit.
    m_items[2]->ListItem()->setText(1, QStringLiteral("typed")); // what the editor does when the user is done
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames.at(0).at(0).value<UI_MultipleListViewItem*>(), m_items[2]);
    EXPECT_EQ(renames.at(0).at(1).toInt(), 1);
    EXPECT_EQ(renames.at(0).at(2).toString(), QStringLiteral("typed"));
    EXPECT_TRUE(m_items[0]->renameEnabled(0));
    // Renaming is enabled per column, so column 1 stays off.
    EXPECT_FALSE(m_items[0]->renameEnabled(1));
}

TEST_F(UI_MultipleListViewTest, SortingFollowsTheItemsCompare)
{
    // With alpha renamed to zeta, ascending order is beta, gamma, zeta, that is items 1, 2, 0.
    m_items[0]->setText(0, QStringLiteral("zeta"));
    m_view.setSorting(0, true);
    EXPECT_EQ(IconOrder(), (std::vector<UI_MultipleListViewItem*>{m_items[1], m_items[2], m_items[0]}));
    m_view.setMode(UI_MultipleListView::eList);
    // Set again after the mode change, before the order in the list view is checked.
    m_view.setSorting(0, true);
    EXPECT_EQ(ListOrder(), (std::vector<UI_MultipleListViewItem*>{m_items[1], m_items[2], m_items[0]}));
}

TEST_F(UI_MultipleListViewTest, RemovingAColumnMovesTheLaterOnesLeft)
{
    // Name is column 0 and Kind is 1, so the new column gets index 2.
    m_view.addColumn(QStringLiteral("Size"));
    m_items[0]->setText(2, QStringLiteral("12 KB"));
    m_view.setColumnAlignment(2, Qt::AlignRight);
    // Header, item text and alignment all have to move from 2 to 1 together; one left behind would
    // belong to the wrong column.
    m_view.removeColumn(1);
    EXPECT_EQ(m_view.columns(), 2);
    EXPECT_EQ(List()->headerItem()->text(1), QStringLiteral("Size"));
    EXPECT_EQ(m_items[0]->text(1), QStringLiteral("12 KB"));
    EXPECT_EQ(m_view.columnAlignment(1), Qt::AlignRight);
}

} // namespace

namespace {

// Counts how often the view asks for drag data. Returning null gives it nothing to drag, so the
// count alone records the request.
class CountingDragView : public UI_MultipleListView
{
public:
    QMimeData* dragObject() override
    {
        ++drags;
        return nullptr;
    }
    int drags = 0;
};

} // namespace

// Whatever the mode, pulling a draggable row out of the view asks the owner for the drag.
TEST(UI_MultipleListViewDrag, ARowPulledOutOfEitherViewAsksForTheDrag)
{
    for (const UI_MultipleListView::Mode mode :
         {UI_MultipleListView::eLargeIcons, UI_MultipleListView::eSmallIcons, UI_MultipleListView::eList}) {
        // Adds the mode to a failure message, as the checks below are the same for all three.
        SCOPED_TRACE(static_cast<int>(mode));
        // A new view for each mode, so the count of drags starts at zero.
        CountingDragView view;
        view.addColumn(QStringLiteral("Name"), 120);
        auto* row = new UI_MultipleListViewItem(&view, nullptr, Filled(QSize(8, 8), Qt::red),
                                                Filled(QSize(32, 32), Qt::green), QStringLiteral("alpha"), QString());
        // Dragging is switched on per item, and the test needs it for this one.
        row->setDragEnabled(true);
        view.resize(400, 300);
        view.setMode(mode);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The visible widget depends on the mode, but both kinds derive from QAbstractItemView, so
        // the mouse events can be sent in one way.
        auto* shown = qobject_cast<QAbstractItemView*>(view.currentWidget());
        ASSERT_NE(shown, nullptr);
        const QRect rect =
            mode == UI_MultipleListView::eList
                ? view.findChild<QTreeWidget*>(QStringLiteral("list view"))->visualItemRect(row->ListItem())
                : view.findChild<QListWidget*>(QStringLiteral("icon view"))->visualItemRect(row->IconItem());
        QTest::mousePress(shown->viewport(), Qt::LeftButton, {}, rect.center());
        // The view takes the first move as the start of a drag and the next one past the drag distance as the drag.
        const QPoint away = rect.center() + QPoint(QApplication::startDragDistance() * 3, 0);
        // The first move is one pixel, the second three times the drag distance, so the second is
        // clearly a drag.
        for (const QPoint at : {rect.center() + QPoint(1, 0), away}) {
            QMouseEvent move(QEvent::MouseMove, at, shown->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(shown->viewport(), &move);
        }
        QTest::mouseRelease(shown->viewport(), Qt::LeftButton, {}, away);
        // Two moves with the button held must still ask for the drag once.
        EXPECT_EQ(view.drags, 1);
    }
}
