#pragma once

#include "foundation/strings/UT_String.h"

#include <memory>

class UT_Command;
class UT_ComplexCommand;
class UT_UndoRedoManager;

// Edits that run at once and reach the history afterwards as one step. Whatever has run is recorded even when a
// later edit throws: the document already shows those changes, so the user must be able to undo them.
class DC_ExecutedEdits
{
public:
    // Detached: the caller takes the inverses with Release and records them itself.
    DC_ExecutedEdits();
    // Records the inverses under the label when it goes, unless they were released.
    DC_ExecutedEdits(UT_UndoRedoManager& history, UT_String label);
    ~DC_ExecutedEdits();
    DC_ExecutedEdits(const DC_ExecutedEdits&) = delete;
    DC_ExecutedEdits& operator=(const DC_ExecutedEdits&) = delete;

    // Executes the command, which stays the caller's, and keeps its inverse; a refusal keeps nothing.
    void Execute(UT_Command& forward);
    // Keeps the inverses of an edit the caller has already made; null keeps nothing.
    void Adopt(std::unique_ptr<UT_Command> inverse);

    bool IsEmpty() const;
    // The inverses gathered so far, undoing the edits last to first; never null.
    std::unique_ptr<UT_ComplexCommand> Release();

private:
    std::unique_ptr<UT_ComplexCommand> m_inverses;
    UT_UndoRedoManager* m_history = nullptr;
    UT_String m_label;
};
