#include "uikit/settings/PR_AnimationSettingsUI.h"

#include "foundation/preferences/PR_Preferences.h"
#include "uikit/settings/PR_DialogWidgets.h"

#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMaxFrameRate = 100;
constexpr int kMaxCameraSize = 2048;

} // namespace

PR_AnimationSettingsUI::PR_AnimationSettingsUI(PR_Preferences* preferences, QWidget* parent)
    : UI_DialogController(parent, "Animation Settings"), m_preferences(preferences)
{
    LoadDialog("forms/PR_AnimationSettingsDlg.ui", parent, true);
    m_frameRateEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_frameRateEdit");
    m_cameraWidthEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_cameraWidthEdit");
    m_cameraHeightEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_cameraHeightEdit");
    m_setAsDefaultButton = PR_FindWidget<QPushButton>(Dialog(), "m_setAsDefaultButton");
    m_frameRateEdit->setValidator(new QIntValidator(1, kMaxFrameRate, m_frameRateEdit));
    m_cameraWidthEdit->setValidator(new QIntValidator(1, kMaxCameraSize, m_cameraWidthEdit));
    m_cameraHeightEdit->setValidator(new QIntValidator(1, kMaxCameraSize, m_cameraHeightEdit));
    connect(m_setAsDefaultButton, &QPushButton::clicked, this, &PR_AnimationSettingsUI::OnSetAsDefault);
    InstallOKCancelButtons(u"m_OKCancelButtons");
}

PR_AnimationSettingsUI::~PR_AnimationSettingsUI() = default;

void PR_AnimationSettingsUI::SetFrameRate(int frameRate)
{
    m_frameRateEdit->setText(QString::number(frameRate));
}

void PR_AnimationSettingsUI::SetCameraWidth(int width)
{
    m_cameraWidthEdit->setText(QString::number(width));
}

void PR_AnimationSettingsUI::SetCameraHeight(int height)
{
    m_cameraHeightEdit->setText(QString::number(height));
}

int PR_AnimationSettingsUI::GetFrameRate() const
{
    return m_frameRateEdit->text().toInt();
}

int PR_AnimationSettingsUI::GetCameraWidth() const
{
    return m_cameraWidthEdit->text().toInt();
}

int PR_AnimationSettingsUI::GetCameraHeight() const
{
    return m_cameraHeightEdit->text().toInt();
}

void PR_AnimationSettingsUI::OnSetAsDefault()
{
    if (!AllValuesAccepted())
        return;
    m_preferences->SetAnimFrameRate(static_cast<unsigned>(GetFrameRate()));
    m_preferences->m_animCameraWidth = GetCameraWidth();
    m_preferences->m_animCameraHeight = GetCameraHeight();
    // Written now rather than only at exit, so that a crash before then keeps the new defaults.
    m_preferences->StoreAnimSettings();
}

void PR_AnimationSettingsUI::Accept()
{
    if (AllValuesAccepted())
        UI_DialogController::Accept();
}

bool PR_AnimationSettingsUI::AllValuesAccepted() const
{
    return PR_IsAcceptable(m_frameRateEdit) && PR_IsAcceptable(m_cameraWidthEdit) &&
           PR_IsAcceptable(m_cameraHeightEdit);
}
