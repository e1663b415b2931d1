/*
 * Flips two preference flags and shows their state in the menu. The flags live in the shared
 * preferences object, so the update members read back what the toggles wrote; the host is asked
 * only whether a project is open.
 */
#include "app/views/CPreferenceToggles.h"

#include "app/views/CLightTableHost.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_CmdUI.h"

namespace {

PR_Preferences& Preferences()
{
    return *PR_Preferences::GetInstance();
}

void UpdateFlag(const CLightTableHost& host, bool flag, GUT_CmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    // Without a project the item is only disabled, and its check mark is not touched.
    pCmdUI->SetEnabled(host.HasDocument());
    if (host.HasDocument())
        pCmdUI->SetCheck(flag, true);
}

} // namespace

void CPreferenceToggles::OnShowOutlineOnSelection()
{
    Preferences().m_outlineOnSelection = !Preferences().m_outlineOnSelection;
}

void CPreferenceToggles::OnSnapLastKeyFrame()
{
    Preferences().m_shouldSnapLastFrame = !Preferences().m_shouldSnapLastFrame;
}

void CPreferenceToggles::OnUpdateShowOutlineOnSelection(const CLightTableHost& host, GUT_CmdUI* pCmdUI)
{
    UpdateFlag(host, Preferences().m_outlineOnSelection, pCmdUI);
}

void CPreferenceToggles::OnUpdateSnapLastKeyFrame(const CLightTableHost& host, GUT_CmdUI* pCmdUI)
{
    UpdateFlag(host, Preferences().m_shouldSnapLastFrame, pCmdUI);
}
