#pragma once

#include "graphics/drawing/GR_DrawingAccess.h"

#include <memory>

class CPersistentStore;
class DT_VectorDrawingCommand;
class UT_Command;

// Drawing commands that tools keep for themselves: captured from an edit, and written into their selection
// snapshots.
namespace DT_Util {

// Captures an edit as a command the tool keeps (to revert a temporary change, say); nothing reaches the undo
// history. Attach it to the drawing access before the edit, detach it after, then Retrieve.
class UndoListener : public GR_DrawingAccess::GR_Listener
{
public:
    UndoListener();
    ~UndoListener() override;
    void Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event) override;
    // The command built so far, sealed, null when nothing changed; the caller owns it. A later event starts a new
    // one. Retrieve right after the edit: sealing compares the layers as they are then.
    DT_VectorDrawingCommand* Retrieve();

private:
    std::unique_ptr<DT_VectorDrawingCommand> m_command;
};

// A tree of commands: tag 0 for null, 1 and the body for a vector drawing command, n >= 2 and the n members for a
// group. A group of one member is written as that member and an empty group as null, so that what is read back is
// what was written; commands of other kinds throw, as nothing could read them back.
void StoreCommand(CPersistentStore& store, const UT_Command* command);
// The tree written by StoreCommand, owned by the caller; null for tag 0. Damaged data throws DB_Exception.
UT_Command* LoadCommand(CPersistentStore& store);

} // namespace DT_Util
