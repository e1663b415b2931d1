/*
 * Draws one row of a swatch list, asking the list box for the row's colour and for whether names
 * are shown. The layers build on each other: selection fill, focus frame, swatch and name, then
 * the black separators over them.
 */
#include "app/color/ColorListBoxItem.h"

#include "app/color/CUI_ColorListBox.h"
#include "app/color/CUI_DrawHelperQt.h"
#include "graphics/color/CM_BaseColorObj.h"

#include <QPainter>
#include <QStyleOption>

// The list box is also the delegate's QObject parent and deletes it, so m_listBox stays valid for
// the delegate's life.
ColorListBoxItem::ColorListBoxItem(CUI_ColorListBox* listBox) : QStyledItemDelegate(listBox), m_listBox(listBox) {}

QSize ColorListBoxItem::sizeHint(QStyleOptionViewItem const&, QModelIndex const&) const
{
    int const width = m_listBox->IsTextShown() ? m_listBox->viewport()->width() : s_rowHeight;
    return QSize(width, s_rowHeight);
}

void ColorListBoxItem::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    CM_BaseColorObj const* const color = m_listBox->ColorOfRow(index.row());
    // A row without a colour stays unpainted. Returning before save keeps save and restore paired.
    if (!color)
        return;
    QRect const row = option.rect;
    int const w = row.width();
    int const h = row.height();
    // The row's box leaves its last line to the separator.
    QRect const box(row.left(), row.top(), w, h - 1);
    bool const selected = option.state.testFlag(QStyle::State_Selected);
    QPalette const& colours = option.palette;

    painter->save();
    if (selected)
        painter->fillRect(QRect(row.left(), row.top(), w, h - 1), colours.highlight());
    if (m_listBox->IsTextShown()) {
        if (option.state.testFlag(QStyle::State_HasFocus) && m_listBox->currentRow() == index.row()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(m_listBox);
            focus.rect = QRect(row.left(), row.top(), w, h - 1);
            focus.backgroundColor = colours.color(selected ? QPalette::Highlight : QPalette::Base);
            m_listBox->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_listBox);
        }
        QRect swatch = box;
        swatch.setWidth(s_swatchWidth);
        CUI_DrawHelperQt::DrawColorRect(swatch, *painter, color, false);
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect name = box;
        // Moves the left edge and keeps the right one, so the name loses width instead of running
        // out of the row.
        name.setLeft(row.left() + s_nameLeft);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, color->GetName().ToQString());
    } else {
        // Without a name the swatch would hide the selection fill, so it shrinks by 3 pixels a
        // side: a box of 16 by 15 leaves a swatch of 10 by 9.
        CUI_DrawHelperQt::DrawColorRect(selected ? box.adjusted(3, 3, -3, -3) : box, *painter, color, false);
    }
    painter->setPen(Qt::black);
    // The last pixel inside the row, hence the -1. This column belongs to the box too, so its line
    // has to come after the swatch.
    int const right = row.left() + w - 1;
    int const bottom = row.top() + h - 1;
    painter->drawLine(row.left(), bottom, right, bottom);
    painter->drawLine(right, bottom, right, row.top());
    if (m_listBox->IsTextShown())
        painter->drawLine(row.left() + s_swatchWidth, row.top(), row.left() + s_swatchWidth, bottom);
    painter->restore();
}
