#pragma once

#include <QString>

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
};
