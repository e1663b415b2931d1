#pragma once

#include "foundation/messages/UT_MessageHandler.h"

#include <QMessageBox>

class QCheckBox;

// A message box with a check box that asks not to show the message again. Built by Create, which also serves plain
// boxes of up to three buttons: Ok (button 1), Cancel (button 2) and Abort (button 3, also the Escape button).
class AnnoyingMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    // Empty titles mean no such button, except that Ok is always there; a title given replaces the standard one.
    static AnnoyingMessageBox* Create(UT_MessageHandler::MessageType type, UT_String const& caption,
                                      UT_String const& text, UT_String const& button1, UT_String const& button2,
                                      UT_String const& button3, QWidget* parent);

    QCheckBox* CheckBox() const { return m_checkBox; }

    // The answer of the box by the message convention: Ok 1, Abort 2, anything else 0.
    int Answer() const;

private:
    explicit AnnoyingMessageBox(QWidget* parent);

    QCheckBox* m_checkBox;
};
