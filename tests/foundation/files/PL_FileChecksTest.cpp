/*
 * Checks which names an item may have and whether the current user may delete an item, judged from
 * owners, modes, groups and the sticky bit. The superuser passes permission tests that others
 * fail, so most of these tests arrange owners and modes as the superuser and then ask the question
 * as "nobody"; they skip themselves where that switch is impossible. The code run as "nobody"
 * answers with a number in which each bit, or each value, stands for one broken expectation, so 0
 * means that everything held.
 */
#include "foundation/files/PL_FileChecks.h"
#include "foundation/support/RunAsOtherUser.h"
#include "foundation/support/ScratchHome.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

UT_String S(char const* text)
{
    return UT_String(text);
}

void Chown(PL_FileSpec const& item, uid_t uid, gid_t gid)
{
    // A failed ASSERT leaves only this helper; the test that called it goes on. With lchown a
    // symbolic link would change owner itself, not its target.
    ASSERT_EQ(lchown(item.GetUTF8Path().c_str(), uid, gid), 0);
}

void Chmod(PL_FileSpec const& item, mode_t mode)
{
    ASSERT_EQ(chmod(item.GetUTF8Path().c_str(), mode), 0);
}

} // namespace

TEST(PL_FileChecksTest, NameValidation)
{
    // The empty name counts as valid, so callers that need a name must test for that themselves.
    // The length limit lies between 255 and 256, and of the names made of dots only the exact "."
    // and ".." are refused.
    struct Case
    {
        UT_String name;
        bool valid;
    } const cases[] = {
        {S(""), true},
        {UT_String(std::string(255, 'n').c_str()), true},
        {UT_String(std::string(256, 'n').c_str()), false},
        {S("a|b"), false},
        {S("say \"hi\""), false},
        {S("a.b_c"), true},
        {S("a/b"), false},
        {S("a\\b"), false},
        {S("a:b"), false},
        {S("a*"), false},
        {S("a?"), false},
        {S("<a>"), false},
        {S("."), false},
        {S(".."), false},
        {S("..."), true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ValidateQDSName(c.name), c.valid) << c.name;
        EXPECT_EQ(ValidateFileName(c.name), c.valid) << c.name;
    }
}

TEST(PL_FileChecksTest, MissingItemIsRefusedAndCollected)
{
    ScratchHome home;
    std::set<PL_FileSpec> refused;
    EXPECT_FALSE(CanDeleteFile(home.At("missing"), true, &refused));
    EXPECT_EQ(refused, (std::set<PL_FileSpec>{home.At("missing")}));
}

TEST(PL_FileChecksTest, FolderWithEntriesNeedsTheRecursiveFlag)
{
    ScratchHome home;
    home.MakeFile("full/one");
    PL_FileSpec const full = home.At("full");
    PL_FileSpec const empty = home.MakeFolder("empty");
    std::set<PL_FileSpec> refused;
    EXPECT_FALSE(CanDeleteFile(full, false, &refused));
    // Without the recursive flag it is the folder that is refused and collected, not the entry
    // inside it.
    EXPECT_EQ(refused.count(full), 1u);
    EXPECT_TRUE(CanDeleteFile(full, true));
    EXPECT_TRUE(CanDeleteFile(empty, false));
}

TEST(PL_FileChecksTest, LinksAreJudgedThemselves)
{
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("loop");
    // A link to its own folder would send a followed walk round for ever.
    ASSERT_EQ(symlink(folder.GetUTF8Path().c_str(), home.At("loop/self").GetUTF8Path().c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent", home.At("loop/dangling").GetUTF8Path().c_str()), 0);
    // Neither target matters: one link leads back to the folder and the other to nothing, yet both
    // may be deleted as plain entries.
    EXPECT_TRUE(CanDeleteFile(folder, true));
}

TEST(PL_FileChecksTest, ParentOfAnItem)
{
    EXPECT_EQ(GetParent(PL_FileSpec("/a/b/c")), PL_FileSpec("/a/b"));
    // The root has no file spec of its own, so the parent of a top-level item is an invalid spec,
    // which callers must check for.
    EXPECT_FALSE(GetParent(PL_FileSpec("/a")).IsValid());
}

TEST(PL_FileChecksTest, FileOnAWritableFileSystemIsNotLocked)
{
    ScratchHome home;
    EXPECT_FALSE(FileIsLocked(home.MakeFile("f")));
    EXPECT_FALSE(FileIsLocked(home.MakeFolder("d")));
    // An item that does not exist counts as locked.
    EXPECT_TRUE(FileIsLocked(home.At("missing")));
}

TEST(PL_FileChecksTest, SuperuserMayAlwaysDelete)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "runs only as the superuser";
    }
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("locked");
    PL_FileSpec const file = home.MakeFile("locked/f");
    // The mode has the sticky bit and no write bit for anyone, which would stop any other user.
    Chmod(folder, 01555);
    EXPECT_TRUE(ParentHasDeletePermission(folder, file));
}

TEST(PL_FileChecksTest, StickyFolderAllowsOnlyTheItemsOwner)
{
    if (!CanSwitchToNobody()) {
        GTEST_SKIP() << "needs the superuser to make items of another user and to run as \"nobody\"";
    }
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("sticky");
    PL_FileSpec const others = home.MakeFile("sticky/others");
    PL_FileSpec const mine = home.MakeFile("sticky/mine");
    Chown(folder, 0, 0);
    // The folder is writable by everyone, but the sticky bit leaves removal to the owner of the
    // item or of the folder. Both files are made by the superuser, so only the one handed over
    // below may be deleted by "nobody".
    Chmod(folder, 01777);
    Chown(mine, NobodyUid(), NobodyGid());
    int const result = RunAsNobody([&] {
        int code = 0;
        code |= CanDeleteFile(others, false) ? 1 : 0; // owned by root: refused
        code |= CanDeleteFile(mine, false) ? 0 : 2;   // owned by nobody: allowed
        code |= ParentHasDeletePermission(folder, mine) ? 0 : 4;
        return code;
    });
    EXPECT_EQ(result, 0);
}

TEST(PL_FileChecksTest, FolderOfAnotherUserNeedsGroupOrOthersWrite)
{
    if (!CanSwitchToNobody()) {
        GTEST_SKIP() << "needs the superuser to make items of another user and to run as \"nobody\"";
    }
    ScratchHome home;
    PL_FileSpec const closed = home.MakeFolder("closed");
    PL_FileSpec const open = home.MakeFolder("open");
    PL_FileSpec const group = home.MakeFolder("group");
    PL_FileSpec const inClosed = home.MakeFile("closed/f");
    PL_FileSpec const inOpen = home.MakeFile("open/f");
    PL_FileSpec const inGroup = home.MakeFile("group/f");
    // Each folder grants "nobody" something different: 0755 only reading and search, 0757 writing
    // through the bits for others, and 0775 writing through the group, which is set to that of
    // "nobody".
    Chown(closed, 0, 0);
    Chmod(closed, 0755);
    Chown(open, 0, 0);
    Chmod(open, 0757);
    Chown(group, 0, NobodyGid());
    Chmod(group, 0775);
    // An unreadable folder must not pass as an empty one.
    PL_FileSpec const unreadable = home.MakeFolder("unreadable");
    home.MakeFile("unreadable/hidden");
    Chown(unreadable, NobodyUid(), NobodyGid());
    // The owner may write and search here but not list, so the check cannot see the file inside
    // and must refuse.
    Chmod(unreadable, 0300);
    int const result = RunAsNobody([&] {
        int code = 0;
        code |= ParentHasDeletePermission(closed, inClosed) ? 1 : 0;
        code |= ParentHasDeletePermission(open, inOpen) ? 0 : 2;
        code |= ParentHasDeletePermission(group, inGroup) ? 0 : 4;
        code |= CanDeleteFile(inClosed, false) ? 8 : 0;
        code |= CanDeleteFile(unreadable, true) ? 16 : 0;
        return code;
    });
    EXPECT_EQ(result, 0);
}

TEST(PL_FileChecksTest, SupplementaryGroupPassesTheGroupTest)
{
    if (!CanSwitchToNobody()) {
        GTEST_SKIP() << "needs the superuser to change the process's groups";
    }
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("team");
    PL_FileSpec const item = home.MakeFile("team/f");
    gid_t const team = 4321;
    Chown(folder, 0, team);
    Chmod(folder, 0775);
    // nobody with "team" as a supplementary group only.
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: once setuid has given up the superuser's rights, the process may no
        // longer change its groups. The code 254 keeps a failed switch apart from the bits 1, 2
        // and 4 used below.
        gid_t const groups[] = {team};
        if (setgroups(1, groups) != 0 || setgid(NobodyGid()) != 0 || setuid(NobodyUid()) != 0) {
            _exit(254);
        }
        int code = 0;
        code |= UserInGroup(team) ? 0 : 1;
        // A neighbouring group the child does not belong to shows that UserInGroup does not simply
        // agree to everything.
        code |= UserInGroup(team + 1) ? 2 : 0;
        code |= ParentHasDeletePermission(folder, item) ? 0 : 4;
        // _exit ends the child without running the exit handlers or flushing the buffers it
        // inherited from the test program.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PL_FileChecksTest, RefusedEntryStopsTheCheckAndOnlyItIsCollected)
{
    if (!CanSwitchToNobody()) {
        GTEST_SKIP() << "needs the superuser to make items of another user and to run as \"nobody\"";
    }
    ScratchHome home;
    PL_FileSpec const top = home.MakeFolder("top");
    PL_FileSpec const inner = home.MakeFolder("top/inner");
    PL_FileSpec const blocked = home.MakeFile("top/inner/f");
    Chown(top, NobodyUid(), NobodyGid());
    // "nobody" can list this folder but not remove entries from it. The refusal therefore arises
    // two levels down, and the set must name that file alone, neither of the folders above it. A
    // result of 1 means the deletion was allowed, 2 that the wrong items were collected.
    Chown(inner, 0, 0);
    Chmod(inner, 0755);
    int const result = RunAsNobody([&] {
        std::set<PL_FileSpec> refused;
        bool const allowed = CanDeleteFile(top, true, &refused);
        return allowed ? 1 : (refused == std::set<PL_FileSpec>{blocked} ? 0 : 2);
    });
    EXPECT_EQ(result, 0);
}
