#pragma once

#include "uikit/dialogs/UI_DialogController.h"

#include <QDialog>
#include <QPushButton>

inline constexpr char kForm[] = "forms/UI_TestDlg.ui";

// A dialog as the application derives them: its form's pair installed, a slot of its own wired by the form, and an
// Accept that can refuse.
class TestDialog : public UI_DialogController
{
    Q_OBJECT

public:
    explicit TestDialog(char const* form = kForm) : UI_DialogController(nullptr, "Test Dialog")
    {
        LoadDialog(form, nullptr, true);
        InstallOKCancelButtons(u"m_OKCancelButtons");
    }

    bool m_refuse = false;
    int m_accepts = 0;
    int m_rejects = 0;
    int m_counts = 0;

    QPushButton* Button(char const* name) const { return Dialog()->findChild<QPushButton*>(QString::fromLatin1(name)); }

public slots:
    void OnCount() { ++m_counts; }

protected:
    void Accept() override
    {
        ++m_accepts;
        if (!m_refuse) {
            UI_DialogController::Accept();
        }
    }
    void Reject() override
    {
        ++m_rejects;
        UI_DialogController::Reject();
    }
};
