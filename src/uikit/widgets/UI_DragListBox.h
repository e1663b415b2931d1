#pragma once

#include <QListWidget>
#include <QMimeData>

// A list whose items the user reorders by dragging them inside it. The list never moves an item itself: it emits
// ItemMoved(source, target), where target is an insertion point before the item of that index (count() for after
// the last), and the owner calls MoveItem and updates whatever follows the order.
class UI_DragListBox : public QListWidget
{
    Q_OBJECT

public:
    // The drag payload: the dragged item's index, 4 bytes in the machine's order. Only the list that started the
    // drag accepts it.
    class DragObject : public QMimeData
    {
    public:
        static char const* const s_mimeType;

        explicit DragObject(int index);
        static bool canDecode(QMimeData const* source);
        // True and the index when the payload is exactly 4 bytes.
        static bool decode(QMimeData const* source, int& index);
    };

    UI_DragListBox(QWidget* parent, char const* name, Qt::WindowFlags flags = {});

    // Takes the item out and puts it back at the insertion point `to`; on return `to` holds its final index.
    void MoveItem(int from, int& to);

    // The cell of an index in the list's grid; -1 for -1.
    int Row(int index) const;
    int Col(int index) const;
    int numRows() const;

    // What a drop of the item at `source` on the item at `targetItem` (-1: below the items) does: emits ItemMoved
    // unless the item would stay where it is. Answers whether it emitted.
    bool DropItem(int source, int targetItem);

signals:
    void ItemMoved(int i_src, int i_dest);

protected:
    // For lists that paint their own insertion mark: whether one of their items is being dragged, the item under
    // the press that started it, and the item the drop would land before (-1 below the items or outside).
    bool IsDraggingItem() const { return m_dragging; }
    int DragSourceIndex() const { return IndexAt(m_pressPosition); }
    int DropIndex() const { return m_dropRow < 0 ? -1 : m_dropRow + m_dropCol * numRows(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDropCell(int row, int col);
    int IndexAt(QPoint const& viewportPosition) const;

    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_dropRow = -1;
    int m_dropCol = -1;
};
