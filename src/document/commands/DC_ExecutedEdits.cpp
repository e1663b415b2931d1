/*
 * Gathers the inverses of edits as they are carried out and, when given a history, files them as
 * one labelled undo step on destruction.
 */
#include "document/commands/DC_ExecutedEdits.h"

#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <utility>

DC_ExecutedEdits::DC_ExecutedEdits() : m_inverses(std::make_unique<UT_ComplexCommand>()) {}

DC_ExecutedEdits::DC_ExecutedEdits(UT_UndoRedoManager& history, UT_String label)
    : m_inverses(std::make_unique<UT_ComplexCommand>()), m_history(&history), m_label(std::move(label))
{
}

DC_ExecutedEdits::~DC_ExecutedEdits()
{
    // Without a history, inverses not fetched through Release are discarded here and the edits
    // stay done.
    if (!m_history || IsEmpty())
        return;
    try {
        m_history->AddUndo(std::move(m_inverses), m_label);
    } catch (...) {
        // Running out of memory while unwinding must not end the program; the edits stay done.
    }
}

void DC_ExecutedEdits::Execute(UT_Command& forward)
{
    std::unique_ptr<UT_Command> inverse(forward.Execute());
    // A refused edit changed nothing, so it adds nothing to undo.
    if (!UT_Command::IsRefusal(inverse.get()))
        Adopt(std::move(inverse));
}

void DC_ExecutedEdits::Adopt(std::unique_ptr<UT_Command> inverse)
{
    if (inverse && !inverse->IsRefusal())
        m_inverses->AddCommand(std::move(inverse));
}

bool DC_ExecutedEdits::IsEmpty() const
{
    return !m_inverses || m_inverses->IsEmpty();
}

std::unique_ptr<UT_ComplexCommand> DC_ExecutedEdits::Release()
{
    // A new, empty collection takes the old one's place, so later edits can still be adopted and
    // the destructor files only those.
    return std::exchange(m_inverses, std::make_unique<UT_ComplexCommand>());
}
