#pragma once

#include <QProxyStyle>

class QHeaderView;

// The style of the grid's frame header: the application's style, but a section label is drawn centred both ways.
// The grid puts the header back on the application's style before the style goes.
class DS_VerticalDopeSheetGridHeaderStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit DS_VerticalDopeSheetGridHeaderStyle(QHeaderView* header);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

protected:
    // Draws the label element the derived style draws its own way; false hands it to the base.
    virtual bool DrawHeaderLabel(const QStyleOption* option, QPainter* painter) const;
};
