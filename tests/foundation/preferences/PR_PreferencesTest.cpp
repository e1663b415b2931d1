#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>

TEST(PR_PreferencesTest, StoreLoadAndDeleteASection)
{
    ScratchHome home;
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(PR_Preferences::GetInstance(), preferences);

    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 3);
    preferences->StoreUserPref(UT_String("Tools"), UT_String("Brush"), 8);
    preferences->StoreUserPref(UT_String("Tools"), UT_String("Pencil"), 2);
    preferences->StoreUserPref(UT_String("View"), UT_String("Grid"), 1);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 8);

    preferences->DeleteUserPref(UT_String("Tools"));
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Brush"), 3), 3);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("Tools"), UT_String("Pencil"), 0), 0);
    EXPECT_EQ(preferences->LoadUserPref(UT_String("View"), UT_String("Grid"), 0), 1);

    preferences->DeleteUserPref(UT_String("Absent"));
    preferences->DeleteUserPref(UT_String());
    EXPECT_EQ(preferences->LoadUserPref(UT_String("View"), UT_String("Grid"), 0), 1) << "nothing else goes";
}
