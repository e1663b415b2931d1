/*
 * Writes, checks and replays the record that lets an interrupted save be finished or undone. A
 * save calls Write before its first rename and Remove at its end; Recover, finding a journal left
 * over, has Read validate it in full before a file is touched, then rolls back or forward. Which
 * way depends on one fact on the disk: whether the commit step's temporary file still exists.
 * Progress is not written into the journal but read from which names exist, so the order of
 * renames, syncs and removals carries the meaning. Paths are checked twice: as text when steps are
 * written or read, and with links resolved just before recovery moves or removes an item.
 */
#include "foundation/database/DB_SaveJournal.h"

#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/files/PL_FileChecks.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using JournalEntry = DB_SaveJournal::Entry;

constexpr char kJournalSignature[] = "QuenDalaSaveJournal";
constexpr std::int32_t kFormat = 1;
// The fewest bytes a step takes: its operation and two empty strings.
constexpr std::uint64_t kMinStepBytes = 12;

// Whether the path lies below the folder, named plainly: no empty, "." or ".." components, no zero units.
bool IsPlainlyBelow(PL_FileSpec const& item, UT_String const& folder)
{
    UT_String const& path = item.GetFilePath();
    // The length test makes the index below it valid and demands something after the slash. The
    // slash test keeps out siblings: for the folder "/a/b", the path "/a/bc/d" shares the prefix
    // but has 'c' at index 4.
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != u'/')
        return false;
    std::size_t start = folder.size() + 1;
    // The bound includes path.size() so that a trailing slash is caught. For "/a/b/c/" below
    // "/a/b", start goes from 5 to 7, the path's length, and the empty component found there
    // rejects the path.
    while (start <= path.size()) {
        std::size_t end = path.find(u'/', start);
        if (end == UT_String::npos)
            end = path.size();
        UT_String const component = path.substr(start, end - start);
        if (component.empty() || component == u"." || component == u".." || component.find(u'\0') != UT_String::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// Returns an empty string when the path cannot be resolved, for instance because it does not
// exist; IsReallyBelow takes that as a no. With a null buffer realpath allocates the result, hence
// the free.
std::string RealPath(PL_FileSpec const& item)
{
    std::unique_ptr<char, decltype(&std::free)> const resolved(realpath(item.GetUTF8Path().c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Whether the folder that holds the item really is the commit file's folder or one below it, symbolic links
// resolved: recovery moves and removes nothing anywhere else.
bool IsReallyBelow(PL_FileSpec const& item, std::string const& realFolder)
{
    // The parent is resolved rather than the item, because the item may be missing: RollBack asks
    // about a name it is about to recreate.
    std::string const parent = RealPath(GetParent(item));
    if (parent.empty() || realFolder.empty())
        return false;
    return parent == realFolder ||
           (parent.size() > realFolder.size() && parent.compare(0, realFolder.size(), realFolder) == 0 &&
            parent[realFolder.size()] == '/');
}

UT_String RenameMessage(PL_FileSpec const& from, PL_FileSpec const& to)
{
    return UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"), from.GetName(true), to.GetName(true));
}

// Runs through to the end so that the last match wins. Without a match it returns steps.size(),
// which Write rejects.
std::size_t CommitIndexOf(std::vector<JournalEntry> const& steps, PL_FileSpec const& commitFile)
{
    std::size_t index = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].operation == JournalEntry::NewFile && steps[i].name2 == commitFile)
            index = i;
    }
    return index;
}

JournalEntry ReadStep(CPersistentStore& store, PL_FileSpec const& commitFile)
{
    std::int32_t operation = 0;
    UT_String path1;
    UT_String path2;
    store >> operation >> path1 >> path2;
    JournalEntry step{static_cast<JournalEntry::Operation>(operation), PL_FileSpec(path1),
                      path2.empty() ? PL_FileSpec() : PL_FileSpec(path2)};
    // The path must come back from PL_FileSpec unchanged, so that the checks judge the same path
    // that recovery will use.
    bool isSound = step.name1.IsValid() && step.name1.GetFilePath() == path1;
    switch (operation) {
    case JournalEntry::NewFile:
        // Recovery tells from name 1 whether the step was done, so it must be exactly the
        // temporary name that belongs to name 2.
        isSound = isSound && step.name2.IsValid() && step.name1 == DB_SaveLog::GetTemporaryName(step.name2);
        break;
    case JournalEntry::RenameFile:
        isSound = isSound && step.name2.IsValid();
        break;
    case JournalEntry::DeleteFile:
    case JournalEntry::DeleteDirectory:
        isSound = isSound && path2.empty();
        break;
    default:
        // The restore and set-aside operations of DB_SaveLog end here too: they occur as inverses
        // in memory and have no place in a journal.
        isSound = false;
        break;
    }
    // Covers works out the step's target from its operation, so it runs only after the switch has
    // accepted that operation.
    if (!isSound || !DB_SaveJournal::Covers(commitFile, step))
        throw DB_Exception(store.UnexpectedDataMessage());
    return step;
}

// Removal results are not looked at: the new state is already in place, and a set-aside file that
// stays does not make recovery fail.
void RollForward(DB_SaveJournal::Contents const& contents, std::string const& realFolder)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    for (JournalEntry const& step : contents.steps) {
        if (step.operation != JournalEntry::DeleteFile && step.operation != JournalEntry::DeleteDirectory)
            continue;
        PL_FileSpec const setAside = DB_SaveLog::GetStepTarget(step);
        if (IsReallyBelow(setAside, realFolder))
            fileSystem.Remove(setAside.GetUTF8Path());
    }
}

void RollBack(DB_SaveJournal::Contents const& contents, std::string const& realFolder, PL_FileSpec const& commitFile)
{
    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    std::set<PL_FileSpec> folders;
    // Backwards order matters when a file was replaced by two steps: A to its set-aside name, then
    // A's temporary to A. Undone last first, the new A returns to its temporary name, which leaves
    // A missing, so the old one is moved back. Forwards, the new A would make the deletion look
    // not done, and the old version would stay set aside.
    for (auto step = contents.steps.rbegin(); step != contents.steps.rend(); ++step) {
        // Noted before the test for done steps, so that folders whose renames were undone by an
        // earlier, interrupted recovery are synced as well. One folder per step is enough, since a
        // step's target lies in the folder of its name 1.
        folders.insert(GetParent(step->name1));
        if (fileSystem.Exists(step->name1.GetUTF8Path()))
            continue; // not done, or a folder that could not be moved
        PL_FileSpec const target = DB_SaveLog::GetStepTarget(*step);
        // Unlike in RollForward, a step outside the folder is not skipped: leaving one step done
        // would mix old and new files. Throwing here keeps the journal.
        if (!IsReallyBelow(step->name1, realFolder))
            throw DB_Exception(RenameMessage(target, step->name1));
        if (fileSystem.Rename(target.GetUTF8Path(), step->name1.GetUTF8Path()) != 0)
            throw DB_Exception(RenameMessage(target, step->name1));
    }
    for (PL_FileSpec const& folder : folders) {
        if (int const error = fileSystem.SyncFolder(folder.GetUTF8Path()); error != 0)
            throw DB_Exception(DB_SaveFile::FailureMessage(folder, error));
    }
    // Comes after the syncs: were the journal gone while a rename was not yet on the disk, a crash
    // could bring back the half-done save with nothing to undo it.
    if (int const error = DB_SaveJournal::Remove(commitFile); error != 0)
        throw DB_Exception(DB_SaveFile::FailureMessage(DB_SaveJournal::GetJournalName(commitFile), error));
    // Had the commit step's temporary file gone before the journal, an interruption in between
    // would make the next Recover take the save for a finished one and remove the old versions.
    for (JournalEntry const& step : contents.steps) {
        if (step.operation == JournalEntry::NewFile && IsReallyBelow(step.name1, realFolder))
            fileSystem.Remove(step.name1.GetUTF8Path());
    }
}

} // namespace

PL_FileSpec DB_SaveJournal::GetJournalName(PL_FileSpec const& commitFile)
{
    PL_FileSpec journal = commitFile;
    journal.AddExtension(UT_String(u"journal"));
    return journal;
}

// Compares text only and resolves no links. The target is checked instead of name 2 because
// GetStepTarget takes just the last name from name 2 and the folder from name 1.
bool DB_SaveJournal::Covers(PL_FileSpec const& commitFile, JournalEntry const& step)
{
    UT_String const folder = GetParent(commitFile).GetFilePath();
    return !folder.empty() && IsPlainlyBelow(step.name1, folder) &&
           IsPlainlyBelow(DB_SaveLog::GetStepTarget(step), folder);
}

void DB_SaveJournal::Write(PL_FileSpec const& commitFile, std::list<JournalEntry> const& steps)
{
    std::vector<JournalEntry> covered;
    for (JournalEntry const& step : steps) {
        if (Covers(commitFile, step))
            covered.push_back(step);
    }
    // The index counts within the covered steps, not the caller's list: with five steps of which
    // the first two lie elsewhere and the last is the commit step, it is 2.
    std::size_t const commitIndex = CommitIndexOf(covered, commitFile);
    if (commitIndex >= covered.size() || covered.size() > INT32_MAX)
        throw DB_Exception(DB_SaveFile::FailureMessage(GetJournalName(commitFile), EINVAL));

    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    PL_FileSpec const journal = GetJournalName(commitFile);
    PL_FileSpec const temporary = DB_SaveLog::GetTemporaryName(journal);
    try {
        DB_SaveFile file(temporary);
        CPersistentStore store(file, false);
        store.WriteStringNull(kJournalSignature);
        store << kFormat << static_cast<std::int32_t>(commitIndex) << static_cast<std::int32_t>(covered.size());
        for (JournalEntry const& step : covered)
            store << static_cast<std::int32_t>(step.operation) << step.name1.GetFilePath() << step.name2.GetFilePath();
        file.Commit();
        // The rename follows Commit, so a journal found under its final name was written to its
        // end.
        if (fileSystem.Rename(temporary.GetUTF8Path(), journal.GetUTF8Path()) != 0)
            throw DB_Exception(RenameMessage(temporary, journal));
    } catch (...) {
        fileSystem.Remove(temporary.GetUTF8Path());
        throw;
    }
    PL_FileSpec const folder = GetParent(journal);
    // A failure here leaves the journal under its final name; DB_SaveLog::CommitWithJournal
    // removes it when Write throws.
    if (int const error = fileSystem.SyncFolder(folder.GetUTF8Path()); error != 0)
        throw DB_Exception(DB_SaveFile::FailureMessage(folder, error));
}

DB_SaveJournal::Contents DB_SaveJournal::Read(PL_FileSpec const& commitFile)
{
    PL_FileSpec const journal = GetJournalName(commitFile);
    DB_File file;
    if (!file.OpenForInput(journal))
        throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_DB_IS_READ_ONLY\0DB_Strings"), journal.GetName(true)));
    CPersistentStore store(file, false);
    char signature[sizeof kJournalSignature] = {};
    if (!store.ReadStringNull(signature, sizeof signature) || std::strcmp(signature, kJournalSignature) != 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    std::int32_t format = 0;
    std::int32_t commitIndex = 0;
    std::int32_t count = 0;
    store >> format >> commitIndex >> count;
    // Ensures at least one step and an index that is valid for the lookup after the loop.
    if (format != kFormat || count <= 0 || commitIndex < 0 || commitIndex >= count)
        throw DB_Exception(store.UnexpectedDataMessage());
    // Tested before reserve, so that a damaged count does not ask for huge memory. The product is
    // taken in 64 bits: the largest count, 2147483647, gives 25769803764, which 32 bits cannot
    // hold.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kMinStepBytes);

    Contents contents;
    contents.commitIndex = static_cast<std::size_t>(commitIndex);
    contents.steps.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        contents.steps.push_back(ReadStep(store, commitFile));
    JournalEntry const& commit = contents.steps[contents.commitIndex];
    // The commit step must name this very commit file, so a journal made for another file is
    // refused, as is one with bytes after its last step.
    if (commit.operation != JournalEntry::NewFile || commit.name2 != commitFile || file.GetBytesLeft() != 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    return contents;
}

int DB_SaveJournal::Remove(PL_FileSpec const& commitFile)
{
    return DB_FileSystem::Get().Remove(GetJournalName(commitFile).GetUTF8Path());
}

bool DB_SaveJournal::Recover(PL_FileSpec const& commitFile)
{
    if (!DB_FileSystem::Get().Exists(GetJournalName(commitFile).GetUTF8Path()))
        return false;
    try {
        Contents const contents = Read(commitFile);
        std::string const realFolder = RealPath(GetParent(commitFile));
        // This rename is what makes a save take effect, so the temporary file still being there
        // means the old state has to come back, however many other steps were done.
        if (DB_FileSystem::Get().Exists(contents.steps[contents.commitIndex].name1.GetUTF8Path())) {
            RollBack(contents, realFolder, commitFile);
        } else {
            RollForward(contents, realFolder);
            Remove(commitFile);
        }
    } catch (DB_Exception const& exception) {
        // The message gets two lines, the commit file that could not be recovered and then the
        // cause. Exceptions of other types pass through unchanged.
        UT_String message =
            UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RECOVER_SAVE\0DB_Strings"), commitFile.GetName(true));
        message += u'\n';
        message += exception.GetMessage();
        throw DB_Exception(message);
    }
    return true;
}
