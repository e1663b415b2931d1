#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_DrawingAccess.h"

#include <memory>
#include <utility>

class DB_MemFile;
class DT_DrawingToolManager;
class DT_VectorDrawingCommand;
class UT_UndoRedoManager;

// The listener of the drawing tool manager's undo bracket: it journals every change of the bracket into one drawing
// command, made at the first change, and files that command under the bracket's label when it goes. A bracket in
// which nothing changed files nothing.
class DT_UndoListener : public GR_DrawingAccess::GR_Listener
{
public:
    // Takes the tool-selection snapshot (null allowed), which the command carries once one is made.
    DT_UndoListener(UT_String label, DT_DrawingToolManager& manager, UT_UndoRedoManager* undoRedo,
                    DB_MemFile* snapshot);
    // Files the command already done (AddUndo) when it holds changes; deletes it or the snapshot otherwise.
    ~DT_UndoListener() override;

    void Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event) override;

    const DT_VectorDrawingCommand* GetCommand() const { return m_command.get(); }
    // The command made so far, sealed, which the listener then no longer files; null when nothing changed.
    std::unique_ptr<DT_VectorDrawingCommand> TakeCommand();

private:
    UT_String m_label;
    std::unique_ptr<DT_VectorDrawingCommand> m_command;
    std::unique_ptr<DB_MemFile> m_snapshot;
    [[maybe_unused]] DT_DrawingToolManager* m_manager;
    UT_UndoRedoManager* m_undoRedo;
};
