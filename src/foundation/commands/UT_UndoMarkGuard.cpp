/*
 * Ties an undo mark to a scope. The manager pointer doubles as the state: it is set while the
 * guard still has a mark to end, and null afterwards.
 */
#include "foundation/commands/UT_UndoMarkGuard.h"

#include "foundation/commands/UT_UndoRedoManager.h"

UT_UndoMarkGuard::UT_UndoMarkGuard(UT_UndoRedoManager& manager) : m_manager(&manager)
{
    m_manager->OpenUndoMark();
}

UT_UndoMarkGuard::~UT_UndoMarkGuard()
{
    // Has no effect once Close, Cancel or Revert has run.
    Cancel();
}

void UT_UndoMarkGuard::Close(const UT_String& label)
{
    if (m_manager == nullptr)
        return;
    UT_UndoRedoManager* manager = m_manager;
    // Cleared before the call, so the destructor does not cancel again if closing throws.
    m_manager = nullptr;
    manager->CloseUndoMark(label);
}

void UT_UndoMarkGuard::Cancel()
{
    if (m_manager == nullptr)
        return;
    UT_UndoRedoManager* manager = m_manager;
    m_manager = nullptr;
    manager->CancelUndoMark();
}

void UT_UndoMarkGuard::Revert()
{
    if (m_manager == nullptr)
        return;
    UT_UndoRedoManager* manager = m_manager;
    m_manager = nullptr;
    manager->RevertUndoMark();
}
