/*
 * Covers a list whose items are reordered by dragging. A drop gives a source row and a target
 * item, DropItem decides whether that is a real move and announces it with ItemMoved, and MoveItem
 * carries a move out. Both work with insertion points counted before the item is taken out. The
 * other tests cover the drag payload, the row and column answers, and small mouse moves after a
 * press.
 */
#include "uikit/widgets/UI_DragListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

QStringList Texts(UI_DragListBox const& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        texts << list.item(i)->text();
    }
    return texts;
}

} // namespace

TEST(UI_DragListBox, DropsMoveOnlyWhenTheItemWouldChangePlace)
{
    // A drop inserts before the target item, or at the end when there is none. From row 2, targets
    // 2 and 3 both leave the item where it is, so nothing is emitted. Below the five items the
    // insertion point is 5, which is a move for row 2 but not for row 4, already last.
    struct
    {
        char const* name;
        int source;
        int targetItem;    // -1: below the items
        int emittedTarget; // -1: nothing emitted
    } const cases[] = {
        {"onto itself", 2, 2, -1},     {"onto the next item", 2, 3, -1},    {"onto the first", 2, 0, 0},
        {"below the items", 2, -1, 5}, {"last below the items", 4, -1, -1}, {"onto the last", 0, 4, 4},
        {"no source", -1, 1, -1},
    };
    for (auto const& c : cases) {
        UI_DragListBox list(nullptr, "scenes");
        list.addItems({"a", "b", "c", "d", "e"});
        QSignalSpy moved(&list, &UI_DragListBox::ItemMoved);
        EXPECT_EQ(list.DropItem(c.source, c.targetItem), c.emittedTarget != -1) << c.name;
        if (c.emittedTarget == -1) {
            EXPECT_EQ(moved.count(), 0) << c.name;
        } else {
            ASSERT_EQ(moved.count(), 1) << c.name;
            EXPECT_EQ(moved.at(0).at(0).toInt(), c.source) << c.name;
            EXPECT_EQ(moved.at(0).at(1).toInt(), c.emittedTarget) << c.name;
        }
    }
}

TEST(UI_DragListBox, MoveItemTurnsTheInsertionPointIntoTheFinalIndex)
{
    struct
    {
        int from;
        int to;
        int finalIndex;
        char const* order;
    } const cases[] = {{2, 5, 4, "abdec"}, {2, 0, 0, "cabde"}, {0, 4, 3, "bcdae"}};
    for (auto const& c : cases) {
        UI_DragListBox list(nullptr, "scenes");
        list.addItems({"a", "b", "c", "d", "e"});
        // MoveItem writes the final index back through this argument, so it needs a variable of
        // its own.
        int to = c.to;
        list.MoveItem(c.from, to);
        EXPECT_EQ(to, c.finalIndex);
        EXPECT_EQ(Texts(list).join(QString()), QString::fromLatin1(c.order));
        EXPECT_EQ(list.currentRow(), c.finalIndex) << "the moved item becomes current";
    }
}

TEST(UI_DragListBox, PayloadDecodesOnlyFourBytes)
{
    UI_DragListBox::DragObject const payload(3);
    int index = -1;
    EXPECT_TRUE(UI_DragListBox::DragObject::decode(&payload, index));
    EXPECT_EQ(index, 3);

    QMimeData shortData;
    // Right type but one byte short: canDecode accepts it by its format, and decode must still
    // refuse it.
    shortData.setData(QString::fromLatin1(UI_DragListBox::DragObject::s_mimeType), QByteArray(3, '\0'));
    EXPECT_TRUE(UI_DragListBox::DragObject::canDecode(&shortData));
    EXPECT_FALSE(UI_DragListBox::DragObject::decode(&shortData, index));

    QMimeData text;
    text.setText(QStringLiteral("3"));
    EXPECT_FALSE(UI_DragListBox::DragObject::canDecode(&text));
    EXPECT_FALSE(UI_DragListBox::DragObject::decode(&text, index));
}

TEST(UI_DragListBox, RowsAndColumnsOfOneColumn)
{
    UI_DragListBox list(nullptr, "scenes");
    list.addItems({"a", "b", "c"});
    EXPECT_EQ(list.Row(-1), -1);
    EXPECT_EQ(list.Col(-1), -1);
    EXPECT_EQ(list.Row(2), 2);
    EXPECT_EQ(list.Col(2), 0);
}

TEST(UI_DragListBox, ShortMoveAfterAPressIsKeptFromTheList)
{
    UI_DragListBox list(nullptr, "scenes");
    list.addItems({"a", "b", "c"});
    list.resize(200, 200);
    list.show();
    QWidget* viewport = list.viewport();
    QRect const first = list.visualItemRect(list.item(0));
    // Starts near the bottom edge of the first row, so that a move of 4 pixels crosses into the
    // second row and yet stays below the drag distance.
    QPoint const press(first.center().x(), first.bottom() - 1);
    QPoint const move = press + QPoint(0, 4);
    ASSERT_LT((move - press).manhattanLength(), QApplication::startDragDistance());
    ASSERT_EQ(list.itemAt(move), list.item(1)) << "the move ends over the next item";

    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    ASSERT_EQ(list.currentRow(), 0);
    // A move event names no button as changed but the left one as held, which is what makes it
    // part of a press and drag.
    QMouseEvent moved(QEvent::MouseMove, QPointF(move), viewport->mapToGlobal(QPointF(move)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &moved);
    EXPECT_EQ(list.currentRow(), 0) << "the list's own handling would have selected the item under the pointer";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, move);
}
