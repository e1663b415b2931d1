#pragma once

#include "foundation/commands/UT_Command.h"

#include <memory>

class CM_PaletteList;
class CPersistentObjBase;
class DB_MemFile;

// The base of commands that undo by restoring object snapshots. A command
// writes deep copies of what it needs into its own memory stream when it is
// built, so it stays valid while the document's objects change or go away,
// and reads fresh objects back when it executes.
class UT_StreamCommand : public UT_Command
{
public:
    // The palette list, which may be null, resolves the colour references of
    // the snapshots; the command does not own it.
    explicit UT_StreamCommand(CM_PaletteList* palettes);
    ~UT_StreamCommand() override;

    // The snapshot's bytes plus the command's own small weight.
    unsigned GetSize() const override;

    // Appends the object to the snapshot as a typed object.
    void StreamIn(CPersistentObjBase* object);
    // Reads a new object of the stored type from the start of the snapshot;
    // the caller owns it. Persistence errors pass on as DB_Exception.
    CPersistentObjBase* StreamOut();
    // Reads the start of the snapshot into the given object; false when
    // reading failed, in which case the object may be partly read.
    bool StreamOut(CPersistentObjBase* object);

private:
    std::unique_ptr<DB_MemFile> m_snapshot;
    CM_PaletteList* m_palettes;
};
