#pragma once

#include <QHeaderView>

class DS_DopeSheetGrid;

// The grid's column header. While the user drags a column header it shows at each drop place whether the element
// may go there: an insertion line where the move is allowed, a red crossed box where it would take the element
// away from its parent peg. The move itself still happens on release, through the grid, which refuses the same
// places.
class DS_TableHeaderHack : public QHeaderView
{
    Q_OBJECT

public:
    enum class Mark
    {
        kNone,
        kInsert,
        kRefused,
    };

    explicit DS_TableHeaderHack(DS_DopeSheetGrid* grid);
    ~DS_TableHeaderHack() override;

    bool IsMoving() const { return m_moving; }
    // The dragged section and the drop line (the section the drop would go in front of; the count for the end).
    int HandleIndex() const { return m_handle; }
    int DropLine() const { return m_dropLine; }
    Mark CurrentMark() const;
    // The line at a viewport position along the header: the section under it, or the next one past its middle.
    int FindLine(int position) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int LinePosition(int line) const;
    QRect MarkRect(int line) const;
    void PaintMark(QPainter& painter, int line, Mark mark) const;
    void EndMove();

    DS_DopeSheetGrid* m_grid;
    bool m_pressed = false;
    bool m_moving = false;
    int m_pressPosition = 0;
    int m_handle = -1;
    int m_dropLine = -1;
};
