#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The transaction of one save. While a save writes, every new file goes to a temporary name (its name with "new"
// added) and every rename or deletion is only registered; Execute then moves everything into place at once, or
// puts everything back as it was when a step fails. Deleted files are first moved aside (their name with "deleted"
// added) and removed only once the whole save has gone through.
//
// Durability: Execute first puts every new file on the disk, with one sync of each file system that holds more than a
// few of them (the writers need not sync them; the files of a file system that holds a few, or that cannot be synced
// whole, are synced one by one), then syncs the folders of the temporary files, writes a journal of its steps
// (DB_SaveJournal) beside the commit file, runs the steps, syncs every folder it touched, and only then removes the
// set-aside files. The commit file is the final name of the first new file registered (the project file of a project
// save, the catalog of a catalog save); its steps run last, so that its rename is the moment the save takes effect. A
// process that dies during Execute leaves the journal behind, and opening the commit file finishes or undoes the save
// (DB_SaveJournal::Recover). A save of the commit file alone needs neither journal nor folder sync before it: the
// file's one rename replaces it whole, and its old version keeps a second name until that rename is on the disk.
class DB_SaveLog
{
public:
    struct Entries
    {
        struct Entry
        {
            enum Operation : std::int32_t
            {
                NewFile = 1,         // the temporary file a save wrote goes to the final name (name 2)
                RenameFile = 2,      // name 1 gets the name of name 2
                RestoreFile = 3,     // a set-aside file gets its name (name 2) back
                SetAsideFile = 4,    // name 1 goes to its set-aside name
                RestoreNewFile = 5,  // as NewFile
                SetAsideNewFile = 6, // name 1 goes back to its temporary name
                DeleteFile = 7,      // as SetAsideFile; removed when the save commits
                DeleteDirectory = 8, // as SetAsideFile, for a folder; a folder that cannot be moved stays
            };

            Operation operation;
            PL_FileSpec name1;
            PL_FileSpec name2; // empty for the operations that derive the new name from name 1

            bool operator==(Entry const& other) const = default;
        };

        std::list<Entry> items; // in registration order
    };
    using Entry = Entries::Entry;

    DB_SaveLog();
    // Commits what is still pending.
    ~DB_SaveLog();
    DB_SaveLog(DB_SaveLog const&) = delete;
    DB_SaveLog& operator=(DB_SaveLog const&) = delete;

    // Registers a file that the caller is about to write and returns the temporary name to write it to. An existing
    // file of the final name is registered for deletion first. A file registered already keeps its one entry.
    PL_FileSpec const& AddNewFileEntry(PL_FileSpec const& finalFile);
    void AddRenameFileEntry(PL_FileSpec const& from, PL_FileSpec const& to);
    // A second registration of the same item is dropped, and so is the deletion of a file this save writes anew.
    void AddDeleteFileEntry(PL_FileSpec const& file);
    void AddDeleteDirectoryEntry(PL_FileSpec const& folder);

    // Commits every registered step, or undoes what was done and removes the new files. The list is empty
    // afterwards in every case. True when every step was done.
    bool Execute();

    // Marks the save as failed while writing: Execute then removes the temporary files and renames nothing. The
    // flag is never cleared.
    void SetAborted() { m_aborted = true; }
    bool IsAborted() const { return m_aborted; }
    // Why the last Execute failed; empty after one that succeeded.
    UT_String const& GetErrorText() const { return m_errorText; }
    Entries const& GetEntries() const { return m_entries; }
    // Whether the file is the temporary name of a registered new file.
    bool IsPendingTemporary(PL_FileSpec const& file) const;

    static PL_FileSpec GetTemporaryName(PL_FileSpec const& file);
    static PL_FileSpec GetSetAsideName(PL_FileSpec const& file);
    // Where the step moves name 1: always a name in the folder of name 1.
    static PL_FileSpec GetStepTarget(Entry const& step);

private:
    struct Run;
    // A handle on a file system that holds new files of this save, taken before the first of them was written.
    struct FileSystem
    {
        int handle;
        std::uint64_t id;
    };
    static constexpr std::size_t kNoFileSystem = SIZE_MAX;

    void WatchFileSystemOf(PL_FileSpec const& folder);
    std::size_t FileSystemOf(Entry const& step) const;
    bool MakeNewFilesDurable(std::list<Entry> const& steps);
    void ForgetRegistrations();

    bool CheckAccess(std::list<Entry> const& steps);
    bool Commit(Run& run);
    bool KeepOldVersion(Run& run, Entry const& lone);
    bool MoveLoneFileIntoPlace(Run& run, Entry const& lone);
    bool CommitWithJournal(Run& run);
    bool PerformSteps(std::list<Entry>::const_iterator begin, std::list<Entry>::const_iterator end,
                      std::list<Entry>& inverse);
    bool PerformStep(Entry const& step, std::list<Entry>& inverse);
    bool SyncFolders(std::set<PL_FileSpec> const& folders);
    void RollBack(Run& run);
    void AddError(UT_String const& text);

    Entries m_entries;
    // Indexes of the entries, by path: registering stays constant time however many files a save writes.
    std::unordered_map<UT_String, Entry const*> m_newFileByFinalName;
    std::unordered_set<UT_String> m_deletedFiles;
    std::unordered_set<UT_String> m_deletedFolders;
    // The file system of each folder that holds new files (an index into m_fileSystems, or kNoFileSystem when no
    // handle could be taken: those files are synced one by one).
    std::unordered_map<UT_String, std::size_t> m_folderFileSystems;
    std::vector<FileSystem> m_fileSystems;
    UT_String m_errorText;
    bool m_aborted = false;
};
