/*
 * Lets the user drag items to a new place within one list. A press records its position, a long
 * enough move starts a drag that carries the item's index, and the drag events maintain a drop
 * cell from which paintEvent draws the insertion mark. On a drop, DropItem decides whether the
 * order would change and emits ItemMoved; the items stay put until MoveItem is called.
 */
#include "uikit/widgets/UI_DragListBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdint>
#include <cstring>

char const* const UI_DragListBox::DragObject::s_mimeType = "application/qds.ui.draglistbox";

UI_DragListBox::DragObject::DragObject(int index)
{
    std::int32_t const value = index;
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    setData(QString::fromLatin1(s_mimeType), bytes);
}

bool UI_DragListBox::DragObject::canDecode(QMimeData const* source)
{
    return source != nullptr && source->hasFormat(QString::fromLatin1(s_mimeType));
}

bool UI_DragListBox::DragObject::decode(QMimeData const* source, int& index)
{
    if (!canDecode(source)) {
        return false;
    }
    QByteArray const bytes = source->data(QString::fromLatin1(s_mimeType));
    std::int32_t value = 0;
    // The size test keeps the copy within the payload. On failure `index` keeps the caller's
    // value.
    if (bytes.size() != sizeof value) {
        return false;
    }
    std::memcpy(&value, bytes.constData(), sizeof value);
    index = value;
    return true;
}

UI_DragListBox::UI_DragListBox(QWidget* parent, char const* name, Qt::WindowFlags flags) : QListWidget(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setWindowFlags(windowFlags() | flags);
    // Drags are ours: the view's own drag and drop would reorder the items itself.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // NoDragDrop also switches off the acceptance of drops, so both calls have to follow it.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void UI_DragListBox::MoveItem(int from, int& to)
{
    QListWidgetItem* item = takeItem(from);
    if (item == nullptr) {
        return;
    }
    // Removing the item shifts those after it up by one. Moving item 1 to insertion point 4
    // therefore inserts at 3, while moving item 4 to point 1 needs no correction. When `from` is
    // out of range, `to` is left unchanged.
    if (from < to) {
        --to;
    }
    insertItem(to, item);
    setCurrentItem(item);
}

// The answer is 1 for an empty list so that Row and Col never divide by zero.
int UI_DragListBox::numRows() const
{
    // One column: every item has a row of its own.
    return count() > 0 ? count() : 1;
}

int UI_DragListBox::Row(int index) const
{
    return index == -1 ? -1 : index % numRows();
}

int UI_DragListBox::Col(int index) const
{
    // With as many rows as items, a valid index always gives column 0: index 3 of 5 is row 3,
    // column 0.
    return index == -1 ? -1 : index / numRows();
}

bool UI_DragListBox::DropItem(int source, int targetItem)
{
    if (source < 0) {
        return false;
    }
    if (targetItem >= 0) {
        // Dropping an item on itself or on the next one leaves it where it is.
        if (targetItem == source || targetItem == source + 1) {
            return false;
        }
        emit ItemMoved(source, targetItem);
        return true;
    }
    if (source == count() - 1) {
        return false;
    }
    // count() is the insertion point after the last item. In a list of five, dropping item 1 below
    // the items emits (1, 5), and MoveItem then settles it at 4.
    emit ItemMoved(source, count());
    return true;
}

int UI_DragListBox::IndexAt(QPoint const& viewportPosition) const
{
    QListWidgetItem* item = itemAt(viewportPosition);
    return item == nullptr ? -1 : row(item);
}

void UI_DragListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    m_pressPosition = event->position().toPoint();
    m_pressed = true;
}

void UI_DragListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    m_pressed = false;
}

void UI_DragListBox::mouseMoveEvent(QMouseEvent* event)
{
    // While the press lasts, moves are kept from the base class, which would otherwise use them to
    // change the selection.
    if (!m_pressed) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    QPoint const travel = m_pressPosition - event->position().toPoint();
    int const index = IndexAt(m_pressPosition);
    // The distance is the horizontal plus the vertical travel and must exceed the threshold: at a
    // threshold of 10, a move of 6 and 4 does not start a drag, but 6 and 5 does. The item is the
    // one under the press, not under the pointer now.
    if (travel.manhattanLength() <= QApplication::startDragDistance() || index < 0 ||
        !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    m_dragging = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(new DragObject(index));
    // exec returns only when the drag ends, so the drag and drop handlers run inside this call
    // with m_dragging set. The button release goes to the drag, which is why m_pressed is cleared
    // here too.
    drag->exec(Qt::MoveAction);
    m_dragging = false;
    m_pressed = false;
    SetDropCell(-1, -1);
}

void UI_DragListBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void UI_DragListBox::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
    if (!DragObject::canDecode(event->mimeData()) || event->source() != this) {
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    int const index = IndexAt(event->position().toPoint());
    SetDropCell(Row(index), Col(index));
}

void UI_DragListBox::dragLeaveEvent(QDragLeaveEvent*)
{
    SetDropCell(-1, -1);
}

void UI_DragListBox::dropEvent(QDropEvent* event)
{
    event->ignore();
    int source = -1;
    if (event->source() == this && DragObject::decode(event->mimeData(), source) &&
        DropItem(source, IndexAt(event->position().toPoint()))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    SetDropCell(-1, -1);
}

void UI_DragListBox::SetDropCell(int row, int col)
{
    // Drag moves arrive in quick succession; repainting only on a change of cell avoids needless
    // work.
    if (row == m_dropRow && col == m_dropCol) {
        return;
    }
    m_dropRow = row;
    m_dropCol = col;
    viewport()->update();
}

void UI_DragListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!m_dragging || count() == 0) {
        return;
    }
    // The insertion mark: a 2-pixel band at the top of the item the drop lands before, or at the bottom of the last
    // item when it lands below them all.
    QRect band;
    if (m_dropRow >= 0) {
        QListWidgetItem* target = item(m_dropRow + m_dropCol * numRows());
        if (target == nullptr) {
            return;
        }
        QRect const cell = visualItemRect(target);
        band = QRect(0, cell.top(), viewport()->width(), 2);
    } else {
        QRect const cell = visualItemRect(item(count() - 1));
        // bottom() is the last pixel row inside the cell. For a cell with top 80 and height 20 it
        // is 99, so the band covers rows 98 and 99.
        band = QRect(0, cell.bottom() - 1, viewport()->width(), 2);
    }
    QPainter painter(viewport());
    painter.fillRect(band, palette().color(QPalette::Highlight));
}
