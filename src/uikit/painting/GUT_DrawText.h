#pragma once

#include <QString>

class QFontMetrics;
class QPainter;
class QPalette;
class QRect;
class QStyle;

// Text centred in a cell, cut with "..." on the right when it is wider than the cell.
class GUT_DrawText
{
public:
    static void DrawCenteredTextWithElipsis(QPainter& painter, QRect const& cell, QString const& text);
    // The same through the style's item measuring and drawing, in the palette's colours.
    static void DrawCenteredTextWithElipsis(QStyle const& style, QPainter& painter, QRect const& cell,
                                            QPalette const& palette, bool enabled, QString const& text);
    // A file name too wide for the width cut in its middle: its start, "..." and its extension ("speech...wav"),
    // as short a start as it takes to fit. Text that fits, or that has no extension, comes back whole.
    static QString ElideKeepingExtension(QFontMetrics const& metrics, QString const& text, int width);
};
