#pragma once

#include "foundation/strings/UT_String.h"

class UT_UndoRedoManager;

// Holds an undo mark open for one user action. Close() enters the gathered
// commands as one step; a guard left without closing (an early return, an
// exception) cancels the mark, so none stays open.
class UT_UndoMarkGuard
{
public:
    explicit UT_UndoMarkGuard(UT_UndoRedoManager& manager);
    ~UT_UndoMarkGuard();
    UT_UndoMarkGuard(const UT_UndoMarkGuard&) = delete;
    UT_UndoMarkGuard& operator=(const UT_UndoMarkGuard&) = delete;

    void Close(const UT_String& label);
    void Cancel();
    // Takes back the gathered commands' changes and leaves no entry.
    void Revert();

private:
    UT_UndoRedoManager* m_manager;
};
