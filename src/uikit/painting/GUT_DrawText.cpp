#include "uikit/painting/GUT_DrawText.h"

#include <QPainter>
#include <QStyle>

namespace {

QString const kEllipsis = QStringLiteral("...");

// The one layout for both ways of drawing: Measure(rect, alignment, text) gives the text's bounding rectangle and
// Draw(rect, alignment, text) draws it.
template <class Measure, class Draw>
void DrawElided(QPainter& painter, QRect const& cell, QString const& text, Measure measure, Draw draw)
{
    if (text.isEmpty()) {
        return;
    }
    if (measure(cell, Qt::AlignCenter, text).width() <= cell.width()) {
        draw(cell, Qt::AlignCenter, text);
        return;
    }
    int const ellipsisWidth = measure(cell, Qt::AlignCenter, kEllipsis).width();
    draw(cell, Qt::AlignRight | Qt::AlignVCenter, kEllipsis);
    QRect textCell = cell;
    textCell.setWidth(cell.width() - ellipsisWidth);
    painter.save();
    painter.setClipRect(textCell, Qt::IntersectClip);
    draw(textCell, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace

void GUT_DrawText::DrawCenteredTextWithElipsis(QPainter& painter, QRect const& cell, QString const& text)
{
    DrawElided(
        painter, cell, text,
        [&](QRect const& rect, int alignment, QString const& part) {
            return painter.boundingRect(rect, alignment, part);
        },
        [&](QRect const& rect, int alignment, QString const& part) { painter.drawText(rect, alignment, part); });
}

void GUT_DrawText::DrawCenteredTextWithElipsis(QStyle const& style, QPainter& painter, QRect const& cell,
                                               QPalette const& palette, bool enabled, QString const& text)
{
    DrawElided(
        painter, cell, text,
        [&](QRect const& rect, int alignment, QString const& part) {
            return style.itemTextRect(painter.fontMetrics(), rect, alignment, enabled, part);
        },
        [&](QRect const& rect, int alignment, QString const& part) {
            style.drawItemText(&painter, rect, alignment, palette, enabled, part);
        });
}
