/*
 * Checks how names for temporary files are handed out in a folder per process id, and how that
 * folder is set up. Asking for a name makes the folder if need be but not the file, so a test that
 * needs the file makes it itself. Set-up clears what ended processes left behind and must keep out
 * of the folders of live ones; this process, its parent and a reaped child play those owners.
 */
#include "foundation/files/PL_TempFolder.h"
#include "foundation/support/ScratchHome.h"

#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The id of a process that has ended (and been reaped).
pid_t TempFolderGoneProcessId()
{
    pid_t const child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    // Until it is reaped, an ended child still keeps its id, and a test for a live process could
    // find it.
    waitpid(child, &status, 0);
    return child;
}

std::string Pid(pid_t pid)
{
    return std::to_string(pid);
}

bool TempFolderExists(PL_FileSpec const& spec)
{
    struct stat info;
    return lstat(spec.GetUTF8Path().c_str(), &info) == 0;
}

} // namespace

TEST(PL_TempFolderTest, NamesCountFromOneInTheRunsOwnFolder)
{
    ScratchHome home;
    PL_TempFolder temp(4242, home.Root());
    PL_FileSpec first;
    ASSERT_EQ(temp.NextFile(first), 0);
    EXPECT_EQ(first, home.At("QuenDalaStudioTempDir/4242/tmpfs_1.tmp"));
    EXPECT_FALSE(TempFolderExists(first)) << "only the name is given";

    // Made before the second request, so that number 2 is taken on disk and the next free one is
    // 3.
    home.MakeFile("QuenDalaStudioTempDir/4242/tmpfs_2.tmp");
    PL_FileSpec next;
    ASSERT_EQ(temp.NextFile(next), 0);
    EXPECT_EQ(next.GetName(), UT_String("tmpfs_3.tmp")) << "a name in use is skipped";
}

// The folder removed while the program runs (its home gone, a cleaner) is made again for the next name.
TEST(PL_TempFolderTest, AFolderRemovedSinceIsMadeAgain)
{
    ScratchHome home;
    PL_TempFolder temp(4243, home.Root());
    PL_FileSpec first;
    ASSERT_EQ(temp.NextFile(first), 0);
    PL_FileSpec const folder = home.At("QuenDalaStudioTempDir/4243");
    // rmdir removes only an empty folder, so its success also shows that the first request left no
    // file there.
    ASSERT_EQ(rmdir(folder.GetUTF8Path().c_str()), 0);
    PL_FileSpec next;
    ASSERT_EQ(temp.NextFile(next), 0);
    EXPECT_TRUE(TempFolderExists(folder));
}

TEST(PL_TempFolderTest, SetUpEmptiesOwnFolderAndRemovesOnlyFoldersOfEndedProcesses)
{
    ScratchHome home;
    pid_t const self = getpid();
    // The parent is running during the test, which makes its folder one that set-up must leave
    // alone.
    pid_t const alive = getppid();
    pid_t const gone = TempFolderGoneProcessId();
    home.MakeFile("QuenDalaStudioTempDir/" + Pid(self) + "/tmpfs_1.tmp");
    home.MakeFile("QuenDalaStudioTempDir/" + Pid(alive) + "/tmpfs_1.tmp", "other copy's work");
    home.MakeFile("QuenDalaStudioTempDir/" + Pid(gone) + "/tmpfs_9.tmp");
    home.MakeFile("QuenDalaStudioTempDir/tmpfs_5.tmp"); // loose file of the older flat layout
    PL_FileSpec const precious = home.MakeFile("precious/keep", "data");
    // Removing the ended process's folder meets this link, and following it would delete the file
    // in precious.
    ASSERT_EQ(symlink(home.At("precious").GetUTF8Path().c_str(),
                      home.At("QuenDalaStudioTempDir/" + Pid(gone) + "/link").GetUTF8Path().c_str()),
              0);

    PL_TempFolder temp(self, home.Root());
    PL_FileSpec file;
    ASSERT_EQ(temp.NextFile(file), 0);
    // The name is number 1 again because the leftover under the same id was deleted; had it
    // stayed, it would have been skipped and number 2 given.
    EXPECT_EQ(file.GetName(), UT_String("tmpfs_1.tmp")) << "own folder starts empty";
    EXPECT_FALSE(TempFolderExists(home.At("QuenDalaStudioTempDir/" + Pid(self) + "/tmpfs_1.tmp")));
    EXPECT_EQ(ScratchHome::ReadFile(home.At("QuenDalaStudioTempDir/" + Pid(alive) + "/tmpfs_1.tmp")),
              "other copy's work");
    EXPECT_FALSE(TempFolderExists(home.At("QuenDalaStudioTempDir/" + Pid(gone))));
    EXPECT_FALSE(TempFolderExists(home.At("QuenDalaStudioTempDir/tmpfs_5.tmp")));
    EXPECT_EQ(ScratchHome::ReadFile(precious), "data") << "a link is removed, not followed";
}

TEST(PL_TempFolderTest, SecondCopyLeavesTheFirstOnesFilesAlone)
{
    ScratchHome home;
    pid_t const first = getpid();
    pid_t const second = getppid(); // a live process stands in for the other copy
    PL_TempFolder firstCopy(first, home.Root());
    PL_FileSpec firstFile;
    ASSERT_EQ(firstCopy.NextFile(firstFile), 0);
    home.MakeFile("QuenDalaStudioTempDir/" + Pid(first) + "/tmpfs_1.tmp", "in use");

    PL_TempFolder secondCopy(second, home.Root());
    PL_FileSpec secondFile;
    ASSERT_EQ(secondCopy.NextFile(secondFile), 0);
    EXPECT_NE(secondFile.GetFilePath(), firstFile.GetFilePath());
    EXPECT_EQ(ScratchHome::ReadFile(firstFile), "in use");
}

TEST(PL_TempFolderTest, FailedSetUpIsReportedAgainOnTheNextRequest)
{
    ScratchHome home;
    home.MakeFile("QuenDalaStudioTempDir", "a file where the folder belongs");
    PL_TempFolder temp(77, home.Root());
    // It starts with a path so that the checks below show NextFile clearing it on failure.
    PL_FileSpec file("/x");
    EXPECT_NE(temp.NextFile(file), 0);
    EXPECT_FALSE(file.IsValid());
    // The second failure shows that a failed set-up isn't remembered as done.
    EXPECT_NE(temp.NextFile(file), 0);
    EXPECT_FALSE(file.IsValid());
}

TEST(PL_TempFolderTest, TempFileSpecialFolderLivesInTheApplicationSupportFolder)
{
    ScratchHome home;
    PL_FileSpec file;
    ASSERT_EQ(file.IFileSpec(PL_FileSpec::kTempFile), 0);
    PL_FileSpec support(UT_String(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    EXPECT_EQ(file.GetFilePath(),
              support.GetFilePath() + UT_String(("/QuenDalaStudioTempDir/" + Pid(getpid()) + "/tmpfs_1.tmp").c_str()));
    // InitTempFile and the special folder draw on the same count, so number 2 follows number 1.
    PL_FileSpec next;
    ASSERT_EQ(next.InitTempFile(), 0);
    EXPECT_EQ(next.GetName(), UT_String("tmpfs_2.tmp"));
}
