/*
 * Builds a message box with a check box for suppressing it, and turns the button that closed it
 * into a number. The caller runs the box between Create and Answer, because Answer reads the
 * button Qt recorded when the box closed.
 */
#include "uikit/dialogs/AnnoyingMessageBox.h"

#include "foundation/strings/UT_LoadString.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(UT_MessageHandler::MessageType type)
{
    switch (type) {
    case UT_MessageHandler::kError:
        return QMessageBox::Critical;
    case UT_MessageHandler::kWarning:
        return QMessageBox::Warning;
    default:
        return QMessageBox::Information;
    }
}

void AddButton(QMessageBox& box, QMessageBox::StandardButton which, UT_String const& title)
{
    QPushButton* button = box.addButton(which);
    if (!title.empty()) {
        button->setText(title.ToQString());
    }
}

} // namespace

AnnoyingMessageBox::AnnoyingMessageBox(QWidget* parent)
    : QMessageBox(parent),
      m_checkBox(new QCheckBox(UT_LoadString(u"IDS_GUT_DONT_SHOW_ANNOYING_MESSAGE_AGAIN", "GUT_Strings").ToQString()))
{
    // The box lays the check box out in the strip above its buttons and owns it from here on.
    setCheckBox(m_checkBox);
}

AnnoyingMessageBox* AnnoyingMessageBox::Create(UT_MessageHandler::MessageType type, UT_String const& caption,
                                               UT_String const& text, UT_String const& button1,
                                               UT_String const& button2, UT_String const& button3, QWidget* parent)
{
    auto* box = new AnnoyingMessageBox(parent);
    box->setIcon(IconOf(type));
    box->setWindowTitle(caption.ToQString());
    box->setText(text.ToQString());
    box->setModal(true);
    AddButton(*box, QMessageBox::Ok, button1);
    if (!button2.empty()) {
        AddButton(*box, QMessageBox::Cancel, button2);
    }
    if (!button3.empty()) {
        AddButton(*box, QMessageBox::Abort, button3);
        // Left to itself, Qt would take Cancel for Escape when that button is present; naming
        // Abort makes Escape answer 2. The button must already be in the box for this call to find
        // it.
        box->setEscapeButton(QMessageBox::Abort);
    }
    box->setDefaultButton(QMessageBox::Ok);
    // The caller deletes the box, at the latest through its parent; HandleAnnoyingMessage holds it
    // in a unique_ptr.
    return box;
}

int AnnoyingMessageBox::Answer() const
{
    QAbstractButton* clicked = clickedButton();
    // No button is recorded, as when the box was never run, so the answer equals that of Cancel.
    if (clicked == nullptr) {
        return 0;
    }
    switch (standardButton(clicked)) {
    case QMessageBox::Ok:
        return 1;
    case QMessageBox::Abort:
        return 2;
    default:
        return 0;
    }
}
