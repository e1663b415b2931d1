#pragma once

#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <QToolButton>

// A swatch button: it shows a colour as its background and, when clicked, opens the shared colour picker to change
// it. Picks arrive opaque.
class UI_ColorLabel : public QToolButton, public CUI_ColorPickerListener
{
    Q_OBJECT

public:
    UI_ColorLabel(QWidget* parent, char const* name);
    ~UI_ColorLabel() override;

    void SetColor(QColor const& color);
    QColor GetColor() const;

    void OnColorPickerChange(CM_Color const& color) override;
    void OnColorTypeChange(bool gradient) override;

signals:
    void ColorChanged(QColor const& color);

protected slots:
    virtual void ChangeColor();

private:
    bool m_pickerOpened = false;
};
