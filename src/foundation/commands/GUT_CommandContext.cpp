/*
 * Keeps one scene id and hands it to a hook shared by all contexts.
 */
#include "foundation/commands/GUT_CommandContext.h"

GUT_CommandContext::GUT_CommandContext(const AS_DopeSheetId& sceneId) noexcept : m_sceneId(sceneId) {}

void GUT_CommandContext::Restore() const
{
    if (m_sceneId.IsNone())
        return;
    // An empty std::function would throw when called, hence the test.
    if (const RestoreHook& hook = RestoreSceneHook().Get())
        hook(m_sceneId);
}

UT_Hook<GUT_CommandContext::RestoreHook>& GUT_CommandContext::RestoreSceneHook()
{
    static UT_Hook<RestoreHook> s_hook;
    return s_hook;
}
