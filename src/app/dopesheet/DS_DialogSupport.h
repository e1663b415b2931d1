#pragma once

#include "foundation/strings/UT_String.h"

#include <QDialog>

#include <stdexcept>
#include <string>

class QLineEdit;
class QSpinBox;
class QValidator;
class QObject;

// What the small dialogs of the exposure sheet share: widget look-up in their forms, the element-name rule and the
// warning they show while staying open.
namespace DS_DialogSupport {

// The form's widget of that name and kind; a form without it is a broken resource.
template <class Widget> Widget* FormWidget(QDialog* dialog, const char* name)
{
    auto* widget = dialog ? dialog->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    if (!widget)
        throw std::runtime_error(std::string("The dialog form lacks its widget ") + name + ".");
    return widget;
}

// Filters what may be typed as an element or cell name: 2 to 20 characters, none of . * / \ < > : ? " |, and no
// white space at either end. Owned by the edit.
QValidator* MakeElementNameValidator(QObject* owner);
// The same rule as a pattern, for those that test a whole text.
const QString& ElementNamePattern();

// The edit's text without blanks at either end, written back into the edit.
UT_String TrimEdit(QLineEdit* edit);

// The warning every dialog here shows on a bad entry: caption "IDS_DS_ERROR", the text of the key, both from the
// dope sheet's table.
void ShowError(const char* key);
void ShowErrorText(const UT_String& text);
UT_String LoadText(const char* key);

// Whether the spin box's own validator judges its current text a value it can take.
bool SpinBoxTextAcceptable(QSpinBox* spinBox);

} // namespace DS_DialogSupport
