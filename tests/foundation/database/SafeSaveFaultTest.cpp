// Every write, sync, close and rename of a save of many files is made to fail in turn: the project on disk must come
// out of each failed save byte for byte as it was, with the cause among the collected messages. Syncs are counted and
// failed but not made: what they would keep is not what these tests look at.

#include "DatabaseTestTypes.h"
#include "FaultyFileSystem.h"
#include "foundation/database/CDatabaseManager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace {

struct FaultCase
{
    char const* name;
    FaultyFileSystem::Kind kind;
    int error;
};

class SafeSaveFault : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        RegisterDatabaseTestTypes();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = PL_FileSpec(m_dir.filePath("Show").toUtf8().constData());
        ShowVersions versions = SaveBothVersionsOfShow(m_folder);
        m_firstContent = std::move(versions.first);
        m_secondContent = std::move(versions.second);
    }

    // How many calls of the kind a save of the second version makes when nothing fails.
    std::size_t CallsOfCleanSave(FaultyFileSystem::Kind kind)
    {
        FaultyFileSystem counting;
        counting.SkipSyncs();
        {
            FileSystemGuard const guard(&counting);
            TestProject second = SecondVersionOfShow();
            EXPECT_TRUE(SaveLikeTheDocument(m_folder, second).succeeded);
        }
        WriteFolder(m_folder, m_firstContent);
        return counting.Count(kind);
    }

    static bool AnyMessageHolds(SaveOutcome const& outcome, std::string const& text)
    {
        for (UT_String const& message : outcome.messages) {
            if (message.utf8().find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The name the project file has without its extension, as the user picks it.
    PL_FileSpec ProjectFile() const { return PL_FileSpec(m_folder.GetFilePath() + UT_String(u"/Show")); }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    FolderContent m_firstContent;
    FolderContent m_secondContent;
};

TEST_P(SafeSaveFault, EveryFailingCallLeavesTheOldProjectByteIdentical)
{
    FaultCase const& fault = GetParam();
    std::size_t const calls = CallsOfCleanSave(fault.kind);
    ASSERT_GT(calls, 3u);
    std::string const cause =
        fault.kind == FaultyFileSystem::kRename ? "could not be renamed" : std::strerror(fault.error);
    for (std::size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
        FaultyFileSystem faulty;
        faulty.SkipSyncs();
        faulty.FailCall(fault.kind, n, fault.error);
        SaveOutcome outcome;
        {
            FileSystemGuard const guard(&faulty);
            TestProject second = SecondVersionOfShow();
            outcome = SaveLikeTheDocument(m_folder, second);
        }
        if (faulty.FailedRenameSource().ends_with("/Scene4")) {
            // A folder that cannot be moved aside stays where it is, and the save goes through without it.
            EXPECT_TRUE(outcome.succeeded);
            FolderContent expected = m_secondContent;
            for (auto const& [path, bytes] : m_firstContent) {
                if (path.starts_with("Scene4/"))
                    expected[path] = bytes;
            }
            EXPECT_EQ(ReadFolder(m_folder), expected);
        } else {
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_TRUE(AnyMessageHolds(outcome, cause));
            EXPECT_EQ(ReadFolder(m_folder), m_firstContent);
        }
        WriteFolder(m_folder, m_firstContent);
    }
}

TEST_P(SafeSaveFault, CallsThatKeepFailingLeaveWhatOpeningTurnsBackIntoTheOldProject)
{
    FaultCase const& fault = GetParam();
    std::size_t const calls = CallsOfCleanSave(fault.kind);
    for (std::size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("failing from call " + std::to_string(n) + " of " + std::to_string(calls));
        FaultyFileSystem faulty;
        faulty.SkipSyncs();
        faulty.FailCall(fault.kind, n, fault.error, true);
        {
            FileSystemGuard const guard(&faulty);
            TestProject second = SecondVersionOfShow();
            EXPECT_FALSE(SaveLikeTheDocument(m_folder, second).succeeded);
        }
        TestProject opened;
        ASSERT_TRUE(CDatabaseManager::LoadAnimationSet(ProjectFile(), &opened)) << "nothing left to open";
        EXPECT_EQ(opened.m_version, 1);
        EXPECT_EQ(WithoutLeftovers(ReadFolder(m_folder)), m_firstContent);
        WriteFolder(m_folder, m_firstContent);
    }
}

// Out of memory at any point of the save (the file-system calls stand in for every allocation around them).
TEST_F(SafeSaveFault, OutOfMemoryAtAnyCallLeavesTheOldProjectByteIdentical)
{
    for (FaultyFileSystem::Kind kind :
         {FaultyFileSystem::kCreate, FaultyFileSystem::kWrite, FaultyFileSystem::kSync, FaultyFileSystem::kRename}) {
        std::size_t const calls = CallsOfCleanSave(kind);
        for (std::size_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", throwing call " + std::to_string(n));
            FaultyFileSystem faulty;
            faulty.SkipSyncs();
            faulty.SkipSyncs();
            faulty.ThrowAtCall(kind, n);
            SaveOutcome outcome;
            {
                FileSystemGuard const guard(&faulty);
                TestProject second = SecondVersionOfShow();
                outcome = SaveLikeTheDocument(m_folder, second);
            }
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_FALSE(outcome.messages.empty());
            EXPECT_EQ(ReadFolder(m_folder), m_firstContent);
            WriteFolder(m_folder, m_firstContent);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, SafeSaveFault,
                         ::testing::Values(FaultCase{"FullDiskOnWrite", FaultyFileSystem::kWrite, ENOSPC},
                                           FaultCase{"SyncError", FaultyFileSystem::kSync, EIO},
                                           FaultCase{"LateWriteErrorOnClose", FaultyFileSystem::kClose, EIO},
                                           FaultCase{"RenameRefused", FaultyFileSystem::kRename, EACCES}),
                         [](::testing::TestParamInfo<FaultCase> const& info) { return info.param.name; });

} // namespace
