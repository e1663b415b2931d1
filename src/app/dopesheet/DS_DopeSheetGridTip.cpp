/*
 * Turns a tooltip event of the watched area into a tip: the filter calls maybeTip, which asks the
 * subclass for the text and, only when there is some, for the rectangle.
 */
#include "app/dopesheet/DS_DopeSheetGridTip.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"

#include <QHelpEvent>
#include <QToolTip>

DS_DopeSheetGridTip::DS_DopeSheetGridTip(DS_DopeSheetGrid* grid, QWidget* area)
    : QObject(grid), m_grid(grid), m_area(area)
{
    area->installEventFilter(this);
}

bool DS_DopeSheetGridTip::maybeTip(const QPoint& pos, const QPoint& globalPos)
{
    const UT_String text = TipText(pos);
    if (text.empty())
        return false;
    QToolTip::showText(globalPos, text.ToQString(), m_area, TipRect(pos));
    return true;
}

bool DS_DopeSheetGridTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_area || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Without a text, a tip left over from another cell is hidden; the event counts as handled
    // either way.
    if (!maybeTip(help->pos(), help->globalPos()))
        QToolTip::hideText();
    return true;
}
