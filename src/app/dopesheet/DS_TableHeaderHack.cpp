#include "app/dopesheet/DS_TableHeaderHack.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

DS_TableHeaderHack::DS_TableHeaderHack(DS_DopeSheetGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

DS_TableHeaderHack::~DS_TableHeaderHack() = default;

int DS_TableHeaderHack::FindLine(int position) const
{
    const int visual = visualIndexAt(position);
    if (visual < 0)
        return position < 0 ? 0 : count();
    const int logical = logicalIndex(visual);
    return position - sectionViewportPosition(logical) > sectionSize(logical) / 2 ? visual + 1 : visual;
}

int DS_TableHeaderHack::LinePosition(int line) const
{
    if (count() == 0)
        return 0;
    if (line >= count()) {
        const int last = logicalIndex(count() - 1);
        return sectionViewportPosition(last) + sectionSize(last);
    }
    return sectionViewportPosition(logicalIndex(std::max(0, line)));
}

DS_TableHeaderHack::Mark DS_TableHeaderHack::CurrentMark() const
{
    if (!m_moving || m_dropLine < 0 || m_dropLine == m_handle || m_dropLine == m_handle + 1)
        return Mark::kNone;
    int from = m_handle;
    int to = m_dropLine;
    m_grid->GetAbsoluteColumnIndexForMove(from, to);
    return to == -1 ? Mark::kRefused : Mark::kInsert;
}

void DS_TableHeaderHack::mousePressEvent(QMouseEvent* event)
{
    const int position = event->position().toPoint().x();
    const int visual = visualIndexAt(position);
    // A press on a section's edge resizes it; only a press inside can move it.
    m_pressed = event->button() == Qt::LeftButton && visual >= 0 && viewport()->cursor().shape() != Qt::SplitHCursor &&
                sectionsMovable();
    m_pressPosition = position;
    m_handle = m_pressed ? visual : -1;
    m_dropLine = -1;
    if (!m_pressed) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    // The drag is ours: Qt's own move would float a copy of the section over the drop place and hide the marks.
    // The header still takes the press as a click, which selects the column.
    setSectionsMovable(false);
    QHeaderView::mousePressEvent(event);
    setSectionsMovable(true);
}

void DS_TableHeaderHack::mouseMoveEvent(QMouseEvent* event)
{
    // While a section is held, the pointer moves it; it does not sweep a column selection.
    if (!m_pressed) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int position = event->position().toPoint().x();
    if (!m_moving && std::abs(position - m_pressPosition) < QApplication::startDragDistance())
        return;
    m_moving = true;
    const int line = FindLine(position);
    // Moving within one drop place repaints nothing.
    if (line == m_dropLine)
        return;
    m_dropLine = line;
    viewport()->update();
}

void DS_TableHeaderHack::mouseReleaseEvent(QMouseEvent* event)
{
    const bool moved = m_moving && m_dropLine >= 0 && m_dropLine != m_handle && m_dropLine != m_handle + 1;
    const int handle = m_handle;
    const int line = m_dropLine;
    EndMove();
    QHeaderView::mouseReleaseEvent(event);
    // The grid applies the same rule as the mark and refuses what it showed as refused.
    if (moved)
        m_grid->columnIndexChanged(logicalIndex(handle), handle, line);
}

void DS_TableHeaderHack::EndMove()
{
    const bool wasMoving = m_moving;
    m_pressed = false;
    m_moving = false;
    m_handle = -1;
    m_dropLine = -1;
    if (wasMoving)
        viewport()->update();
}

QRect DS_TableHeaderHack::MarkRect(int line) const
{
    const int half = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) / 2;
    const int x = LinePosition(line);
    return QRect(QPoint(x - half, 2), QPoint(x + half, height() - 3));
}

void DS_TableHeaderHack::PaintMark(QPainter& painter, int line, Mark mark) const
{
    if (mark == Mark::kInsert) {
        const int x = LinePosition(line);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawLine(x, 0, x, height());
        return;
    }
    // The refusal: a box two pixels thick with both diagonals, in red.
    // Lines, not drawRect: a drawn QRect reaches one pixel past its right and bottom edges.
    const QRect box = MarkRect(line);
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine));
    for (const int inset : {0, 1}) {
        const QRect side = box.adjusted(inset, inset, -inset, -inset);
        painter.drawLine(side.topLeft(), side.topRight());
        painter.drawLine(side.bottomLeft(), side.bottomRight());
        painter.drawLine(side.topLeft(), side.bottomLeft());
        painter.drawLine(side.topRight(), side.bottomRight());
    }
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
}

void DS_TableHeaderHack::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    const Mark mark = CurrentMark();
    if (mark == Mark::kNone)
        return;
    QPainter painter(viewport());
    PaintMark(painter, m_dropLine, mark);
}
