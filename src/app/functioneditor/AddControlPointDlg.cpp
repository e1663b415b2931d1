/*
 * Proposes a frame number in a modal form, checks what the user typed and keeps the accepted frame
 * and list index for the caller. The constructor fills the widgets, and Accept copies them into
 * the members only once the text passes the validator.
 */
#include "app/functioneditor/AddControlPointDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QLineEdit>

#include <stdexcept>
#include <string>

namespace AddControlPointDlg_Impl {
constexpr double kMinFrame = 1.0;
constexpr double kMaxFrame = 10000000.0;
constexpr int kDecimals = 2;
constexpr int kShownDigits = 6;

template <class Widget> Widget* FindIn(QDialog* dialog, const char* name)
{
    // Looks the child up by both type and object name, so renaming a widget in the form makes the
    // constructor throw here.
    auto* widget = dialog != nullptr ? dialog->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    if (widget == nullptr)
        throw std::runtime_error(std::string("The dialog form lacks its widget ") + name + ".");
    return widget;
}
} // namespace AddControlPointDlg_Impl

AddControlPointDlg::AddControlPointDlg(QWidget* parent, double frame)
    : UI_DialogController(nullptr, "Add Control Point Dialog"), m_frame(frame)
{
    using namespace AddControlPointDlg_Impl;
    LoadDialog("forms/AddControlPointDlg.ui", parent, true);
    m_frameEdit = FindIn<QLineEdit>(Dialog(), "frame");
    m_typeCombo = FindIn<QComboBox>(Dialog(), "type");
    auto* validator = new QDoubleValidator(kMinFrame, kMaxFrame, kDecimals, m_frameEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // Text is written, checked and read back in the C locale, so 12.5 keeps its point whatever the
    // system's decimal sign.
    validator->setLocale(QLocale::c());
    m_frameEdit->setValidator(validator);
    m_frameEdit->setText(QString::number(frame, 'g', kShownDigits));
    m_typeCombo->setCurrentIndex(0);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void AddControlPointDlg::Accept()
{
    if (!m_frameEdit->hasAcceptableInput()) {
        QApplication::beep();
        m_frameEdit->setFocus();
        return;
    }
    m_frame = QLocale::c().toDouble(m_frameEdit->text());
    m_type = m_typeCombo->currentIndex();
    UI_DialogController::Accept();
}
