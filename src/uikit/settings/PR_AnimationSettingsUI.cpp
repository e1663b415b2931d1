/*
 * Edits a frame rate and a camera size as text and hands them out as integers. The constructor
 * loads the form first, since the edits are looked up in it, and gives each edit a validator.
 * ValuesAcceptedOrTold guards two actions: the set-as-default button, which writes the values to
 * the preferences, and OK, which goes on to the base class.
 */
#include "uikit/settings/PR_AnimationSettingsUI.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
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
    // ValuesAcceptedOrTold uses each edit's validator without a null check, so an edit added to
    // its list needs one here.
    m_frameRateEdit->setValidator(new QIntValidator(1, kMaxFrameRate, m_frameRateEdit));
    m_cameraWidthEdit->setValidator(new QIntValidator(1, kMaxCameraSize, m_cameraWidthEdit));
    m_cameraHeightEdit->setValidator(new QIntValidator(1, kMaxCameraSize, m_cameraHeightEdit));
    connect(m_setAsDefaultButton, &QPushButton::clicked, this, &PR_AnimationSettingsUI::OnSetAsDefault);
    InstallOKCancelButtons(u"m_OKCancelButtons");
}

PR_AnimationSettingsUI::~PR_AnimationSettingsUI() = default;

void PR_AnimationSettingsUI::SetFrameRate(int frameRate)
{
    // setText bypasses the validator, so a number outside the range is shown as it is and refused
    // only by OK or the default button.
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
    // toInt gives 0 for text that is not a number; 0 lies outside the range, so the result counts
    // only once the values were accepted.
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
    if (!ValuesAcceptedOrTold())
        return;
    // The cast cannot wrap: the check above admits only 1 to 100.
    m_preferences->SetAnimFrameRate(static_cast<unsigned>(GetFrameRate()));
    m_preferences->m_animCameraWidth = GetCameraWidth();
    m_preferences->m_animCameraHeight = GetCameraHeight();
    // Written now rather than only at exit, so that a crash before then keeps the new defaults.
    m_preferences->StoreAnimSettings();
}

void PR_AnimationSettingsUI::Accept()
{
    if (ValuesAcceptedOrTold())
        UI_DialogController::Accept();
}

bool PR_AnimationSettingsUI::ValuesAcceptedOrTold() const
{
    struct Check
    {
        QLineEdit* edit;
        char const* reason;
    };
    for (Check const& check :
         {Check{m_frameRateEdit, "IDS_PR_FRAME_RATE_RANGE"}, Check{m_cameraWidthEdit, "IDS_PR_CAMERA_SIZE_RANGE"},
          Check{m_cameraHeightEdit, "IDS_PR_CAMERA_SIZE_RANGE"}}) {
        // The loop stops at the first refusal, in the order listed, so one message appears at a
        // time even when several values are wrong.
        if (PR_IsAcceptable(check.edit))
            continue;
        // A refusal says why and shows where, so that the user can put it right.
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), UT_LoadString(check.reason, "PR_Strings"));
        check.edit->setFocus(Qt::OtherFocusReason);
        check.edit->selectAll();
        return false;
    }
    return true;
}
