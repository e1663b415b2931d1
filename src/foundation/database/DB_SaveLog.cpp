#include "foundation/database/DB_SaveLog.h"

#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_FileChecks.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <exception>

// One Execute: the steps in the order they run, the inverses of those done, and the journal.
struct DB_SaveLog::Run
{
    std::list<Entry> steps;
    std::size_t commitGroupSize = 0; // the last steps, those of the commit file
    std::list<Entry> inverse;        // last done first
    PL_FileSpec commitFile;          // empty when the save wrote no new file
    bool isJournalWritten = false;
    PL_FileSpec oldKeptAs; // the second name of the replaced file, in a save of that file alone
};

namespace {

using Entry = DB_SaveLog::Entry;

bool IsTemporaryOf(Entry const& step)
{
    return step.operation == Entry::NewFile || step.operation == Entry::RestoreFile ||
           step.operation == Entry::RestoreNewFile;
}

PL_FileSpec WithAddedExtension(PL_FileSpec file, char16_t const* extension)
{
    file.AddExtension(UT_String(extension));
    return file;
}

// The folder holding the item, by its path alone (the folder need not exist).
PL_FileSpec FolderOf(PL_FileSpec const& item)
{
    return GetParent(item);
}

std::set<PL_FileSpec> FoldersOf(std::list<Entry>::const_iterator begin, std::list<Entry>::const_iterator end)
{
    std::set<PL_FileSpec> folders;
    for (auto step = begin; step != end; ++step)
        folders.insert(FolderOf(step->name1));
    return folders;
}

void RemoveTemporaries(std::list<Entry> const& steps)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    for (Entry const& step : steps) {
        if (IsTemporaryOf(step))
            fileSystem.Remove(step.name1.GetUTF8Path());
    }
}

// Moves the steps of the commit file (its deletion and its new content) behind all others, keeping their order,
// and returns their number. The commit file is the final name of the first new file.
std::size_t ArrangeCommitLast(std::list<Entry>& steps, PL_FileSpec& commitFile)
{
    commitFile = PL_FileSpec();
    for (Entry const& step : steps) {
        if (step.operation == Entry::NewFile) {
            commitFile = step.name2;
            break;
        }
    }
    if (!commitFile.IsValid())
        return 0;
    PL_FileSpec const temporary = DB_SaveLog::GetTemporaryName(commitFile);
    std::list<Entry> group;
    for (auto step = steps.begin(); step != steps.end();) {
        auto const next = std::next(step);
        if (step->name1 == commitFile || step->name1 == temporary || step->name2 == commitFile)
            group.splice(group.end(), steps, step);
        step = next;
    }
    std::size_t const size = group.size();
    steps.splice(steps.end(), group);
    return size;
}

// The new file's step when the save writes the commit file and nothing else (its old version deleted or none there),
// or null.
Entry const* LoneNewFile(std::list<Entry> const& steps, PL_FileSpec const& commitFile)
{
    Entry const* newFile = nullptr;
    for (Entry const& step : steps) {
        if (step.operation == Entry::NewFile && step.name2 == commitFile && !newFile)
            newFile = &step;
        else if (step.operation != Entry::DeleteFile || step.name1 != commitFile)
            return nullptr;
    }
    return newFile;
}

Entry InverseOf(Entry const& step)
{
    PL_FileSpec const target = DB_SaveLog::GetStepTarget(step);
    switch (step.operation) {
    case Entry::NewFile:
    case Entry::RestoreNewFile:
        return {Entry::SetAsideNewFile, target, step.name1};
    case Entry::RenameFile:
        return {Entry::RenameFile, target, step.name1};
    case Entry::RestoreFile:
        return {Entry::SetAsideFile, target, step.name1};
    case Entry::SetAsideNewFile:
        return {Entry::RestoreNewFile, target, step.name1};
    case Entry::SetAsideFile:
    case Entry::DeleteFile:
    case Entry::DeleteDirectory:
        break;
    }
    return {Entry::RestoreFile, target, step.name1};
}

} // namespace

DB_SaveLog::DB_SaveLog() = default;

DB_SaveLog::~DB_SaveLog()
{
    if (!m_entries.items.empty()) {
        try {
            Execute();
        } catch (...) {
            // Execute keeps its own failures; nothing may leave a destructor.
        }
    }
    ForgetRegistrations();
}

PL_FileSpec DB_SaveLog::GetTemporaryName(PL_FileSpec const& file)
{
    return WithAddedExtension(file, u"new");
}

PL_FileSpec DB_SaveLog::GetSetAsideName(PL_FileSpec const& file)
{
    return WithAddedExtension(file, u"deleted");
}

PL_FileSpec DB_SaveLog::GetStepTarget(Entry const& step)
{
    switch (step.operation) {
    case Entry::NewFile:
    case Entry::RenameFile:
    case Entry::RestoreFile:
    case Entry::RestoreNewFile: {
        UT_String path = FolderOf(step.name1).GetFilePath();
        path += u'/';
        path += step.name2.GetName(true);
        return PL_FileSpec(path);
    }
    case Entry::SetAsideNewFile:
        return GetTemporaryName(step.name1);
    case Entry::SetAsideFile:
    case Entry::DeleteFile:
    case Entry::DeleteDirectory:
        break;
    }
    return GetSetAsideName(step.name1);
}

PL_FileSpec const& DB_SaveLog::AddNewFileEntry(PL_FileSpec const& finalFile)
{
    // A file written twice in one save has one temporary file, and the later content wins: a second entry would
    // find that temporary already moved into place and fail the save.
    if (auto const known = m_newFileByFinalName.find(finalFile.GetFilePath()); known != m_newFileByFinalName.end())
        return known->second->name1;
    if (finalFile.TestAccess(false) == 0)
        AddDeleteFileEntry(finalFile);
    // Before the writer makes the file, so that the handle reports a failure to write it.
    WatchFileSystemOf(FolderOf(finalFile));
    Entry const& entry = m_entries.items.emplace_back(Entry{Entry::NewFile, GetTemporaryName(finalFile), finalFile});
    m_newFileByFinalName.emplace(finalFile.GetFilePath(), &entry);
    return entry.name1;
}

void DB_SaveLog::AddRenameFileEntry(PL_FileSpec const& from, PL_FileSpec const& to)
{
    if (to.TestAccess(false) == 0)
        AddDeleteFileEntry(to);
    m_entries.items.push_back({Entry::RenameFile, from, to});
}

void DB_SaveLog::AddDeleteFileEntry(PL_FileSpec const& file)
{
    // A file this save writes anew is the new owner's (a level deleted and another of its name made): deleting it
    // after its rename would lose the new content. Its old version was set aside when the new one came.
    if (m_newFileByFinalName.contains(file.GetFilePath()) || !m_deletedFiles.insert(file.GetFilePath()).second)
        return;
    m_entries.items.push_back({Entry::DeleteFile, file, PL_FileSpec()});
}

void DB_SaveLog::AddDeleteDirectoryEntry(PL_FileSpec const& folder)
{
    if (!m_deletedFolders.insert(folder.GetFilePath()).second)
        return;
    m_entries.items.push_back({Entry::DeleteDirectory, folder, PL_FileSpec()});
}

void DB_SaveLog::WatchFileSystemOf(PL_FileSpec const& folder)
{
    auto const [known, isNew] = m_folderFileSystems.try_emplace(folder.GetFilePath(), kNoFileSystem);
    if (!isNew)
        return;
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    int handle = -1;
    std::uint64_t id = 0;
    if (fileSystem.OpenFileSystem(folder.GetUTF8Path(), handle, id) != 0)
        return;
    for (std::size_t i = 0; i < m_fileSystems.size(); ++i) {
        if (m_fileSystems[i].id == id) {
            // The handle taken first reports the errors of every file written after it.
            fileSystem.CloseFileSystem(handle);
            known->second = i;
            return;
        }
    }
    m_fileSystems.push_back({handle, id});
    known->second = m_fileSystems.size() - 1;
}

std::size_t DB_SaveLog::FileSystemOf(Entry const& step) const
{
    auto const folder = m_folderFileSystems.find(FolderOf(step.name1).GetFilePath());
    return folder == m_folderFileSystems.end() ? kNoFileSystem : folder->second;
}

bool DB_SaveLog::MakeNewFilesDurable(std::list<Entry> const& steps)
{
    std::vector<std::size_t> newFiles(m_fileSystems.size(), 0);
    for (Entry const& step : steps) {
        if (std::size_t const index = FileSystemOf(step); step.operation == Entry::NewFile && index != kNoFileSystem)
            ++newFiles[index];
    }
    // A few files are synced each on its own, as cheap as the whole file system and never waiting on what other
    // programs have written there.
    constexpr std::size_t kFilesSyncedAlone = 4;
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    std::vector<bool> isSynced(m_fileSystems.size(), false);
    for (std::size_t i = 0; i < m_fileSystems.size(); ++i)
        isSynced[i] = newFiles[i] > kFilesSyncedAlone && fileSystem.SyncFileSystem(m_fileSystems[i].handle) == 0;
    // A file system that could not be synced whole (or reported a write error somewhere on it) has its new files
    // synced one by one, which tells which of them, if any, failed.
    for (Entry const& step : steps) {
        if (std::size_t const index = FileSystemOf(step);
            step.operation != Entry::NewFile || (index != kNoFileSystem && isSynced[index]))
            continue;
        try {
            DB_SaveFile::SyncExistingFile(step.name1);
        } catch (DB_Exception const& exception) {
            AddError(exception.GetMessage());
            return false;
        }
    }
    return true;
}

void DB_SaveLog::ForgetRegistrations()
{
    m_newFileByFinalName.clear();
    m_deletedFiles.clear();
    m_deletedFolders.clear();
    m_folderFileSystems.clear();
    for (FileSystem const& each : m_fileSystems)
        DB_FileSystem::Get().CloseFileSystem(each.handle);
    m_fileSystems.clear();
}

bool DB_SaveLog::IsPendingTemporary(PL_FileSpec const& file) const
{
    for (Entry const& entry : m_entries.items) {
        if (entry.operation == Entry::NewFile && entry.name1 == file)
            return true;
    }
    return false;
}

void DB_SaveLog::AddError(UT_String const& text)
{
    if (!m_errorText.empty())
        m_errorText += u'\n';
    m_errorText += text;
}

bool DB_SaveLog::Execute()
{
    m_errorText.clear();
    Run run;
    run.steps.swap(m_entries.items);
    bool committed = false;
    try {
        if (m_aborted || !CheckAccess(run.steps))
            RemoveTemporaries(run.steps);
        else
            committed = Commit(run);
    } catch (std::exception const& exception) {
        // Whatever was done so far is undone: a save that cannot finish changes nothing.
        AddError(UT_String(exception.what()));
        RollBack(run);
    }
    ForgetRegistrations();
    return committed;
}

bool DB_SaveLog::CheckAccess(std::list<Entry> const& steps)
{
    for (Entry const& step : steps) {
        if (!CanDeleteFile(step.name1, true)) {
            AddError(UT_FormatMessage(UT_LoadString("IDS_DB_CANT_ACCESS_FILE\0DB_Strings"), step.name1.GetName(true)));
            return false;
        }
    }
    return true;
}

bool DB_SaveLog::Commit(Run& run)
{
    run.commitGroupSize = ArrangeCommitLast(run.steps, run.commitFile);
    if (!MakeNewFilesDurable(run.steps)) {
        RemoveTemporaries(run.steps);
        return false;
    }
    if (Entry const* lone = LoneNewFile(run.steps, run.commitFile); lone && KeepOldVersion(run, *lone))
        return MoveLoneFileIntoPlace(run, *lone);
    return CommitWithJournal(run);
}

// A file saved alone needs no journal: one rename replaces it whole. Until that rename is on the disk the old
// version stays reachable under its set-aside name, a second name of the same file, so that a failure can still put
// it back; the first save of the file has nothing to keep. False where no second name can be made (a file system
// without hard links): the save then takes the journal's way.
bool DB_SaveLog::KeepOldVersion(Run& run, Entry const& lone)
{
    if (run.steps.size() == 1)
        return true;
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    PL_FileSpec const keptAs = GetSetAsideName(lone.name2);
    // A set-aside file an earlier save left behind is of no use to anyone.
    if (fileSystem.Remove(keptAs.GetUTF8Path()) != 0 ||
        fileSystem.Link(lone.name2.GetUTF8Path(), keptAs.GetUTF8Path()) != 0)
        return false;
    run.oldKeptAs = keptAs;
    return true;
}

bool DB_SaveLog::MoveLoneFileIntoPlace(Run& run, Entry const& lone)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    if (int const error = fileSystem.Rename(lone.name1.GetUTF8Path(), lone.name2.GetUTF8Path()); error != 0) {
        AddError(UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"), lone.name1.GetName(true),
                                  lone.name2.GetName(true)));
        RollBack(run);
        return false;
    }
    // Back to the old version, or to no file at all, as a failed journal save would go.
    run.inverse.push_back(run.oldKeptAs.IsValid() ? Entry{Entry::RestoreFile, run.oldKeptAs, lone.name2}
                                                  : InverseOf(lone));
    if (!SyncFolders({FolderOf(lone.name2)})) {
        RollBack(run);
        return false;
    }
    if (run.oldKeptAs.IsValid())
        fileSystem.Remove(run.oldKeptAs.GetUTF8Path());
    return true;
}

bool DB_SaveLog::CommitWithJournal(Run& run)
{
    // The journal names the temporary files: their names must be on the disk before it is.
    std::set<PL_FileSpec> temporaryFolders;
    for (Entry const& step : run.steps) {
        if (step.operation == Entry::NewFile)
            temporaryFolders.insert(FolderOf(step.name1));
    }
    if (!SyncFolders(temporaryFolders)) {
        RemoveTemporaries(run.steps);
        return false;
    }
    if (run.commitFile.IsValid()) {
        // Counted as written from the start: whatever way its writing ends, a journal that made it to its name
        // goes with the rest of a failed save.
        run.isJournalWritten = true;
        try {
            DB_SaveJournal::Write(run.commitFile, run.steps);
        } catch (DB_Exception const& exception) {
            AddError(exception.GetMessage());
            DB_SaveJournal::Remove(run.commitFile);
            RemoveTemporaries(run.steps);
            return false;
        }
    }

    // Everything but the commit file goes first and is on the disk before the commit file's rename makes the save
    // take effect.
    auto const commitBegin = std::prev(run.steps.end(), static_cast<std::ptrdiff_t>(run.commitGroupSize));
    if (!PerformSteps(run.steps.begin(), commitBegin, run.inverse) ||
        !SyncFolders(FoldersOf(run.steps.begin(), commitBegin)) ||
        !PerformSteps(commitBegin, run.steps.end(), run.inverse) ||
        !SyncFolders(FoldersOf(commitBegin, run.steps.end()))) {
        RollBack(run);
        return false;
    }

    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    for (Entry const& undo : run.inverse) {
        if (IsTemporaryOf(undo))
            fileSystem.Remove(undo.name1.GetUTF8Path());
    }
    if (run.isJournalWritten)
        DB_SaveJournal::Remove(run.commitFile);
    return true;
}

bool DB_SaveLog::PerformSteps(std::list<Entry>::const_iterator begin, std::list<Entry>::const_iterator end,
                              std::list<Entry>& inverse)
{
    for (auto step = begin; step != end; ++step) {
        if (!PerformStep(*step, inverse))
            return false;
    }
    return true;
}

bool DB_SaveLog::PerformStep(Entry const& step, std::list<Entry>& inverse)
{
    // The inverse is made before the rename, so that a step that is done always has its inverse listed.
    std::list<Entry> undo{InverseOf(step)};
    PL_FileSpec const& target = undo.front().name1;
    if (int const error = DB_FileSystem::Get().Rename(step.name1.GetUTF8Path(), target.GetUTF8Path()); error != 0) {
        if (step.operation == Entry::DeleteDirectory)
            return true; // the folder stays where it is, and a rollback leaves it there
        AddError(UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"), step.name1.GetName(true),
                                  target.GetName(true)));
        return false;
    }
    inverse.splice(inverse.begin(), undo);
    return true;
}

bool DB_SaveLog::SyncFolders(std::set<PL_FileSpec> const& folders)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    for (PL_FileSpec const& folder : folders) {
        if (int const error = fileSystem.SyncFolder(folder.GetUTF8Path()); error != 0) {
            AddError(DB_SaveFile::FailureMessage(folder, error));
            return false;
        }
    }
    return true;
}

void DB_SaveLog::RollBack(Run& run)
{
    try {
        std::list<Entry> redo;
        bool const isComplete = PerformSteps(run.inverse.begin(), run.inverse.end(), redo) &&
                                SyncFolders(FoldersOf(run.inverse.begin(), run.inverse.end()));
        run.inverse.clear();
        // Until the old state is complete and on the disk, the journal is the way back: it stays, and opening the
        // commit file finishes the rollback. The new contents go only once the journal is gone, since a missing
        // temporary file reads to the journal as a step that was done.
        if (!isComplete)
            return;
        if (run.isJournalWritten && DB_SaveJournal::Remove(run.commitFile) != 0)
            return;
        RemoveTemporaries(run.steps);
        if (run.oldKeptAs.IsValid())
            DB_FileSystem::Get().Remove(run.oldKeptAs.GetUTF8Path());
    } catch (std::exception const& exception) {
        AddError(UT_String(exception.what()));
    }
}
