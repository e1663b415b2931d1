/*
 * Each getter reads its entry from the user preferences anew at every call and keeps no copy. Two
 * helpers share the section name and differ in how they turn the stored integer into a result.
 */
#include "document/motion/SceneKeyPreferences.h"

#include "foundation/preferences/PR_Preferences.h"

namespace {

bool ScenePreference(const char* entry, bool defaultValue)
{
    // The default goes in as 1 or 0, and a stored number other than 0, such as 2, reads as true.
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Scene"), UT_String(entry), defaultValue ? 1 : 0) != 0;
}

float ScenePreferenceValue(const char* entry)
{
    return static_cast<float>(PR_Preferences::GetInstance()->LoadUserPref(UT_String("Scene"), UT_String(entry), 0));
}

} // namespace

bool SceneKeyPreferences::UseLinearSpline()
{
    return ScenePreference("useLinearSpline", true);
}

bool SceneKeyPreferences::CreateConstantKeyFrame()
{
    return ScenePreference("CreateConstantKeyFrame", false);
}

bool SceneKeyPreferences::ShouldSnapLastFrame()
{
    return ScenePreference("ShouldSnapLastFrame", false);
}

float SceneKeyPreferences::Tension()
{
    return ScenePreferenceValue("Tension");
}

float SceneKeyPreferences::Continuity()
{
    return ScenePreferenceValue("Continuity");
}

float SceneKeyPreferences::Bias()
{
    return ScenePreferenceValue("Bias");
}
