#pragma once

#include <QDialog>
#include <QString>

#include <stdexcept>
#include <string>

// A widget of an export dialog's form by its name and class; a form that lacks it throws std::runtime_error naming
// the form and the widget.
template <class T> T* EX_FormWidget(QDialog* dialog, char const* form, char const* name)
{
    T* const widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("The ") + form + " form lacks the control " + name);
    return widget;
}
