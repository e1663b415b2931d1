/*
 * Keeps the swatch's colour in its own palette and borrows the shared picker to change it. A click
 * registers the swatch as the listener, and each pick returns through OnColorPickerChange, which
 * recolours the button and then emits ColorChanged. SetColor by itself emits nothing.
 */
#include "uikit/widgets/UI_ColorLabel.h"

#include "graphics/color/CM_Color.h"
#include "uikit/widgets/UI_ColorPickerService.h"

UI_ColorLabel::UI_ColorLabel(QWidget* parent, char const* name) : QToolButton(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setAutoFillBackground(true);
    connect(this, &QToolButton::clicked, this, &UI_ColorLabel::ChangeColor);
}

// The m_pickerOpened test keeps a swatch that was never clicked from creating the fallback picker
// just by being destroyed.
UI_ColorLabel::~UI_ColorLabel()
{
    // A swatch that another client has taken the picker from leaves it to that client.
    UI_ColorPickerService* picker = m_pickerOpened ? UI_ColorPickerService::GetInstance() : nullptr;
    if (picker != nullptr && picker->GetListener() == this) {
        picker->SetListener(nullptr, false);
        picker->Hide();
    }
}

void UI_ColorLabel::SetColor(QColor const& color)
{
    QPalette shown = palette();
    shown.setColor(QPalette::Button, color);
    shown.setColor(QPalette::Window, color);
    setPalette(shown);
}

QColor UI_ColorLabel::GetColor() const
{
    return palette().color(QPalette::Button);
}

void UI_ColorLabel::ChangeColor()
{
    QColor const current = GetColor();
    CM_Color color;
    color.AddColorMarker(CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(current.red()),
                                                      static_cast<unsigned char>(current.green()),
                                                      static_cast<unsigned char>(current.blue()), 255)));
    UI_ColorPickerService* picker = UI_ColorPickerService::GetInstance();
    // The listener and starting colour are set before the picker is shown, so it opens on this
    // swatch's colour.
    picker->SetListener(this, color, false);
    picker->Show();
    m_pickerOpened = true;
}

void UI_ColorLabel::OnColorPickerChange(CM_Color const& color)
{
    CM_Rgba const picked = color.GetColor();
    // Only red, green and blue are taken over; the picked alpha is dropped.
    QColor const opaque(picked.r, picked.g, picked.b);
    SetColor(opaque);
    emit ColorChanged(opaque);
}

void UI_ColorLabel::OnColorTypeChange(bool) {}
