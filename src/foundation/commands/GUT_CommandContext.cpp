#include "foundation/commands/GUT_CommandContext.h"

#include <utility>

GUT_CommandContext::RestoreHook GUT_CommandContext::s_restoreHook;

GUT_CommandContext::GUT_CommandContext(const AS_DopeSheetId& sceneId) noexcept : m_sceneId(sceneId) {}

void GUT_CommandContext::Restore() const
{
    if (m_sceneId.IsNone() || !s_restoreHook)
        return;
    s_restoreHook(m_sceneId);
}

void GUT_CommandContext::SetRestoreHook(RestoreHook hook)
{
    s_restoreHook = std::move(hook);
}
