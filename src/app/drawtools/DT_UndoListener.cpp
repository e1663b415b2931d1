/*
 * Gathers the changes of one undo bracket in a command that Notify makes at the first event; the
 * destructor hands it to the undo manager unless TakeCommand has taken it before.
 */
#include "app/drawtools/DT_UndoListener.h"

#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"

#include <utility>

DT_UndoListener::DT_UndoListener(UT_String label, DT_DrawingToolManager& manager, UT_UndoRedoManager* undoRedo,
                                 DB_MemFile* snapshot)
    : m_label(std::move(label)), m_snapshot(snapshot), m_manager(&manager), m_undoRedo(undoRedo)
{
}

DT_UndoListener::~DT_UndoListener()
{
    // Sealing comes before the IsEmpty test because it removes entries whose strokes ended up
    // unchanged.
    if (m_command)
        m_command->Seal();
    if (m_command && !m_command->IsEmpty() && m_undoRedo)
        m_undoRedo->AddUndo(std::move(m_command), m_label);
}

std::unique_ptr<DT_VectorDrawingCommand> DT_UndoListener::TakeCommand()
{
    if (m_command)
        m_command->Seal();
    return std::move(m_command);
}

void DT_UndoListener::Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event)
{
    if (!m_command) {
        CAnimationSetObj* project = CAnimationSetObj::s_pAS;
        CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
        // The snapshot goes to the first command only; one started after TakeCommand carries none.
        m_command = std::make_unique<DT_VectorDrawingCommand>(m_snapshot.release(),
                                                              scene ? scene->GetId() : AS_DopeSheetId(-1), true);
    }
    m_command->AddEvent(drawing, node, event);
}
