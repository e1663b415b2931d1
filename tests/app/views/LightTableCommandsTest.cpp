/*
 * Tests the menu commands for onion skin counts, the automatic light table and two preference
 * flags, together with the updates that enable and mark their items. Most tests set up a
 * FakeLightTableHost, run a command or an update against it, and read back its fields, its redraw
 * counters or the GUT_CmdUI that was filled in. The preference toggles change the shared
 * PR_Preferences instead, so their test restores what it touches.
 */
#include "app/views/CAutoLightTableControl.h"
#include "app/views/COnionSkinControl.h"
#include "app/views/CPreferenceToggles.h"

#include "LightTableSceneSupport.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One run of a command: the state of the host before it and the count of previous drawings
// expected after it.
struct CountCase
{
    std::string name;
    bool document;
    bool toolBusy;
    int start;
    std::function<void(CLightTableHost&)> command;
    int expected;
};

TEST(OnionSkinCommands, SetTheCountsOnlyWithAProjectAndNoBusyTool)
{
    // Counts from 0 to 3 are accepted. A request for 4 leaves the count at 1, and the cycle goes
    // from 1 to 2 but from 3 back to 0.
    const std::vector<CountCase> cases{
        {"two before", true, false, 0, [](CLightTableHost& h) { COnionSkinControl::OnPreviousDrawings(h, 2); }, 2},
        {"none before", true, false, 3, [](CLightTableHost& h) { COnionSkinControl::OnPreviousDrawings(h, 0); }, 0},
        {"no project", false, false, 0, [](CLightTableHost& h) { COnionSkinControl::OnPreviousDrawings(h, 2); }, 0},
        {"busy tool", true, true, 1, [](CLightTableHost& h) { COnionSkinControl::OnPreviousDrawings(h, 3); }, 1},
        {"out of range", true, false, 1, [](CLightTableHost& h) { COnionSkinControl::OnPreviousDrawings(h, 4); }, 1},
        {"cycle up", true, false, 1, &COnionSkinControl::OnPreviousDrawingCycle, 2},
        {"cycle from three", true, false, 3, &COnionSkinControl::OnPreviousDrawingCycle, 0},
        {"cycle with busy tool", true, true, 3, &COnionSkinControl::OnPreviousDrawingCycle, 3},
        {"cycle without project", false, false, 0, &COnionSkinControl::OnPreviousDrawingCycle, 0},
    };
    for (const CountCase& c : cases) {
        // A new host for each row, so its redraw counter starts afresh.
        FakeLightTableHost host;
        host.m_document = c.document;
        host.m_toolBusy = c.toolBusy;
        host.m_previous = c.start;
        c.command(host);
        EXPECT_EQ(host.m_previous, c.expected) << c.name;
        EXPECT_EQ(host.m_next, 0) << c.name;
        // One redraw is expected exactly when the count changes: going from 0 to 2 gives one,
        // while the refused request for 4 stays at 1 and gives none.
        const bool ran = c.document && !c.toolBusy && c.expected != c.start;
        EXPECT_EQ(host.m_onionSkinRedraws, ran ? 1 : 0) << c.name;
    }
}

TEST(OnionSkinCommands, NextCommandsSetTheCountAfter)
{
    FakeLightTableHost host;
    // The count after goes 0 to 3, wraps to 0, then steps to 1. Each of the three commands changes
    // it, hence three redraws, and the count before stays 0.
    COnionSkinControl::OnNextDrawings(host, 3);
    EXPECT_EQ(host.m_next, 3);
    COnionSkinControl::OnNextDrawingCycle(host);
    EXPECT_EQ(host.m_next, 0);
    COnionSkinControl::OnNextDrawingCycle(host);
    EXPECT_EQ(host.m_next, 1);
    EXPECT_EQ(host.m_previous, 0);
    EXPECT_EQ(host.m_onionSkinRedraws, 3);
}

TEST(OnionSkinCommands, CountItemsAreCheckedForTheirCountAndDisabledWithoutAProject)
{
    FakeLightTableHost host;
    host.m_previous = 2;
    host.m_next = 1;
    // With 2 before and 1 after, only item 2 is checked in the first group and only item 1 in the
    // second.
    for (int count = 0; count <= 3; ++count) {
        GUT_CmdUI before;
        GUT_CmdUI after;
        COnionSkinControl::OnUpdatePreviousDrawings(host, count, &before);
        COnionSkinControl::OnUpdateNextDrawings(host, count, &after);
        EXPECT_TRUE(before.IsEnabled());
        EXPECT_EQ(before.IsChecked(), count == 2) << count;
        EXPECT_EQ(after.IsChecked(), count == 1) << count;
    }
    host.m_document = false;
    GUT_CmdUI none;
    // Enabled beforehand, so that finding it disabled proves the update did it and not the default
    // state.
    none.SetEnabled(true);
    // The count of 2 still matches the host, yet the item is not on: the missing project takes
    // precedence over the match.
    COnionSkinControl::OnUpdatePreviousDrawings(host, 2, &none);
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_FALSE(none.IsOn());
}

TEST(OnionSkinCommands, CycleIsEnabledOnlyWithAProjectAndNoBusyTool)
{
    struct Case
    {
        bool document;
        bool toolBusy;
        bool enabled;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        FakeLightTableHost host;
        host.m_document = c.document;
        host.m_toolBusy = c.toolBusy;
        GUT_CmdUI ui;
        // Starts from the opposite of the expected state, so an update that did nothing would
        // fail.
        ui.SetEnabled(!c.enabled);
        COnionSkinControl::OnUpdateDrawingCycle(host, &ui);
        EXPECT_EQ(ui.IsEnabled(), c.enabled) << c.document << c.toolBusy;
    }
}

TEST(AutoLightTableCommand, TurnsTheLightTableOnAndOffAndRedrawsWithAProject)
{
    FakeLightTableHost host;
    CAutoLightTableControl::OnAutoLightTable(host);
    EXPECT_TRUE(host.m_autoLightTable);
    EXPECT_EQ(host.m_drawingViewRedraws, 1);
    // The state still flips without a project, from on to off, but the redraw counter stays at 1.
    host.m_document = false;
    CAutoLightTableControl::OnAutoLightTable(host);
    EXPECT_FALSE(host.m_autoLightTable);
    EXPECT_EQ(host.m_drawingViewRedraws, 1);
}

TEST(AutoLightTableCommand, ItemOffersTheOppositeStateOnItsButton)
{
    FakeLightTableHost host;
    GUT_CmdUI off;
    CAutoLightTableControl::OnUpdateAutoLightTable(host, &off);
    EXPECT_TRUE(off.IsEnabled());
    EXPECT_FALSE(off.IsOn());
    EXPECT_EQ(off.GetText(), UT_String("Turn On Auto Light Table"));

    host.m_autoLightTable = true;
    GUT_CmdUI on;
    CAutoLightTableControl::OnUpdateAutoLightTable(host, &on);
    // The state shows as on without being checked, unlike the count items, which carry a check
    // mark. The text names what the next click does, so it says off while the table is on.
    EXPECT_TRUE(on.IsOn());
    EXPECT_FALSE(on.IsChecked());
    EXPECT_EQ(on.GetText(), UT_String("Turn Off Auto Light Table"));

    host.m_document = false;
    GUT_CmdUI none;
    none.SetEnabled(true);
    CAutoLightTableControl::OnUpdateAutoLightTable(host, &none);
    EXPECT_FALSE(none.IsEnabled());
}

// Pointers to the flag, the command and the update let one test body serve every toggle.
struct ToggleCase
{
    const char* name;
    bool PR_Preferences::*flag;
    void (*command)();
    void (*update)(const CLightTableHost&, GUT_CmdUI*);
};

TEST(PreferenceToggles, FlipTheirFlagAndShowItWithAMenuMark)
{
    const ToggleCase cases[] = {
        {"outline on selection", &PR_Preferences::m_outlineOnSelection, &CPreferenceToggles::OnShowOutlineOnSelection,
         &CPreferenceToggles::OnUpdateShowOutlineOnSelection},
        {"snap last key frame", &PR_Preferences::m_shouldSnapLastFrame, &CPreferenceToggles::OnSnapLastKeyFrame,
         &CPreferenceToggles::OnUpdateSnapLastKeyFrame},
    };
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    for (const ToggleCase& c : cases) {
        // The flag lives in the shared preferences, so it is kept and restored at the end of the
        // loop body. The EXPECT checks do not leave the function when they fail, so the restore is
        // still reached.
        const bool saved = preferences.*c.flag;
        // A known start makes the results fixed: the first command must give true and the second
        // false, whatever the preference was before.
        preferences.*c.flag = false;
        FakeLightTableHost host;
        c.command();
        EXPECT_TRUE(preferences.*c.flag) << c.name;
        GUT_CmdUI ui;
        c.update(host, &ui);
        EXPECT_TRUE(ui.IsEnabled()) << c.name;
        EXPECT_TRUE(ui.IsChecked()) << c.name;
        c.command();
        EXPECT_FALSE(preferences.*c.flag) << c.name;

        host.m_document = false;
        GUT_CmdUI none;
        none.SetEnabled(true);
        c.update(host, &none);
        EXPECT_FALSE(none.IsEnabled()) << c.name;
        preferences.*c.flag = saved;
    }
}

TEST(LightTableHost, WithNothingInstalledTheOverlaysShowNothing)
{
    // Get yields a usable host even when none is installed, and its neutral answers keep both
    // overlays empty.
    const CLightTableHost& host = *CLightTableHost::Hook().Get();
    EXPECT_FALSE(CLightTableHost::Hook().IsInstalled());
    EXPECT_EQ(host.GetPreviousDrawings(), 0);
    EXPECT_EQ(host.GetNextDrawings(), 0);
    EXPECT_FALSE(host.IsAutoLightTableOn());
    EXPECT_FALSE(host.HasDocument());
}

} // namespace
