#pragma once

#include "foundation/strings/UT_String.h"

class QValidator;
class QWidget;

// Small modal dialogs that ask for one value: a label, a line edit named "value" holding the current value, and
// Cancel and OK (Return accepts). Each answers true when the user pressed OK and changes the value only then.
//
// The number forms need the matching validator (QIntValidator for long and int, QDoubleValidator for float): the
// number read back is brought into the validator's range, since an empty or partial entry can be accepted.
class GUT_ModalDialogs
{
public:
    static bool AskForOneString(QWidget* parent, UT_String const& caption, UT_String const& label, UT_String& value,
                                QValidator* validator);
    static bool AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, long& value,
                                QValidator* validator);
    static bool AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, int& value,
                                QValidator* validator);
    // The field shows the value with 6 significant digits.
    static bool AskForOneNumber(QWidget* parent, UT_String const& caption, UT_String const& label, float& value,
                                QValidator* validator);
};
