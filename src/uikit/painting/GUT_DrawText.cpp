/*
 * Draws a single text into a cell or shortens a file name to a pixel width. Both drawing entry
 * points wrap their own measuring and drawing calls in lambdas and hand them to one template,
 * which picks centred drawing or the cut layout. The shortening function draws nothing: it returns
 * a new string judged by the given font metrics, so these must belong to the font used for drawing
 * later.
 */
#include "uikit/painting/GUT_DrawText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

QString const kEllipsis = QStringLiteral("...");
// Longer "extensions" are rather parts of the name ("Take 1.final version").
constexpr int kLongestExtension = 8;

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
    // setWidth keeps the left edge, so the text area ends where the dots begin: a cell 100 wide
    // with dots 9 wide leaves 91 for the text. The clip cuts the last letter there instead of
    // letting it run under the dots.
    textCell.setWidth(cell.width() - ellipsisWidth);
    painter.save();
    // IntersectClip narrows a clip the caller has already set instead of replacing it; the save
    // and restore around it bring that clip back.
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

QString GUT_DrawText::ElideKeepingExtension(QFontMetrics const& metrics, QString const& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    qsizetype const dot = text.lastIndexOf(QLatin1Char('.'));
    qsizetype const extensionLength = text.size() - dot - 1;
    // No dot gives -1 and a leading dot gives 0, so a name like ".profile" counts as having no
    // extension. "speech.wav" has its dot at 6 and an extension of 10 - 6 - 1 = 3 characters.
    if (dot <= 0 || extensionLength <= 0 || extensionLength > kLongestExtension)
        return text;
    QString const extension = text.mid(dot + 1);
    // Tries the longest start first, so the first fit keeps the most: "speec...wav", "spee...wav"
    // and so on down to "sp...wav".
    for (qsizetype kept = dot - 1; kept > 1; --kept) {
        QString const shown = text.left(kept) + kEllipsis + extension;
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    // The last resort is returned without being measured, so the result can still be wider than
    // the width.
    return text.left(1) + kEllipsis + extension;
}
