/*
 * Runs whole saves through DB_SaveLog and compares the folder before and after. A test registers
 * steps, writes new content to the temporary name it gets back, and calls Execute, which either
 * carries out the steps or puts the old files back. A FaultyFileSystem installed by a
 * FileSystemGuard counts calls by kind and can make a chosen one fail, throw or kill the process,
 * which reaches the states between two steps. Larger saves go through a journal, while a file
 * saved alone is replaced by one rename, so expected call counts depend on what was registered.
 * The last test covers the log shared through CDatabaseManager.
 */
#include "foundation/database/DB_SaveLog.h"

#include "DatabaseTestTypes.h"
#include "FaultyFileSystem.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SaveLogEntry = DB_SaveLog::Entry;

class SaveLog : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // An empty name gives the temporary folder itself, which Content and the calls to WriteFolder
    // rely on.
    PL_FileSpec Spec(std::string const& relative) const
    {
        return PL_FileSpec(m_dir.filePath(QString::fromStdString(relative)).toUtf8().constData());
    }
    // Creates the parent folder as needed and writes the file directly, without a save log, to
    // stand for what was on disk before the save.
    PL_FileSpec Make(std::string const& relative, std::string const& bytes)
    {
        PL_FileSpec const file = Spec(relative);
        PL_FileSpec folder = file;
        folder.Up();
        folder.CreateFolder();
        WriteBytes(file, bytes);
        return file;
    }
    std::string Read(std::string const& relative) const { return ReadBytes(Spec(relative)); }
    bool Exists(std::string const& relative) const { return DB_FileSystem::Get().Exists(Spec(relative).GetUTF8Path()); }
    // Registers a new file and writes its content to the temporary name, as a writer does.
    void AddNewFile(DB_SaveLog& log, std::string const& relative, std::string const& bytes)
    {
        WriteBytes(log.AddNewFileEntry(Spec(relative)), bytes);
    }
    FolderContent Content() const { return ReadFolder(Spec("")); }

    // Takes bare file names, since the message names the files without their folders.
    static UT_String RenameText(char const* from, char const* to)
    {
        return UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"), UT_String(from), UT_String(to));
    }

    QTemporaryDir m_dir;
};

TEST_F(SaveLog, NewFileWithoutOldOneIsOnlyMovedIntoPlace)
{
    DB_SaveLog log;
    PL_FileSpec const& temporary = log.AddNewFileEntry(Spec("a.qdd"));
    EXPECT_EQ(temporary, Spec("a.qdd.new"));
    ASSERT_EQ(log.GetEntries().items.size(), 1u);
    // With no old a.qdd on disk there is nothing to set aside, so the one registration yields one
    // step instead of two.
    EXPECT_EQ(log.GetEntries().items.front(), (SaveLogEntry{SaveLogEntry::NewFile, Spec("a.qdd.new"), Spec("a.qdd")}));
    WriteBytes(temporary, "new");

    EXPECT_TRUE(log.Execute());
    EXPECT_TRUE(log.GetEntries().items.empty());
    EXPECT_TRUE(log.GetErrorText().empty());
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "new"}}));
}

TEST_F(SaveLog, SavingOverAFileSetsTheOldOneAsideUntilTheCommitIsDone)
{
    Make("a.qdd", "old");
    // Occupies the very name the old file is set aside under. The save has to get past it and
    // leave nothing under that name.
    Make("a.qdd.deleted", "left over by an earlier run");
    DB_SaveLog log;
    AddNewFile(log, "a.qdd", "new");
    // The deletion comes before the move: the old file is set aside first and the new one then
    // takes its name.
    EXPECT_EQ(log.GetEntries().items,
              (std::list<SaveLogEntry>{{SaveLogEntry::DeleteFile, Spec("a.qdd"), PL_FileSpec()},
                                       {SaveLogEntry::NewFile, Spec("a.qdd.new"), Spec("a.qdd")}}));

    EXPECT_TRUE(log.Execute());
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "new"}}));
}

TEST_F(SaveLog, FailedMoveIntoPlaceBringsTheOldFileBack)
{
    Make("a.qdd", "old");
    DB_SaveLog log;
    AddNewFile(log, "a.qdd", "new");
    FaultyFileSystem faulty;
    // Refuses the rename whose source is the temporary file, which is the step that would put the
    // new content in place.
    faulty.FailRenameOf("/a.qdd.new");
    FileSystemGuard const guard(&faulty);

    EXPECT_FALSE(log.Execute());
    EXPECT_EQ(log.GetErrorText(), RenameText("a.qdd.new", "a.qdd"));
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "old"}}));
}

TEST_F(SaveLog, FileWrittenTwiceInOneSaveKeepsOneEntryAndTheLaterContent)
{
    Make("a.qdd", "old");
    DB_SaveLog log;
    AddNewFile(log, "a.qdd", "first");
    AddNewFile(log, "a.qdd", "second");
    // One deletion and one new file, not two of each. Both registrations give the same temporary
    // name, so the second write replaces the first content.
    EXPECT_EQ(log.GetEntries().items.size(), 2u);
    EXPECT_TRUE(log.Execute());
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "second"}}));
}

TEST_F(SaveLog, RegisteringTheSameDeletionTwiceKeepsOneEntry)
{
    Make("a.qdd", "old");
    Make("Scene/b.qdd", "old");
    DB_SaveLog log;
    log.AddDeleteFileEntry(Spec("a.qdd"));
    log.AddDeleteDirectoryEntry(Spec("Scene"));
    log.AddDeleteFileEntry(Spec("a.qdd"));
    log.AddDeleteDirectoryEntry(Spec("Scene"));
    // The deletion of a.qdd is already registered, so this adds only the new file. Two deletions
    // and one new file make the three entries expected below.
    AddNewFile(log, "a.qdd", "new");
    EXPECT_EQ(log.GetEntries().items.size(), 3u);

    EXPECT_TRUE(log.Execute());
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "new"}}));
    // Folders are checked by path, because Content maps file names to bytes.
    EXPECT_FALSE(Exists("Scene"));
    EXPECT_FALSE(Exists("Scene.deleted"));
}

TEST_F(SaveLog, WhenTheSecondOfThreeStepsFailsTheFirstIsUndoneAndTheThirdNeverTried)
{
    for (char const* name : {"x1", "x2", "x3"})
        Make(name, name);
    DB_SaveLog log;
    log.AddRenameFileEntry(Spec("x1"), Spec("y1"));
    log.AddRenameFileEntry(Spec("x2"), Spec("y2"));
    log.AddRenameFileEntry(Spec("x3"), Spec("y3"));
    FaultyFileSystem faulty;
    faulty.FailRenameOf("/x2");
    FileSystemGuard const guard(&faulty);

    EXPECT_FALSE(log.Execute());
    EXPECT_EQ(log.GetErrorText(), RenameText("x2", "y2"));
    // Three renames leave no room for one that puts a journal in place: this save consists of
    // renames only and has no new file.
    EXPECT_EQ(faulty.Count(FaultyFileSystem::kRename), 3u); // x1, x2 refused, x1 back
    EXPECT_EQ(Content(), (FolderContent{{"x1", "x1"}, {"x2", "x2"}, {"x3", "x3"}}));
}

TEST_F(SaveLog, FailedStepRemovesEveryNewContentAndRestoresEveryOldFile)
{
    Make("Show.qdp", "old project");
    Make("Scene/a.qdd", "old a");
    FolderContent const before = Content();
    DB_SaveLog log;
    AddNewFile(log, "Show.qdp", "new project");
    AddNewFile(log, "Scene/a.qdd", "new a");
    AddNewFile(log, "Scene/b.qdd", "new b");
    AddNewFile(log, "Scene/c.qdd", "new c");
    FaultyFileSystem faulty;
    // Fails in the middle of the save: a.qdd has been replaced by then, while c.qdd and the
    // project file still wait under their temporary names. The rollback has to deal with both
    // kinds.
    faulty.FailRenameOf("/b.qdd.new");
    FileSystemGuard const guard(&faulty);

    EXPECT_FALSE(log.Execute());
    EXPECT_EQ(log.GetErrorText(), RenameText("b.qdd.new", "b.qdd"));
    EXPECT_EQ(Content(), before);
}

TEST_F(SaveLog, ProjectFileIsMovedIntoPlaceLast)
{
    Make("Show.qdp", "old project");
    // AddNewFile writes to Scene/a.qdd.new at once, and no old file was made in Scene that would
    // have created the folder.
    Spec("Scene").CreateFolder();
    DB_SaveLog log;
    // Registered first on purpose. If steps ran in the order of registration, the project file
    // would already be replaced when the drawing fails.
    AddNewFile(log, "Show.qdp", "new project");
    AddNewFile(log, "Scene/a.qdd", "new a");
    FaultyFileSystem faulty;
    faulty.FailRenameOf("/a.qdd.new");
    FileSystemGuard const guard(&faulty);

    EXPECT_FALSE(log.Execute());
    // Only the journal was renamed before the drawing: the project file was never touched.
    EXPECT_EQ(faulty.Count(FaultyFileSystem::kRename), 2u);
    EXPECT_EQ(Read("Show.qdp"), "old project");
}

struct DiscardCase
{
    char const* name;
    bool aborted;
    char const* vanishedFile; // registered for deletion, then gone before the commit
};

// Covers the two ways a save ends before its first rename: it was aborted, or a file it should
// delete is no longer there.
class SaveLogDiscard : public SaveLog, public ::testing::WithParamInterface<DiscardCase>
{
};

TEST_P(SaveLogDiscard, RemovesTheTemporaryFilesAndRenamesNothing)
{
    Make("a.qdd", "old a");
    Make("c.qdd", "old c");
    Make("gone.qdd", "gone");
    // Taken before the temporary files are written, so the comparison at the end also shows that
    // they are gone.
    FolderContent before = Content();
    DB_SaveLog log;
    AddNewFile(log, "a.qdd", "new a");
    AddNewFile(log, "b.qdd", "new b");
    log.AddDeleteFileEntry(Spec("c.qdd"));
    log.AddDeleteFileEntry(Spec("gone.qdd"));
    if (GetParam().aborted)
        log.SetAborted();
    else
        Spec(GetParam().vanishedFile).Delete();
    // In the aborted case the name is empty and matches no file, so nothing is erased.
    before.erase(GetParam().vanishedFile);
    // Installed after the setup, so it counts only what Execute does.
    FaultyFileSystem counting;
    FileSystemGuard const guard(&counting);

    EXPECT_FALSE(log.Execute());
    EXPECT_TRUE(log.GetEntries().items.empty());
    // Not even a journal is renamed into place: the missing file is noticed before anything moves.
    EXPECT_EQ(counting.Count(FaultyFileSystem::kRename), 0u);
    EXPECT_EQ(Content(), before);
    if (!GetParam().aborted) {
        EXPECT_EQ(log.GetErrorText(), UT_FormatMessage(UT_LoadString("IDS_DB_CANT_ACCESS_FILE\0DB_Strings"),
                                                       UT_String(GetParam().vanishedFile)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLogDiscard,
                         ::testing::Values(DiscardCase{"Aborted", true, ""},
                                           DiscardCase{"FileToDeleteVanished", false, "gone.qdd"}),
                         [](::testing::TestParamInfo<DiscardCase> const& info) { return info.param.name; });

// An aborted log stays aborted. The first Execute fails with nothing registered, and the second
// still discards the new file without SetAborted being called again.
TEST_F(SaveLog, AbortedFlagOutlivesExecute)
{
    DB_SaveLog log;
    log.SetAborted();
    EXPECT_FALSE(log.Execute());
    AddNewFile(log, "a.qdd", "new");
    EXPECT_FALSE(log.Execute());
    EXPECT_TRUE(log.IsAborted());
    EXPECT_TRUE(Content().empty());
}

// A folder that cannot be set aside does not fail the save, unlike a file that cannot be moved:
// its deletion is skipped and the other steps go on.
TEST_F(SaveLog, FolderThatCannotBeMovedAsideStaysAndTheSaveGoesThrough)
{
    Make("Scene/a.qdd", "old a");
    DB_SaveLog log;
    log.AddDeleteDirectoryEntry(Spec("Scene"));
    AddNewFile(log, "Show.qdp", "project");
    FaultyFileSystem faulty;
    faulty.FailRenameOf("/Scene");
    FileSystemGuard const guard(&faulty);

    EXPECT_TRUE(log.Execute());
    EXPECT_EQ(Content(), (FolderContent{{"Scene/a.qdd", "old a"}, {"Show.qdp", "project"}}));
}

TEST_F(SaveLog, RollbackNeverRemovesAFolderItCouldNotMoveAside)
{
    Make("Scene/a.qdd", "old a");
    Make("Show.qdp", "old project");
    FolderContent const before = Content();
    DB_SaveLog log;
    AddNewFile(log, "Show.qdp", "project");
    log.AddDeleteDirectoryEntry(Spec("Scene"));
    FaultyFileSystem faulty;
    faulty.FailRenameOf("/Scene");
    // The refused rename of Scene counts as a call too, so the fourth is the move of the new
    // project file into place. The save then fails with Scene still under its own name, and
    // undoing the folder's deletion must not touch it.
    faulty.FailCall(FaultyFileSystem::kRename, 4, EIO); // journal, Scene (refused), old project aside, new project
    FileSystemGuard const guard(&faulty);

    EXPECT_FALSE(log.Execute());
    EXPECT_EQ(Content(), before);
}

TEST_F(SaveLog, ThrowingCallAtAnyRenameLeavesTheOldFiles)
{
    Make("Show.qdp", "old project");
    Make("Scene/a.qdd", "old a");
    Make("Scene/b.qdd", "old b");
    FolderContent const before = Content();
    // The six renames are the journal, the old a.qdd aside, the new one into place, b.qdd to
    // c.qdd, the old project aside and the new project into place. A further step in this save
    // would need a higher limit.
    for (std::size_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE("throwing rename " + std::to_string(n));
        DB_SaveLog log;
        AddNewFile(log, "Show.qdp", "new project");
        AddNewFile(log, "Scene/a.qdd", "new a");
        log.AddRenameFileEntry(Spec("Scene/b.qdd"), Spec("Scene/c.qdd"));
        FaultyFileSystem faulty;
        faulty.ThrowAtCall(FaultyFileSystem::kRename, n);
        FileSystemGuard const guard(&faulty);
        // The exception does not leave Execute. It becomes a failed save with an error text, after
        // the same rollback as for a call that returns an error.
        EXPECT_FALSE(log.Execute());
        EXPECT_FALSE(log.GetErrorText().empty());
        // Also the starting point of the next round, which does not create the files again.
        EXPECT_EQ(Content(), before);
    }
}

// New files in two folders of one file system, written without a sync each: the save log puts them on the disk
// together before it renames anything, or one by one where the file system cannot be synced whole.
struct DurabilityCase
{
    char const* name;
    FaultyFileSystem::Kind failing1;
    std::size_t at1;
    FaultyFileSystem::Kind failing2;
    // Zero means there is no second failure, and failing2 is then not used.
    std::size_t at2;
    // When the save goes through, these syncs come on top of those a clean run makes. When a file
    // fails they are all the syncs there are, the failed one included.
    std::size_t filesSyncedAlone;
    char const* failedFile; // null when the save goes through
};

class SaveLogDurability : public SaveLog, public ::testing::WithParamInterface<DurabilityCase>
{
protected:
    // Seven files, enough for the log to sync the file system as a whole: Show.qdp and f.qdd in
    // the top folder and five in Scene.
    static constexpr char const* kNewFiles[] = {"Show.qdp",    "Scene/a.qdd", "Scene/b.qdd", "Scene/c.qdd",
                                                "Scene/d.qdd", "Scene/e.qdd", "f.qdd"};

    // Registers and writes the new files with the file system installed, as a save does, and commits them.
    bool Save(FaultyFileSystem& fileSystem, UT_String& errorText)
    {
        // In place before the files are registered, so calls made while they are added are counted
        // and can fail as well.
        FileSystemGuard const guard(&fileSystem);
        DB_SaveLog log;
        for (char const* name : kNewFiles)
            AddNewFile(log, name, std::string("new ") + name);
        bool const committed = log.Execute();
        errorText = log.GetErrorText();
        return committed;
    }
};

TEST_P(SaveLogDurability, NewFilesAreSyncedTogetherOrOneByOneBeforeTheCommit)
{
    Make("Show.qdp", "old project");
    Make("Scene/a.qdd", "old a");
    FolderContent const before = Content();
    UT_String errorText;
    // A run without failures gives the number of syncs for folders and journal, to which the cases
    // add their own.
    FaultyFileSystem clean;
    ASSERT_TRUE(Save(clean, errorText));
    EXPECT_EQ(clean.Count(FaultyFileSystem::kSyncFileSystem), 1u);
    FolderContent after;
    for (char const* name : kNewFiles)
        after[name] = std::string("new ") + name;
    EXPECT_EQ(Content(), after);
    // Puts the old files back, so the faulty run starts from the same state as the clean one.
    WriteFolder(Spec(""), before);

    DurabilityCase const& c = GetParam();
    FaultyFileSystem faulty;
    faulty.FailCall(c.failing1, c.at1, EIO);
    if (c.at2 != 0)
        faulty.FailCall(c.failing2, c.at2, EIO);
    bool const committed = Save(faulty, errorText);
    if (c.failedFile) {
        // Nothing else is synced, and no journal written, after the failed file.
        EXPECT_EQ(faulty.Count(FaultyFileSystem::kSync), c.filesSyncedAlone);
        EXPECT_FALSE(committed);
        // Names the temporary file, because that is the one being synced when the error occurs.
        EXPECT_EQ(errorText, DB_SaveFile::FailureMessage(Spec(c.failedFile), EIO));
        EXPECT_EQ(Content(), before);
    } else {
        EXPECT_EQ(faulty.Count(FaultyFileSystem::kSync), clean.Count(FaultyFileSystem::kSync) + c.filesSyncedAlone);
        EXPECT_TRUE(committed) << errorText.utf8();
        EXPECT_EQ(Content(), after);
    }
}

// In the first case all 7 files are synced alone. In the second only Show.qdp and f.qdd are, the 2
// files in the top folder, while the five in Scene share one sync. In the third a.qdd is synced,
// b.qdd fails as the second call, and the count stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLogDurability,
    ::testing::Values(DurabilityCase{"FileSystemSyncFails", FaultyFileSystem::kSyncFileSystem, 1,
                                     FaultyFileSystem::kKindCount, 0, 7, nullptr},
                      // The first folder has no handle; the second takes one on the same file system for its own files.
                      DurabilityCase{"NoHandleOnTheFirstFolder", FaultyFileSystem::kOpen, 1,
                                     FaultyFileSystem::kKindCount, 0, 2, nullptr},
                      // The files are synced in the order of the steps, the project file last.
                      DurabilityCase{"FileSyncFailsToo", FaultyFileSystem::kSyncFileSystem, 1, FaultyFileSystem::kSync,
                                     2, 2, "Scene/b.qdd.new"}),
    [](::testing::TestParamInfo<DurabilityCase> const& info) { return info.param.name; });

TEST_F(SaveLog, AFewNewFilesAreSyncedEachWithoutTheWholeFileSystem)
{
    FaultyFileSystem counting;
    FileSystemGuard const guard(&counting);
    DB_SaveLog log;
    AddNewFile(log, "a.qdd", "new a");
    AddNewFile(log, "b.qdd", "new b");
    EXPECT_TRUE(log.Execute());
    // Two files are too few for a sync of the whole file system, which the seven files of
    // SaveLogDurability do get.
    EXPECT_EQ(counting.Count(FaultyFileSystem::kSyncFileSystem), 0u);
    // Each file; the folder before the journal; the journal and its folder; the folder after each group of renames.
    EXPECT_EQ(counting.Count(FaultyFileSystem::kSync), 2u + 1u + 2u + 2u);
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "new a"}, {"b.qdd", "new b"}}));
}

// A file saved alone (a catalog, a project whose drawings did not change) is replaced by one rename, without a journal.
TEST_F(SaveLog, AFileSavedAloneIsSyncedAndRenamedIntoPlaceWithoutAJournal)
{
    for (bool const hasOldVersion : {false, true}) {
        SCOPED_TRACE(hasOldVersion ? "over an old version" : "first save");
        if (hasOldVersion)
            Make("Library.qdc", "old");
        FaultyFileSystem counting;
        FileSystemGuard const guard(&counting);
        DB_SaveLog log;
        AddNewFile(log, "Library.qdc", "new");
        EXPECT_TRUE(log.Execute()) << log.GetErrorText().utf8();
        EXPECT_EQ(Content(), (FolderContent{{"Library.qdc", "new"}}));
        EXPECT_EQ(counting.Count(FaultyFileSystem::kSync), 2u); // the file, then its folder after the rename
        // The old version gets a second name by one link, so it is still there if the rename
        // fails. On a first save there is no old version to keep.
        EXPECT_EQ(counting.Count(FaultyFileSystem::kLink), hasOldVersion ? 1u : 0u);
        EXPECT_FALSE(Exists("Library.qdc.journal"));
        // Empties the folder for the next round.
        WriteFolder(Spec(""), {});
    }
}

// Every call of a lone file's save fails (or throws) in turn: the save either goes through with the new file in place,
// or fails with a message and leaves the folder as it was, byte for byte.
TEST_F(SaveLog, AnyFailingCallOfALoneFilesSaveLeavesTheOldFileOrTheNewOne)
{
    struct Case
    {
        FaultyFileSystem::Kind kind;
        // Holds for calls that return an error. A call of any of these kinds that throws may fail
        // the save, as the check in the failing branch allows.
        bool failsTheSave; // what a failure of every call of this kind does
    };
    // A refused second name or a stale set-aside file that cannot go sends the save the journal's way.
    for (Case const c : {Case{FaultyFileSystem::kSync, true}, Case{FaultyFileSystem::kRename, true},
                         Case{FaultyFileSystem::kLink, false}, Case{FaultyFileSystem::kRemove, false}}) {
        for (bool const throws : {false, true}) {
            // May go past the last call of a kind. Nothing fails then, and the save has to go
            // through.
            for (std::size_t n = 1; n <= 3; ++n) {
                SCOPED_TRACE("kind " + std::to_string(c.kind) + (throws ? " throwing" : " failing") + " at call " +
                             std::to_string(n));
                Make("Library.qdc", "old");
                FolderContent const before = Content();
                DB_SaveLog log;
                AddNewFile(log, "Library.qdc", "new");
                FaultyFileSystem faulty;
                if (throws)
                    faulty.ThrowAtCall(c.kind, n);
                else
                    faulty.FailCall(c.kind, n, EIO);
                bool committed = false;
                {
                    // Ends before the folder is inspected, so the checks do not run into the
                    // failure set up for the save.
                    FileSystemGuard const guard(&faulty);
                    committed = log.Execute();
                }
                std::size_t const calls = faulty.Count(c.kind);
                if (committed) {
                    // A sync or rename that failed must not end in a reported success. A plain
                    // save makes 2 syncs, so with n at 3 the failure is never reached, and 2 < 3
                    // lets the success stand.
                    EXPECT_TRUE(!c.failsTheSave || calls < n) << "a failed call reported as a save";
                    // A set-aside file that could not be removed at the end stays, as after a journal's save.
                    FolderContent after = WithoutLeftovers(Content());
                    after.erase("Library.qdc.deleted");
                    EXPECT_EQ(after, (FolderContent{{"Library.qdc", "new"}}));
                } else {
                    // A refused link or removal has another way to go on, so the save may fail at
                    // those only when the call throws.
                    EXPECT_TRUE(throws || c.failsTheSave) << log.GetErrorText().utf8();
                    EXPECT_FALSE(log.GetErrorText().empty());
                    EXPECT_EQ(Content(), before);
                }
                WriteFolder(Spec(""), {});
            }
        }
    }
}

// The process dies before each call of a lone file's save that changes something: the file reads whole, old or new.
TEST_F(SaveLog, ALoneFileKilledAtAnyCallOfItsSaveReadsOldOrNew)
{
    Make("Library.qdc", "old");
    std::size_t calls = 0;
    {
        FaultyFileSystem counting;
        FileSystemGuard const guard(&counting);
        DB_SaveLog log;
        AddNewFile(log, "Library.qdc", "new");
        ASSERT_TRUE(log.Execute());
        // Measures how many calls there are to be killed at, so the loop follows the save when its
        // steps change.
        calls = counting.ChangingCalls();
    }
    std::set<std::string> seen;
    // The extra round lies past the last call, so the child gets through its save and the new
    // content is certain to turn up.
    for (std::size_t n = 1; n <= calls + 1; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n));
        Make("Library.qdc", "old");
        // The save runs in a child process, so that only the child dies and this one can look at
        // what it left.
        pid_t const child = fork();
        if (child == 0) {
            FaultyFileSystem killing;
            killing.KillAtCall(n);
            FileSystemGuard const guard(&killing);
            DB_SaveLog log;
            WriteBytes(log.AddNewFileEntry(Spec("Library.qdc")), "new");
            // Ends the child without unwinding the test. Otherwise its copy of m_dir would delete
            // the temporary folder that the parent is about to read.
            _exit(log.Execute() ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        // The status is not looked at: a child that was killed and one that finished are both
        // expected here.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string const content = Read("Library.qdc");
        EXPECT_TRUE(content == "old" || content == "new") << content;
        // A lone file's save must not depend on recovery, so no journal may exist at any point
        // where it can die.
        EXPECT_FALSE(Exists("Library.qdc.journal"));
        seen.insert(content);
        WriteFolder(Spec(""), {});
    }
    // Both outcomes have to occur. Killing before the first change leaves the old file and the
    // last round the new one, so a set with one value would mean the kills did not span the save.
    EXPECT_EQ(seen, (std::set<std::string>{"old", "new"}));
}

TEST_F(SaveLog, ReleasingTheLastSharedReferenceCommitsWhatIsPending)
{
    {
        SmPtr<DB_SaveLog> const first = CDatabaseManager::GetSaveLog();
        SmPtr<DB_SaveLog> const second = CDatabaseManager::GetSaveLog();
        // While a reference is held, asking again gives the same log, so steps registered through
        // either one end up in one save.
        EXPECT_EQ(first.Get(), second.Get());
        AddNewFile(*first, "a.qdd", "new");
        // Still only under its temporary name: nothing is committed while the references live.
        // Both end with this block, and releasing the last one runs the save without a call to
        // Execute.
        EXPECT_FALSE(Exists("a.qdd"));
    }
    EXPECT_EQ(Content(), (FolderContent{{"a.qdd", "new"}}));
    // A log fetched afterwards has no steps left over from the save before.
    EXPECT_TRUE(CDatabaseManager::GetSaveLog()->GetEntries().items.empty());
}

} // namespace
