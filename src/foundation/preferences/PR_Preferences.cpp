#include "foundation/preferences/PR_Preferences.h"

#include "foundation/settings/UserSettings.h"

PR_Preferences* PR_Preferences::GetInstance()
{
    static PR_Preferences preferences;
    return &preferences;
}

UT_String const& PR_Preferences::GetSettingsHeader()
{
    static UT_String const header("Software\\Quendala\\QuendalaStudio");
    return header;
}

int PR_Preferences::LoadUserPref(UT_String const& section, UT_String const& entry, int defaultValue) const
{
    return UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry,
                                            defaultValue);
}

void PR_Preferences::StoreUserPref(UT_String const& section, UT_String const& entry, int const& value)
{
    UserSettings::PL_WriteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, entry, value);
}

void PR_Preferences::DeleteUserPref(UT_String const& section)
{
    if (section.empty()) {
        return; // an empty section would mean every setting of the user
    }
    UserSettings::PL_DeleteUserSetting(UserSettings::s_currentUser, GetSettingsHeader(), section, UT_String());
}

int PR_Preferences::GetAnimFrameRate() const
{
    return LoadUserPref(UT_String("Animation"), UT_String("frameRate"), 12);
}

int PR_Preferences::GetAnimCameraWidth() const
{
    return LoadUserPref(UT_String("Animation"), UT_String("cameraWidth"), 500);
}

int PR_Preferences::GetAnimCameraHeight() const
{
    return LoadUserPref(UT_String("Animation"), UT_String("cameraHeight"), 375);
}
