/*
 * Hands out the shared colour picker: the hooked one if installed, otherwise a fallback made on
 * demand around a Qt colour dialog. A colour change in the dialog goes through Report, which wraps
 * it in a one-marker CM_Color for the current listener. The listener is held as a bare pointer, so
 * a client has to unregister before it is destroyed.
 */
#include "uikit/widgets/UI_ColorDialogPicker.h"

#include "graphics/color/CM_Color.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <QColorDialog>

namespace {

UI_ColorDialogPicker*& FallbackPicker()
{
    // Deleted by Destroy at teardown; never by a static destructor, which would run after the application object.
    static UI_ColorDialogPicker* s_picker = nullptr;
    return s_picker;
}

} // namespace

UI_ColorPickerService* UI_ColorPickerService::GetInstance()
{
    if (Hook().IsInstalled()) {
        return Hook().Get();
    }
    if (FallbackPicker() == nullptr) {
        FallbackPicker() = new UI_ColorDialogPicker();
    }
    return FallbackPicker();
}

UT_Hook<UI_ColorPickerService*>& UI_ColorPickerService::Hook()
{
    static UT_Hook<UI_ColorPickerService*> s_hook;
    return s_hook;
}

void UI_ColorPickerService::Destroy()
{
    delete Hook().Install(nullptr);
    delete FallbackPicker();
    // The cleared pointer makes a later GetInstance build a new fallback instead of returning the
    // deleted one.
    FallbackPicker() = nullptr;
}

UI_ColorDialogPicker::UI_ColorDialogPicker() = default;

UI_ColorDialogPicker::~UI_ColorDialogPicker()
{
    // The dialog has no parent to delete it. If it is already gone, the QPointer reads null and
    // the delete does nothing.
    delete m_dialog.data();
}

QColorDialog* UI_ColorDialogPicker::Dialog()
{
    if (m_dialog == nullptr) {
        m_dialog = new QColorDialog();
        m_dialog->setOption(QColorDialog::NoButtons);
        m_dialog->setOption(QColorDialog::DontUseNativeDialog);
        QObject::connect(m_dialog, &QColorDialog::currentColorChanged, m_dialog,
                         [this](QColor const& color) { Report(color); });
    }
    return m_dialog;
}

void UI_ColorDialogPicker::SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool)
{
    // The dialog knows no gradients: the colour shown is the first marker's, solid.
    m_listener = nullptr;
    CM_Rgba const rgba = color.GetColor();
    // Setting the colour can fire currentColorChanged at once. With the listener cleared, Report
    // drops that signal, so neither the old nor the new listener takes the starting colour for a
    // pick.
    Dialog()->setCurrentColor(QColor(rgba.r, rgba.g, rgba.b));
    m_listener = listener;
}

void UI_ColorDialogPicker::SetListener(CUI_ColorPickerListener* listener, bool)
{
    m_listener = listener;
}

void UI_ColorDialogPicker::Show()
{
    Dialog()->show();
}

void UI_ColorDialogPicker::Hide()
{
    if (m_dialog != nullptr) {
        m_dialog->hide();
    }
}

void UI_ColorDialogPicker::Report(QColor const& color)
{
    if (m_listener == nullptr) {
        return;
    }
    CM_Color picked;
    picked.AddColorMarker(CM_GradientData(
        0.0, CM_Rgba(static_cast<unsigned char>(color.red()), static_cast<unsigned char>(color.green()),
                     static_cast<unsigned char>(color.blue()), static_cast<unsigned char>(color.alpha()))));
    m_listener->OnColorPickerChange(picked);
}
