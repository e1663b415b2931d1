#pragma once

#include <QStyledItemDelegate>

class CUI_ColorListBox;

// Paints the rows of a swatch list: each row shows the colour its index names in the list box, as a swatch with or
// without its name, 16 pixels high.
class ColorListBoxItem : public QStyledItemDelegate
{
public:
    explicit ColorListBoxItem(CUI_ColorListBox* listBox);

    // 16 pixels high; the list's width while names are shown, else 16 wide.
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;

    static constexpr int s_rowHeight = 16;
    // The swatch's width beside a name, and where the name starts.
    static constexpr int s_swatchWidth = 15;
    static constexpr int s_nameLeft = 18;

private:
    CUI_ColorListBox* m_listBox;
};
