#pragma once

#include "foundation/database/DB_SaveLog.h"

#include <cstddef>
#include <vector>

// The record of a save in progress, kept beside its commit file (the commit file's name with "journal" added) from
// just before the first rename of the save until its last set-aside file is gone. It lists the steps in the order
// they run and which of them moves the commit file into place.
//
// Recovery rule, applied when the commit file is opened and a journal is found:
// - the commit step's temporary file is gone: the save took effect. The set-aside files of its deletions are
//   removed, then the journal.
// - otherwise the save had not taken effect: the steps are undone last first. A step counts as done when the item it
//   moved away (its name 1) is missing; it is undone by moving its target back. Once every done step is undone and
//   the folders are synced, the journal is removed, and then the temporary files of the new contents.
// Temporary files without a journal are what a save left before it began to rename; they are never read, and the
// next save replaces them.
//
// Only steps whose items lie in the commit file's folder or below are recorded, and recovery acts on nothing else:
// a journal that came with a project from elsewhere cannot move or remove files outside that project.
//
// File format: the signature "QuenDalaSaveJournal" with a zero byte; a 32-bit format number (1); the 32-bit index
// of the commit step; the 32-bit number of steps; then per step its 32-bit operation and the paths of name 1 and
// name 2 as strings (name 2 empty for deletions). Little-endian, written through the persistent store.
class DB_SaveJournal
{
public:
    using Entry = DB_SaveLog::Entry;

    struct Contents
    {
        std::vector<Entry> steps;
        std::size_t commitIndex = 0;
    };

    static PL_FileSpec GetJournalName(PL_FileSpec const& commitFile);
    // Whether the step's items lie in the commit file's folder or below.
    static bool Covers(PL_FileSpec const& commitFile, Entry const& step);

    // Records the covered steps, in order; the commit step is the last new file whose final name is the commit file.
    // The journal appears under its name complete and synced, or not at all. Throws DB_Exception.
    static void Write(PL_FileSpec const& commitFile, std::list<Entry> const& steps);
    // Throws DB_Exception for a journal that cannot be read or does not make sense.
    static Contents Read(PL_FileSpec const& commitFile);
    // Returns 0 or the error of removing it.
    static int Remove(PL_FileSpec const& commitFile);

    // Finishes or undoes a save that was interrupted (rule above). False when there is no journal. Throws
    // DB_Exception, with the journal left in place, when the files cannot be brought back to one complete state.
    static bool Recover(PL_FileSpec const& commitFile);
};
