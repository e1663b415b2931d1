/*
 * Exercises a lock that is held by having a file at a path, with the holder's process id, host and
 * further details written in it. The tests take locks in this process, in child processes and
 * against hand-written lock files, then check the answer of Lock and what is left on disk. The
 * helpers build the owners a lock file may name: an ended process, a live process of another
 * program, or this process with one detail altered.
 */
#include "foundation/files/PL_LockFile.h"
#include "foundation/support/LockHolder.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// lstat looks at the item itself, so a link whose target is missing still counts as existing.
bool LockFileExists(PL_FileSpec const& spec)
{
    struct stat info;
    return lstat(spec.GetUTF8Path().c_str(), &info) == 0;
}

std::string HostName()
{
    // The zero fill and the one byte held back keep the name terminated even if gethostname cuts a
    // long one short.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// The child ends at once and waitpid reaps it, since an unreaped child would still occupy its id.
// It leaves through _exit so that it neither flushes the copied output buffers nor runs the test
// program's exit handlers.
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

// The owner text with the value of that detail replaced.
std::string Replaced(std::string text, std::string const& key, std::string const& value)
{
    // The line break before the key lets it match only at the start of a line after the first. For
    // "started" the value begins 9 characters after the match: the line break, 7 letters and a
    // space.
    std::size_t const begin = text.find("\n" + key + " ");
    EXPECT_NE(begin, std::string::npos) << key << " in " << text;
    if (begin == std::string::npos)
        return text;
    std::size_t const valueBegin = begin + key.size() + 2;
    text.replace(valueBegin, text.find('\n', valueBegin) - valueBegin, value);
    return text;
}

// The file last written a minute ago.
bool MadeOld(PL_FileSpec const& file)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    return utimensat(AT_FDCWD, file.GetUTF8Path().c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A live process of this computer that runs another program.
class OtherProgram
{
public:
    OtherProgram()
    {
        char sleepName[] = "sleep";
        char duration[] = "600";
        char* arguments[] = {sleepName, duration, nullptr};
        // After a failed spawn the content of m_pid is unspecified, so -1 is put back for the
        // destructor and the caller's check.
        if (posix_spawnp(&m_pid, "sleep", nullptr, nullptr, arguments, environ) != 0)
            m_pid = -1;
    }
    ~OtherProgram()
    {
        // kill with -1 would signal every process this user may signal, and with 0 the whole
        // process group, so only a real id gets through.
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    OtherProgram(OtherProgram const&) = delete;
    OtherProgram& operator=(OtherProgram const&) = delete;
    pid_t ProcessId() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// How many of that many processes, started together, hold the lock at that path at once.
int HoldersAmongContenders(PL_FileSpec const& path, int contenders)
{
    // No byte is sent through start or release: closing their write ends is the signal, which
    // reaches all waiting children as end of file. results carries one byte back from each child.
    int start[2];
    int results[2];
    int release[2];
    if (pipe(start) != 0 || pipe(results) != 0 || pipe(release) != 0)
        return -1;
    std::vector<pid_t> children;
    for (int i = 0; i < contenders; ++i) {
        pid_t const child = fork();
        if (child == 0) {
            // A child's own copies of the write ends must go, because read sees end of file only
            // once every copy in every process is closed; otherwise the children would wait
            // forever.
            close(start[1]);
            close(release[1]);
            char byte = 0;
            // All go when the start pipe closes; each says whether it holds the lock and keeps it until released.
            while (read(start[0], &byte, 1) < 0) {
            }
            PL_LockFile lock;
            char const held = lock.Lock(path) ? '1' : '0';
            if (write(results[1], &held, 1) != 1)
                _exit(1);
            while (read(release[0], &byte, 1) < 0) {
            }
            // _exit doesn't run the destructor of lock, so the winner's file stays at the path for
            // the caller to remove.
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    close(results[1]);
    int holders = 0;
    // Counting finishes before release is closed, so children that answered 1 still hold their
    // lock and the sum is of holders at one time.
    for (int i = 0; i < contenders; ++i) {
        char held = 0;
        if (read(results[0], &held, 1) == 1 && held == '1')
            ++holders;
    }
    close(release[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(results[0]);
    close(release[0]);
    return holders;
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
    // Lock answers false instead of waiting, or this single thread would hang here. The refusal
    // holds between two objects of one process, so ownership belongs to the object and not just to
    // the process id.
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
    std::string const text = ScratchHome::ReadFile(path);
    EXPECT_EQ(text, PL_LockFile::OwnerText(getpid()));
    // An earlier version of the program reads the first two lines only.
    EXPECT_TRUE(text.starts_with(std::to_string(getpid()) + "\n" + HostName() + "\n")) << text;
    for (char const* detail : {"\nstarted ", "\nboot ", "\nprogram foundation_tests\n"})
        EXPECT_NE(text.find(detail), std::string::npos) << detail << " in " << text;
    pid_t owner = 0;
    std::string host;
    ASSERT_TRUE(PL_LockFile::GetOwner(path, owner, host));
    EXPECT_EQ(owner, getpid());
    EXPECT_EQ(host, HostName());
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
    // The file is removed behind the lock's back, so IsLocked has to look at the disk and can't
    // rely on a remembered flag.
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

// A lock whose owner is known to be no running copy of the program is taken over, however young; one whose owner
// can't be read is taken over once it is too old to be still being written; every other one is kept.
TEST(PL_LockFileTest, LocksAreTakenOverWhenTheirOwnerIsKnownToBeNoRunningCopy)
{
    ScratchHome home;
    OtherProgram other;
    ASSERT_GT(other.ProcessId(), 0);
    LockHolder copy(home.At("copy.lock"));
    ASSERT_TRUE(copy.Holds());
    std::string const own = PL_LockFile::OwnerText(getpid());
    std::string const host = "\n" + HostName() + "\n";
    std::string ownOnAnotherHost = own;
    ownOnAnotherHost.replace(own.find(host), host.size(), "\nsome-other-host.example\n");
    // Rows with a readable owner set the age against the expected answer: those to be taken over
    // are young and those to be kept are a minute old, so age can't be what decides them. Some
    // rows hold only id and host, so telling a running copy from another program there takes a
    // look at the live process, not just the file.
    struct Case
    {
        char const* what;
        std::string contents;
        bool old;
        bool takenOver;
    } const cases[] = {
        {"empty, being written", "", false, false},
        {"empty, left by a power cut", "", true, true},
        {"not an owner, being written", "garbage", false, false},
        {"not an owner, left long ago", "\x01\xffgarbage\n\n", true, true},
        {"cut short before its host", std::to_string(getpid()), true, true},
        {"ended process", std::to_string(GoneProcessId()) + host, false, true},
        {"this process started at another time", Replaced(own, "started", "1"), false, true},
        {"this process in an earlier run of the system", Replaced(own, "boot", "0a-earlier-run"), false, true},
        {"a live process of another program", std::to_string(other.ProcessId()) + host, false, true},
        {"a live process of another program, started then",
         Replaced(PL_LockFile::OwnerText(other.ProcessId()), "program", "foundation_tests"), false, true},
        {"a running copy", PL_LockFile::OwnerText(copy.ProcessId()), true, false},
        {"a running copy of an earlier version", std::to_string(copy.ProcessId()) + host, true, false},
        {"this process", own, true, false},
        {"another host", std::to_string(GoneProcessId()) + "\nsome-other-host.example\n", true, false},
        {"this process's id on another host", ownOnAnotherHost, true, false},
    };
    for (auto const& c : cases) {
        PL_FileSpec const path = home.MakeFile("kept.lock", c.contents);
        if (c.old)
            ASSERT_TRUE(MadeOld(path)) << c.what;
        PL_LockFile lock;
        EXPECT_EQ(lock.Lock(path), c.takenOver) << c.what;
        EXPECT_EQ(ScratchHome::ReadFile(path), c.takenOver ? own : c.contents) << c.what;
        lock.Unlock();
        // Clears a file that was refused; after a takeover Unlock has already removed it and the
        // failing remove doesn't matter.
        std::remove(path.GetUTF8Path().c_str());
    }
}

// Contenders for one stale lock, each a process of its own started at once: exactly one of them holds it.
TEST(PL_LockFileTest, OneOfManyContendersTakesAStaleLockOver)
{
    ScratchHome home;
    PL_FileSpec const path = home.At("contended.lock");
    for (std::string const& stale : {std::string(), std::to_string(GoneProcessId()) + "\n" + HostName() + "\n"}) {
        // The race depends on timing, hence 25 rounds for each kind of stale lock. A result of 0
        // means that nobody got it, 2 or more that takeovers overlapped, and -1 that the pipes
        // couldn't be made.
        for (int round = 0; round < 25; ++round) {
            home.MakeFile("contended.lock", stale);
            ASSERT_TRUE(MadeOld(path));
            EXPECT_EQ(HoldersAmongContenders(path, 6), 1) << "round " << round << " of a lock of \"" << stale << "\"";
            std::remove(path.GetUTF8Path().c_str());
        }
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
    // Asking again for the path already held succeeds, and the single Unlock after it removes the
    // file, so requests aren't counted.
    EXPECT_TRUE(lock.Lock(home.At("first.lock")));
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_FALSE(LockFileExists(home.At("first.lock")));
}
