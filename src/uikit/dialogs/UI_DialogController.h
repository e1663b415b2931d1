#pragma once

#include "foundation/strings/UT_String.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QWidget;
class UI_OKCancelButtons;

// The base of every dialog built from a form file of the bundle. The controller owns the dialog, puts the localised
// help texts on its widgets, wires the form's OK/Cancel pair and the form's connections to its own slots, runs the
// dialog and tells whether the user accepted. A derived dialog loads its form in its constructor, looks up its
// widgets, and overrides Accept (and at times Reject) to check and collect the values before calling the base.
class UI_DialogController : public QObject
{
    Q_OBJECT

public:
    UI_DialogController(QObject* parent, char const* name);
    ~UI_DialogController() override;

    // Builds the form (a bundle resource name such as "forms/DS_RenameDlg.ui") as the controller's dialog. Throws
    // std::runtime_error, with a text for the user, when the form is missing, is not a dialog or cannot be built,
    // or names a connection to a slot that cannot be made; the dialog held before is then kept.
    void LoadDialog(char const* formPath, QWidget* parent, bool loadToolTips);
    // A dialog held before is deleted once control is back in the event loop.
    void SetDialog(QDialog* dialog);
    QDialog* Dialog() const { return m_dialog; }

    // Runs the dialog modally: 1 accepted, 0 rejected. However the dialog closed (its own buttons, Escape, the close
    // box), the virtual Accept or Reject runs, so the derived checks always apply.
    int Exec();
    void Show();
    void Hide();
    bool IsVisible() const;
    // 1 accepted, 0 rejected, -1 while a modal run is in progress (or when the derived Accept refused after the run).
    int Result() const { return m_result; }

    // Connects the OK/Cancel pair of that object name to Accept and Reject; none when there is no such pair.
    UI_OKCancelButtons* InstallOKCancelButtons(UT_String const& name);

    // Replaces the tool tip and what's-this ids of every descendant by their texts in "UI_HelpStrings".
    static void LoadToolTips(QWidget* widget);
    // Commits a line edit of this dialog that holds the focus (it commits on losing it) before values are read.
    void InsureFocusLoss();
    // Forms are authored with the application's fonts: nothing to correct.
    static void CorrectCustomFont(QWidget* widget);

protected slots:
    virtual void Accept();
    virtual void Reject();

private:
    struct Connection
    {
        QString sender;
        QString signal;
        QString slot;
    };

    QDialog* Build(QString const& path, QWidget* parent, std::vector<Connection>& ownConnections) const;
    void Connect(QDialog* dialog, std::vector<Connection> const& connections, QString const& formName);

    QPointer<QDialog> m_dialog;
    int m_result = 0;
};
