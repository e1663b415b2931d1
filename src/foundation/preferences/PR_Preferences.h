#pragma once

#include "foundation/strings/UT_String.h"

// The application's preferences: integer settings of the current user by
// section and entry, kept in the user settings and written at once.
class PR_Preferences
{
public:
    // The process-wide object, made on first use; never null.
    static PR_Preferences* GetInstance();

    // The header text the settings layer is given.
    static UT_String const& GetSettingsHeader();

    // The stored integer, or the default when there is none; no failure is reported.
    int LoadUserPref(UT_String const& section, UT_String const& entry, int defaultValue) const;
    // Replaces any earlier value; on disk when the call returns.
    void StoreUserPref(UT_String const& section, UT_String const& entry, int const& value);
    // Removes the whole section with all its entries; nothing happens when it is absent.
    void DeleteUserPref(UT_String const& section);

    // The frame rate and camera size given to new projects ("Animation": "frameRate", "cameraWidth",
    // "cameraHeight"; 12 frames per second and 500 by 375 pixels when none is stored).
    int GetAnimFrameRate() const;
    int GetAnimCameraWidth() const;
    int GetAnimCameraHeight() const;

private:
    PR_Preferences() = default;
};
