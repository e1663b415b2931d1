/*
 * Checks which numbers the animation settings dialog accepts and when they reach the preferences.
 * The fixture fills the dialog with 24, 640 and 480; tests then type into the named edits, press
 * the buttons and compare Result() and the preferences. OK and set-as-default are separate paths:
 * OK only hands the values back through the dialog, while set-as-default stores them in the
 * preferences.
 */
#include "uikit/settings/PR_AnimationSettingsUI.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PR_AnimationSettingsUITest : public ::testing::Test
{
protected:
    // The comma expression drops an instance left by an earlier test before asking for a new one,
    // so each test starts with fresh preferences.
    PR_AnimationSettingsUITest() : m_preferences((PR_Preferences::ClearInstance(), PR_Preferences::GetInstance()))
    {
        m_dialog.SetFrameRate(24);
        m_dialog.SetCameraWidth(640);
        m_dialog.SetCameraHeight(480);
    }
    ~PR_AnimationSettingsUITest() override { PR_Preferences::ClearInstance(); }

    QLineEdit* Edit(char const* name) const
    {
        return m_dialog.Dialog()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* Button(bool ok) const
    {
        auto* pair = m_dialog.Dialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        return ok ? pair->OKButton() : pair->CancelButton();
    }
    // Sends key presses instead of calling setText, so the edit's validator gets to refuse
    // characters as it would for a user.
    void Type(char const* name, char const* text) const
    {
        QLineEdit* edit = Edit(name);
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // The order matters: members are built from top to bottom, so the scratch home is in place
    // before the preferences are created, and the dialog is built from a pointer that is already
    // set.
    ScratchHome m_home;
    PR_Preferences* m_preferences;
    PR_AnimationSettingsUI m_dialog{m_preferences, nullptr};
};

} // namespace

// Out-of-range numbers the validator lets the user type on from (101 could still become 10 again) never get through
// OK; signs it refuses outright never show.
TEST_F(PR_AnimationSettingsUITest, OnlyValuesInsideTheRangesGetThroughOk)
{
    struct Case
    {
        char const* edit;
        char const* typed;
        bool accepted;
    } const cases[] = {
        {"m_frameRateEdit", "100", true},  {"m_frameRateEdit", "1", true},        {"m_frameRateEdit", "101", false},
        {"m_frameRateEdit", "0", false},   {"m_cameraWidthEdit", "2048", true},   {"m_cameraWidthEdit", "2049", false},
        {"m_cameraHeightEdit", "1", true}, {"m_cameraHeightEdit", "9999", false},
    };
    for (Case const& c : cases) {
        // The old text is put back after each case, so that only one edit at a time can be the
        // reason for a refusal.
        QString const kept = Edit(c.edit)->text();
        Type(c.edit, c.typed);
        Button(true)->click();
        EXPECT_EQ(m_dialog.Result() == 1, c.accepted) << c.edit << " " << c.typed;
        // Cancel takes the result away from 1; otherwise an accepted case would make the next one
        // look accepted too.
        Button(false)->click();
        Edit(c.edit)->setText(kept);
    }
    // The minus sign is refused as it is typed and the digit is kept, which leaves "5".
    Type("m_cameraHeightEdit", "-5");
    EXPECT_EQ(Edit("m_cameraHeightEdit")->text(), QStringLiteral("5"));
}

TEST_F(PR_AnimationSettingsUITest, SetAsDefaultThenCancelKeepsTheDefaultsAndWritesThem)
{
    m_dialog.Dialog()->findChild<QPushButton*>(QStringLiteral("m_setAsDefaultButton"))->click();
    // Cancel does not undo the defaults, as the button before it has already stored them.
    Button(false)->click();
    EXPECT_EQ(m_dialog.Result(), 0);
    EXPECT_EQ(m_preferences->GetAnimFrameRate(), 24);
    EXPECT_EQ(m_preferences->m_animCameraWidth, 640);
    EXPECT_EQ(m_preferences->m_animCameraHeight, 480);

    // With the instance gone, the values below can only come from what was written to storage.
    PR_Preferences::ClearInstance();
    PR_Preferences* reread = PR_Preferences::GetInstance();
    reread->LoadAnimSettings();
    EXPECT_EQ(reread->GetAnimFrameRate(), 24);
    EXPECT_EQ(reread->m_animCameraWidth, 640);
    m_preferences = reread;
}

// An empty edit, or a 0 the validator lets the user type on from, would reach the project as 0: neither OK nor
// set-as-default lets it through.
TEST_F(PR_AnimationSettingsUITest, IncompleteValuesRefuseOkAndSetAsDefault)
{
    for (char const* name : {"m_frameRateEdit", "m_cameraWidthEdit", "m_cameraHeightEdit"}) {
        QString const kept = Edit(name)->text();
        Type(name, "0");
        // The zero stays in the edit, so refusing it is up to the buttons and not to the
        // validator.
        EXPECT_EQ(Edit(name)->text(), QStringLiteral("0"));
        m_dialog.Dialog()->findChild<QPushButton*>(QStringLiteral("m_setAsDefaultButton"))->click();
        Button(true)->click();
        EXPECT_NE(m_dialog.Result(), 1) << name;
        Edit(name)->clear();
        m_dialog.Dialog()->findChild<QPushButton*>(QStringLiteral("m_setAsDefaultButton"))->click();
        // 12 and 500 are what the preferences hold before any default is set. The dialog holds 24
        // and 640, so a set-as-default that wrongly went through would show here.
        EXPECT_EQ(m_preferences->GetAnimFrameRate(), 12) << name;
        EXPECT_EQ(m_preferences->m_animCameraWidth, 500) << name;
        Button(true)->click();
        EXPECT_NE(m_dialog.Result(), 1) << name;
        Edit(name)->setText(kept);
    }
    // All three edits have their valid text again, so the same button now accepts.
    Button(true)->click();
    EXPECT_EQ(m_dialog.Result(), 1);
    EXPECT_EQ(m_dialog.GetFrameRate(), 24);
    EXPECT_EQ(m_dialog.GetCameraWidth(), 640);
    EXPECT_EQ(m_dialog.GetCameraHeight(), 480);
    EXPECT_EQ(m_preferences->GetAnimFrameRate(), 12) << "OK alone sets no default";
}
