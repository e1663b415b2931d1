/*
 * Keeps the combo box editable for Qt in both modes, and blocks typing through a read-only line
 * edit instead.
 */
#include "uikit/widgets/TUComboBox.h"

#include <QLineEdit>

TUComboBox::TUComboBox(QWidget* parent, char const* name) : TUComboBox(false, parent, name) {}

TUComboBox::TUComboBox(bool editable, QWidget* parent, char const* name) : QComboBox(parent), m_editable(editable)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    // Creates the line edit, so it must come before the read-only step.
    setEditable(true);
    if (!m_editable && lineEdit() != nullptr) {
        lineEdit()->setReadOnly(true);
    }
}

void TUComboBox::setLineEdit(QLineEdit* edit)
{
    if (!m_editable && edit != nullptr) {
        edit->setReadOnly(true);
    }
    QComboBox::setLineEdit(edit);
}
