#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QValidator>

// The settings dialogs' widgets, looked up by object name in the whole widget tree of their form.
template <class T> T* PR_FindWidget(QDialog* dialog, char const* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Whether the edit's validator takes its text as a complete value (not just something to type on from).
inline bool PR_IsAcceptable(QLineEdit const* edit)
{
    QString text = edit->text();
    int position = 0;
    return edit->validator()->validate(text, position) == QValidator::Acceptable;
}
