#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class PR_Preferences;
class QLineEdit;
class QPushButton;
class QWidget;

// The project's frame rate and camera size, with the choice to make them the defaults of new projects. The caller
// fills it, runs it and applies the values when it was accepted; the dialog itself never touches the project.
//
// OK and the set-as-default button act only on complete values inside the ranges (frame rate 1 to 100, camera 1 to
// 2048): an empty or partly typed edit refuses them, and a message says which value and why.
class PR_AnimationSettingsUI : public UI_DialogController
{
    Q_OBJECT

public:
    PR_AnimationSettingsUI(PR_Preferences* preferences, QWidget* parent);
    ~PR_AnimationSettingsUI() override;

    void SetFrameRate(int frameRate);
    void SetCameraWidth(int width);
    void SetCameraHeight(int height);
    int GetFrameRate() const;
    int GetCameraWidth() const;
    int GetCameraHeight() const;

protected slots:
    void OnSetAsDefault();
    void Accept() override;

private:
    // False, after telling the user which value is refused, when a value is empty or out of its range.
    bool ValuesAcceptedOrTold() const;

    PR_Preferences* m_preferences;
    QLineEdit* m_frameRateEdit = nullptr;
    QLineEdit* m_cameraWidthEdit = nullptr;
    QLineEdit* m_cameraHeightEdit = nullptr;
    QPushButton* m_setAsDefaultButton = nullptr;
};
