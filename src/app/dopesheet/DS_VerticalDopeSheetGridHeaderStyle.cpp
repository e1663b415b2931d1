/*
 * A proxy style that sets itself on a header, draws the section labels centred and leaves every
 * other element to the base style.
 */
#include "app/dopesheet/DS_VerticalDopeSheetGridHeaderStyle.h"

#include <QHeaderView>
#include <QStyleOptionHeader>

DS_VerticalDopeSheetGridHeaderStyle::DS_VerticalDopeSheetGridHeaderStyle(QHeaderView* header)
{
    // The header does not take ownership of the style.
    header->setStyle(this);
}

void DS_VerticalDopeSheetGridHeaderStyle::drawControl(ControlElement element, const QStyleOption* option,
                                                      QPainter* painter, const QWidget* widget) const
{
    if (element == CE_HeaderLabel && DrawHeaderLabel(option, painter))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool DS_VerticalDopeSheetGridHeaderStyle::DrawHeaderLabel(const QStyleOption* option, QPainter* painter) const
{
    // An option of another type gives null, and the false answer makes drawControl fall back to
    // the base drawing.
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header)
        return false;
    // Only the text is painted; an icon set on the section would not appear.
    drawItemText(painter, header->rect, Qt::AlignCenter, header->palette, true, header->text);
    return true;
}
