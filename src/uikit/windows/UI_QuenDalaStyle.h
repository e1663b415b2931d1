#pragma once

#include <QProxyStyle>
#include <QSize>

// The widget style of the whole application: Fusion, with tool buttons drawn flat. A tool button shows only its
// label (icon, text or both); no bevel, frame or menu indicator is ever drawn, so widgets that need an indicator
// draw their own. The entry point makes one and hands it to the application.
class UI_QuenDalaStyle : public QProxyStyle
{
    Q_OBJECT

public:
    UI_QuenDalaStyle();

    void drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                     QWidget const* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                            QWidget const* widget = nullptr) const override;

    // The size of a check box, measured once with a throwaway one; list items that draw their own check boxes
    // size them with it.
    static QSize CheckBoxSizeHint();

private:
    void DrawToolButtonLabel(QStyleOption const* option, QPainter* painter, QWidget const* widget) const;

    static QSize s_checkBoxSizeHint;
};
