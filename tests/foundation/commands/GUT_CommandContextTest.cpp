/*
 * Checks that a command context remembers a scene id and hands it to a replaceable hook on
 * Restore. Without a hook, or without a scene, Restore quietly does nothing.
 */
#include "foundation/commands/GUT_CommandContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using RestoreHookOverride = UT_Hook<GUT_CommandContext::RestoreHook>::ScopedOverride;

TEST(GUT_CommandContextTest, RestoreWithoutHookDoesNothing)
{
    GUT_CommandContext context(AS_DopeSheetId(3));
    EXPECT_NO_THROW(context.Restore());
    EXPECT_EQ(context.GetSceneId(), AS_DopeSheetId(3));
}

TEST(GUT_CommandContextTest, RestoreHandsTheRememberedSceneToTheHook)
{
    std::vector<int32_t> restored;
    // The lambda captures the vector by reference, so the vector is declared first and outlives
    // the override.
    const RestoreHookOverride hook(GUT_CommandContext::RestoreSceneHook(),
                                   [&](const AS_DopeSheetId& id) { restored.push_back(id.GetId()); });

    GUT_CommandContext(AS_DopeSheetId(7)).Restore();
    GUT_CommandContext(AS_DopeSheetId(2147483647)).Restore();
    EXPECT_EQ(restored, (std::vector<int32_t>{7, 2147483647}));
}

TEST(GUT_CommandContextTest, ContextWithoutSceneRestoresNothing)
{
    int calls = 0;
    const RestoreHookOverride hook(GUT_CommandContext::RestoreSceneHook(), [&](const AS_DopeSheetId&) { ++calls; });

    GUT_CommandContext context;
    EXPECT_TRUE(context.GetSceneId().IsNone());
    context.Restore();
    EXPECT_EQ(calls, 0);
}

} // namespace
