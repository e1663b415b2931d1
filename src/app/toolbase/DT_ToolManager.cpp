/*
 * Hands the current role back and forth between two paired managers and supplies the edit commands
 * a manager starts with. Those commands do nothing, and their update slots disable the command
 * until a derived manager overrides both.
 */
#include "app/toolbase/DT_ToolManager.h"

#include "uikit/actions/GUT_CmdUI.h"

DT_ToolManager::DT_ToolManager(char const* name)
{
    setObjectName(QString::fromUtf8(name));
    // No twin is set yet, so this marks only the new manager. Two fresh managers both hold true
    // until the first call made after pairing gives one of them false.
    SetCurrentToolManager(true);
}

DT_ToolManager::~DT_ToolManager()
{
    // The twin survives on its own: it becomes the current manager and forgets this one.
    if (m_twin && m_twin->m_twin == this) {
        // The link is cut first; otherwise the next call would find this manager's flag equal and
        // call back into an object being destroyed.
        m_twin->m_twin = nullptr;
        m_twin->SetCurrentToolManager(true);
    }
}

void DT_ToolManager::SetCurrentToolManager(bool current)
{
    // Stored before the twin is compared, because the recursion stops on this flag.
    m_current = current;
    // The twin's own call comes back here, finds the flags different and stops.
    if (m_twin && m_twin->m_current == m_current)
        m_twin->SetCurrentToolManager(!m_current);
}

void DT_ToolManager::HandlerProximity(ProximityMessage, PointerTypeMessage) {}

bool DT_ToolManager::ClaimsShortcutKey(PL_Keyboard::Key, PL_Keyboard::Flags) const
{
    return false;
}
void DT_ToolManager::OnCursorMove(UT_Point const&, PL_Window&) {}
void DT_ToolManager::OnCursorLeave(PL_Window&) {}

namespace {
void Disable(GUT_CmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->SetEnabled(false);
}
} // namespace

void DT_ToolManager::cut() {}
void DT_ToolManager::updateCut(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::copy() {}
void DT_ToolManager::updateCopy(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::paste() {}
void DT_ToolManager::updatePaste(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::OnEditPasteSpecial() {}
void DT_ToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::OnClear() {}
void DT_ToolManager::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::selectAll() {}
void DT_ToolManager::updateSelectAll(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
void DT_ToolManager::deselect() {}
void DT_ToolManager::updateDeselect(GUT_CmdUI* cmdUI)
{
    Disable(cmdUI);
}
