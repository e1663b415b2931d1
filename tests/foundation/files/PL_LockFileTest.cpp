#include "foundation/files/PL_LockFile.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool LockFileExists(PL_FileSpec const& spec)
{
    struct stat info;
    return lstat(spec.GetUTF8Path().c_str(), &info) == 0;
}

std::string HostName()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

pid_t GoneProcessId()
{
    pid_t const child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(PL_LockFileTest, SecondHolderWaitsForTheFirstToUnlock)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("catalog.lock");
    PL_LockFile first;
    ASSERT_TRUE(first.Lock(path));
    EXPECT_TRUE(first.IsLocked());
    EXPECT_TRUE(LockFileExists(path));

    PL_LockFile second;
    EXPECT_FALSE(second.Lock(path));
    EXPECT_FALSE(second.IsLocked());

    EXPECT_EQ(first.Unlock(), 0);
    EXPECT_FALSE(LockFileExists(path));
    EXPECT_TRUE(second.Lock(path));
    EXPECT_EQ(second.Unlock(), 0);
    EXPECT_EQ(second.Unlock(), 0) << "nothing held: nothing to do";
}

TEST(PL_LockFileTest, LockFileNamesItsOwner)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("owner.lock");
    PL_LockFile lock(path);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_EQ(ScratchHome::ReadFile(path), std::to_string(getpid()) + "\n" + HostName() + "\n");
}

TEST(PL_LockFileTest, DestructorReleases)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("scoped.lock");
    {
        PL_LockFile lock(path);
        ASSERT_TRUE(lock.IsLocked());
    }
    EXPECT_FALSE(LockFileExists(path));
}

TEST(PL_LockFileTest, RemovedOrReplacedFileIsNoLongerHeld)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("taken.lock");
    PL_LockFile lock(path);
    ASSERT_TRUE(lock.IsLocked());
    ASSERT_EQ(unlink(path.GetUTF8Path().c_str()), 0);
    EXPECT_FALSE(lock.IsLocked());

    home.MakeFile("taken.lock", "someone else's");
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_EQ(ScratchHome::ReadFile(path), "someone else's") << "another holder's file is left alone";
}

TEST(PL_LockFileTest, ExistingItemsOfEveryKindBlockTheLock)
{
    ScratchHome home;
    home.MakeFile("plain.lock", "");
    home.MakeFolder("folder.lock");
    ASSERT_EQ(symlink("/nonexistent/target", home.At("link.lock").GetUTF8Path().c_str()), 0);
    for (char const* name : {"plain.lock", "folder.lock", "link.lock"}) {
        PL_LockFile lock;
        EXPECT_FALSE(lock.Lock(home.At(name))) << name;
    }
    EXPECT_FALSE(LockFileExists(home.At("nonexistent/target")));
}

TEST(PL_LockFileTest, LockOfAnEndedProcessIsTakenOver)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("stale.lock");
    home.MakeFile("stale.lock", std::to_string(GoneProcessId()) + "\n" + HostName() + "\n");
    PL_LockFile lock;
    EXPECT_TRUE(lock.Lock(path));
    EXPECT_EQ(ScratchHome::ReadFile(path), std::to_string(getpid()) + "\n" + HostName() + "\n");
}

TEST(PL_LockFileTest, LocksThatCannotBeProvenStaleAreKept)
{
    ScratchHome home;
    struct Case
    {
        char const* what;
        std::string contents;
    } const cases[] = {
        {"live owner", std::to_string(getppid()) + "\n" + HostName() + "\n"},
        {"other host", std::to_string(GoneProcessId()) + "\nsome-other-host.example\n"},
        {"empty (being written)", ""},
        {"not an owner", "garbage"},
    };
    for (auto const& c : cases) {
        home.MakeFile("kept.lock", c.contents);
        PL_LockFile lock;
        EXPECT_FALSE(lock.Lock(home.At("kept.lock"))) << c.what;
        EXPECT_EQ(ScratchHome::ReadFile(home.At("kept.lock")), c.contents) << c.what;
    }
}

TEST(PL_LockFileTest, AHeldLockIsKeptWhenAnotherPathIsAsked)
{
    ScratchHome home;
    PL_LockFile lock(home.At("first.lock"));
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_FALSE(lock.Lock(home.At("second.lock")));
    EXPECT_FALSE(LockFileExists(home.At("second.lock")));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Lock(home.At("first.lock")));
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_FALSE(LockFileExists(home.At("first.lock")));
}
