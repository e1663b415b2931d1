/*
 * Checks the path object through its whole range: taking in text, URLs and stored references,
 * splitting and joining names, and then acting on real items in a scratch folder. The results
 * follow a pattern that callers rely on: 0 for success, -1 for input that is refused, and an errno
 * value such as ENOENT or EEXIST where the file system stands in the way. A refused assignment
 * leaves the spec empty, while a refused change such as Add or Up leaves the path as it was.
 * Tables of cases hold the text rules; the other tests build a small tree, act on it and look at
 * what is left.
 */
#include "foundation/files/PL_FileSpec.h"
#include "foundation/files/PL_AliasRecord.h"
#include "foundation/support/RunAsOtherUser.h"
#include "foundation/support/ScratchHome.h"

#include <QUrl>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::set<std::string> NamesIn(PL_FileSpec const& folder)
{
    // A folder is listed in no particular order, so the names go into a set before they are
    // compared. A name listed twice would not show up here.
    std::set<std::string> names;
    for (PL_FileSpec const& entry : folder) {
        names.insert(entry.GetName().utf8());
    }
    return names;
}

bool Exists(PL_FileSpec const& spec)
{
    struct stat info;
    // lstat looks at a link itself, so a dangling link still counts as present. With stat, a link
    // that Delete had left behind could look deleted.
    return lstat(spec.GetUTF8Path().c_str(), &info) == 0;
}

} // namespace

TEST(PL_FileSpecTest, PathTextIsTakenWithoutTrailingSlashes)
{
    struct Case
    {
        char const* text;
        int result;
        char const* path;
    } const cases[] = {
        {"/Users/me/", 0, "/Users/me"},
        {"/", 0, ""},
        {"///", 0, ""},
        {"Users/me", -1, ""},
        {"", -1, ""},
        {"/a//b/./../c", 0, "/a//b/./../c"},
        {"/A/Case", 0, "/A/Case"},
        {"/x/\xC3\xA9", 0, "/x/\xC3\xA9"},
    };
    for (auto const& c : cases) {
        // Starting from a valid path shows that a refused text clears the spec instead of leaving
        // the old path in it.
        PL_FileSpec spec("/previous");
        EXPECT_EQ(spec.IFileSpec(UT_String(c.text)), c.result) << c.text;
        EXPECT_EQ(spec.GetFilePath(), UT_String(c.path)) << c.text;
        // The root is accepted with result 0 and yet gives an empty, invalid spec, so a result of
        // 0 alone does not prove that there is a path to work with.
        EXPECT_EQ(spec.IsValid(), *c.path != '\0') << c.text;
    }
}

TEST(PL_FileSpecTest, UpStopsBelowTheRoot)
{
    PL_FileSpec top("/Users");
    // Going up from a top-level item would reach the root, which a spec cannot hold, so the call
    // fails and the path stays.
    EXPECT_EQ(top.Up(), -1);
    EXPECT_EQ(top.GetFilePath(), UT_String("/Users"));

    PL_FileSpec deeper("/Users/me");
    EXPECT_EQ(deeper.Up(), 0);
    EXPECT_EQ(deeper.GetFilePath(), UT_String("/Users"));
}

TEST(PL_FileSpecTest, NamesAndExtensions)
{
    // The last dot splits the name, so "archive.tar.gz" has the extension "gz". A dot at the start
    // belongs to the name, a dot at the end gives an empty extension and is dropped from the name,
    // and a dot in a folder's name does not count.
    struct Case
    {
        char const* path;
        char const* nameWithout;
        char const* extension;
    } const cases[] = {
        {"/x/archive.tar.gz", "archive.tar", "gz"},
        {"/x/.hidden", ".hidden", ""},
        {"/x/name.", "name", ""},
        {"/x.d/a", "a", ""},
        {"/x/a.QDP", "a", "QDP"},
    };
    for (auto const& c : cases) {
        PL_FileSpec const spec(c.path);
        EXPECT_EQ(spec.GetName(false), UT_String(c.nameWithout)) << c.path;
        EXPECT_EQ(spec.GetExtension(), UT_String(c.extension)) << c.path;
    }
    // Extensions are compared with their case.
    EXPECT_FALSE(PL_FileSpec("/x/a.QDP").HasExtension(UT_String("qdp")));
    EXPECT_TRUE(PL_FileSpec("/x/a.qdp").HasExtension(UT_String("qdp")));
}

TEST(PL_FileSpecTest, SetExtensionReplacesAppendsOrRemoves)
{
    // ".hidden" has no extension to replace, so the new one is appended. An empty extension takes
    // away the dot as well, and does nothing where there is no extension.
    struct Case
    {
        char const* path;
        char const* extension;
        char const* expected;
    } const cases[] = {
        {"/x/a.qdp", "qdd", "/x/a.qdd"}, {"/x/a.qdp", "", "/x/a"}, {"/x/.hidden", "qdd", "/x/.hidden.qdd"},
        {"/x.d/a", "qdd", "/x.d/a.qdd"}, {"/x/a", "", "/x/a"},
    };
    for (auto const& c : cases) {
        PL_FileSpec spec(c.path);
        spec.SetExtension(UT_String(c.extension));
        EXPECT_EQ(spec.GetFilePath(), UT_String(c.expected)) << c.path << " + " << c.extension;
    }
    PL_FileSpec backup("/x/a.qdp");
    // AddExtension keeps the old extension, where SetExtension would have given "/x/a.bak".
    backup.AddExtension(UT_String("bak"));
    EXPECT_EQ(backup.GetFilePath(), UT_String("/x/a.qdp.bak"));
}

TEST(PL_FileSpecTest, OrderIsUnitByUnitWithPrefixesFirst)
{
    EXPECT_LT(PL_FileSpec("/a"), PL_FileSpec("/a/b"));
    // "B" is 0x42 and "a" is 0x61, so capitals sort first; the order is not an alphabetical one
    // for showing to users.
    EXPECT_LT(PL_FileSpec("/B"), PL_FileSpec("/a"));
    EXPECT_FALSE(PL_FileSpec("/a") < PL_FileSpec("/a"));
    EXPECT_NE(PL_FileSpec("/a"), PL_FileSpec("/A"));
}

TEST(PL_FileSpecTest, AddRefusesBadNamesAndMissingFolders)
{
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("f");
    PL_FileSpec const file = home.MakeFile("f/file");
    struct Case
    {
        UT_String name;
        int result;
    } const cases[] = {
        {UT_String("a:b"), -1},
        {UT_String(""), -1},
        {UT_String(std::string(256, 'n').c_str()), -1},
        {UT_String(std::string(255, 'n').c_str()), 0},
        {UT_String("q?"), -1},
        {UT_String("back\\slash"), -1},
        {UT_String("a/b"), -1},
        {UT_String("."), -1},
        {UT_String(".."), -1}, // would climb out of the folder
        {UT_String("..."), 0},
        {UT_String("new item"), 0},
    };
    for (auto const& c : cases) {
        PL_FileSpec spec = folder;
        EXPECT_EQ(spec.Add(c.name), c.result) << c.name;
        // A refused name leaves the path at the folder, so the caller can try another name on the
        // same spec.
        EXPECT_EQ(spec.GetFilePath(), c.result == 0 ? folder.GetFilePath() + u'/' + c.name : folder.GetFilePath());
    }
    // Add looks at the disk: the spec must name an existing folder, so a plain file and a missing
    // item are both refused even with a good name.
    PL_FileSpec notFolder = file;
    EXPECT_EQ(notFolder.Add(UT_String("x")), -1);
    PL_FileSpec missing = home.At("missing");
    EXPECT_EQ(missing.Add(UT_String("x")), -1);
}

TEST(PL_FileSpecTest, QueriesTellFilesFromFolders)
{
    ScratchHome home;
    PL_FileSpec const file = home.MakeFile("a.txt", "12345");
    PL_FileSpec const folder = home.MakeFolder("dir");
    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsFolder());
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_FALSE(folder.IsFile());
    EXPECT_EQ(file.GetFileLength(), 5u);
    // A missing file has length 0 just as an empty one does; TestAccess tells them apart.
    EXPECT_EQ(home.At("none").GetFileLength(), 0u);
    EXPECT_EQ(file.TestAccess(false), 0);
    EXPECT_EQ(home.At("none").TestAccess(false), ENOENT);

    long changed = -1;
    long modified = -1;
    EXPECT_EQ(file.GetFileTime(changed, modified), 0);
    EXPECT_GT(modified, 0);
    // On failure neither output may be written, so one variable can stand in for both.
    long untouched = 7;
    EXPECT_EQ(home.At("none").GetFileTime(untouched, untouched), ENOENT);
    EXPECT_EQ(untouched, 7);
}

TEST(PL_FileSpecTest, CreateFolderMakesMissingParents)
{
    ScratchHome home;
    PL_FileSpec const deep = home.At("a/b/c");
    EXPECT_EQ(deep.CreateFolder(), 0);
    EXPECT_TRUE(deep.IsFolder());
    EXPECT_EQ(deep.CreateFolder(), 0) << "an existing folder is fine";

    PL_FileSpec const file = home.MakeFile("plain");
    EXPECT_EQ(file.CreateFolder(), EEXIST);
    PL_FileSpec below = home.At("plain/sub");
    // The result is EEXIST here too, not the ENOTDIR that mkdir itself gives below a plain file.
    EXPECT_EQ(below.CreateFolder(), EEXIST) << "the parent is a file";
}

TEST(PL_FileSpecTest, DeleteRemovesAFolderTreeAndMissingItemsAreFine)
{
    ScratchHome home;
    home.MakeFile("tree/a/1.txt");
    home.MakeFile("tree/a/b/2.txt");
    home.MakeFile("tree/.hidden");
    home.MakeFolder("tree/empty");
    PL_FileSpec const tree = home.At("tree");
    EXPECT_EQ(tree.Delete(), 0);
    EXPECT_FALSE(Exists(tree));
    // The goal of Delete is that the item is gone, so a missing item, a missing parent and even an
    // empty spec count as success.
    EXPECT_EQ(tree.Delete(), 0) << "missing item";
    EXPECT_EQ(home.At("no/such/thing").Delete(), 0);
    EXPECT_EQ(PL_FileSpec().Delete(), 0);
}

TEST(PL_FileSpecTest, DeleteNeverFollowsSymbolicLinks)
{
    ScratchHome home;
    PL_FileSpec const precious = home.MakeFile("precious/keep.txt", "data");
    home.MakeFile("doomed/own.txt");
    PL_FileSpec const doomed = home.At("doomed");
    // Links are met in two places, inside a deleted tree and as the deleted item itself. In both
    // only the link may go, which the check of the file's contents at the end proves.
    ASSERT_EQ(symlink(home.At("precious").GetUTF8Path().c_str(), home.At("doomed/link").GetUTF8Path().c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/target", home.At("doomed/dangling").GetUTF8Path().c_str()), 0);
    ASSERT_EQ(symlink(home.At("precious").GetUTF8Path().c_str(), home.At("toplink").GetUTF8Path().c_str()), 0);

    EXPECT_EQ(doomed.Delete(), 0);
    EXPECT_FALSE(Exists(doomed));
    EXPECT_EQ(home.At("toplink").Delete(), 0);
    EXPECT_FALSE(Exists(home.At("toplink")));

    EXPECT_EQ(ScratchHome::ReadFile(precious), "data");
}

TEST(PL_FileSpecTest, DeleteRemovesItemsTheUserCannotRead)
{
    if (!CanSwitchToNobody()) {
        GTEST_SKIP() << "the superuser reads everything; needs it to run the check as \"nobody\"";
    }
    ScratchHome home;
    PL_FileSpec const folder = home.MakeFolder("own");
    PL_FileSpec const unreadable = home.MakeFile("own/secret");
    PL_FileSpec const renamed = home.MakeFile("own/closed");
    // Removing or renaming an entry needs write permission on its folder, not on the file, so the
    // folder must belong to "nobody" too. The files then get mode 0, and an implementation that
    // first opened them would fail.
    for (PL_FileSpec const& item : {folder, unreadable, renamed}) {
        ASSERT_EQ(lchown(item.GetUTF8Path().c_str(), NobodyUid(), NobodyGid()), 0);
    }
    ASSERT_EQ(chmod(unreadable.GetUTF8Path().c_str(), 0), 0);
    ASSERT_EQ(chmod(renamed.GetUTF8Path().c_str(), 0), 0);
    int const result = RunAsNobody([&] {
        int code = 0;
        code |= unreadable.Delete() == 0 ? 0 : 1;
        code |= Exists(unreadable) ? 2 : 0; // a success that left the file would be a lie
        code |= renamed.Rename(UT_String("moved")) == 0 ? 0 : 4;
        code |= Exists(renamed) ? 8 : 0;
        return code;
    });
    EXPECT_EQ(result, 0);
}

TEST(PL_FileSpecTest, DeleteRefusesDotComponents)
{
    ScratchHome home;
    home.MakeFile("parent/child/x");
    // The text is joined by hand because Add refuses these names, while a path taken as text keeps
    // its dots. Followed by the system, "child/.." is the parent folder, and deleting it would
    // take more than the item named.
    EXPECT_EQ(PL_FileSpec(home.At("parent/child").GetFilePath() + u"/..").Delete(), -1);
    EXPECT_EQ(PL_FileSpec(home.At("parent/child").GetFilePath() + u"/.").Delete(), -1);
    EXPECT_TRUE(home.At("parent/child/x").IsFile());
}

TEST(PL_FileSpecTest, RenameMovesWithinTheFolder)
{
    ScratchHome home;
    PL_FileSpec const file = home.MakeFile("dir/old.txt", "content");
    EXPECT_EQ(file.Rename(UT_String("new.txt")), 0);
    EXPECT_EQ(ScratchHome::ReadFile(home.At("dir/new.txt")), "content");
    // Rename works on the disk only: the spec it is called on keeps the old path, which now names
    // nothing.
    EXPECT_FALSE(Exists(file));

    // Renaming a missing item succeeds and creates nothing, unlike Move, which answers ENOENT.
    EXPECT_EQ(home.At("dir/missing").Rename(UT_String("other")), 0);
    EXPECT_FALSE(Exists(home.At("dir/other")));
    EXPECT_EQ(home.At("dir/new.txt").Rename(UT_String("a:b")), -1);
    EXPECT_EQ(home.At("dir/new.txt").Rename(UT_String("")), -1);
    EXPECT_EQ(home.At("dir/new.txt").Rename(UT_String("..")), -1);
}

TEST(PL_FileSpecTest, MoveAndExchange)
{
    ScratchHome home;
    PL_FileSpec const a = home.MakeFile("a", "first");
    PL_FileSpec const b = home.MakeFile("b", "second");
    // Both items must exist for an exchange. The paths stay where they are and the contents change
    // places, so the later move of "a" carries "second" to "c".
    EXPECT_EQ(a.Exchange(b), 0);
    EXPECT_EQ(ScratchHome::ReadFile(a), "second");
    EXPECT_EQ(ScratchHome::ReadFile(b), "first");
    EXPECT_EQ(a.Exchange(home.At("none")), ENOENT);

    EXPECT_EQ(a.Move(home.At("c")), 0);
    EXPECT_EQ(ScratchHome::ReadFile(home.At("c")), "second");
    EXPECT_EQ(a.Move(home.At("d")), ENOENT);
}

TEST(PL_FileSpecTest, ListingGivesEveryEntryButDotAndDotDot)
{
    ScratchHome home;
    PL_FileSpec const empty = home.MakeFolder("empty");
    // An empty folder and a missing one both give an empty range, so a loop over the entries
    // cannot tell them apart.
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_TRUE(home.At("missing").begin() == home.At("missing").end());

    home.MakeFile("full/a");
    home.MakeFile("full/.b");
    home.MakeFolder("full/c");
    PL_FileSpec const full = home.At("full");
    EXPECT_EQ(NamesIn(full), (std::set<std::string>{"a", ".b", "c"}));
    for (PL_FileSpec const& entry : full) {
        // Entries carry the full path of the folder they came from and can be used directly,
        // without joining names.
        EXPECT_EQ(entry.GetFilePath().substr(0, full.GetFilePath().size() + 1), full.GetFilePath() + u'/');
    }
}

TEST(PL_FileSpecTest, CopiedIteratorContinuesIndependently)
{
    ScratchHome home;
    for (char const* name : {"1", "2", "3", "4"}) {
        home.MakeFile(std::string("dir/") + name);
    }
    PL_FileSpec const dir = home.At("dir");
    PL_FileSpec_iterator original = dir.begin();
    // One of the four entries is used up before the copy is made, so three are left for each
    // iterator.
    ++original;
    PL_FileSpec_iterator copy = original;
    EXPECT_TRUE(copy == original);

    std::vector<UT_String> fromOriginal;
    // The original runs to its end first. If the copy shared its reading position, nothing would
    // be left for the second loop.
    for (; original != dir.end(); ++original) {
        fromOriginal.push_back(original->GetName());
    }
    std::vector<UT_String> fromCopy;
    for (; copy != dir.end(); ++copy) {
        fromCopy.push_back(copy->GetName());
    }
    EXPECT_EQ(fromOriginal.size(), 3u);
    // The two lists must agree in order as well, since both iterators go on through the same
    // listing.
    EXPECT_EQ(fromCopy, fromOriginal);
}

TEST(PL_FileSpecTest, RelativeTextResolvesAgainstABase)
{
    ScratchHome home;
    home.MakeFolder("base/sub");
    home.MakeFolder("other");
    PL_FileSpec const base = home.At("base");
    // Single dots are dropped and ".." goes up one level. The last component may be missing, as
    // with "sub/new.txt", but a folder on the way to it must exist, so "missing/x" fails. An empty
    // component, as in "sub//x", is refused, while a wholly empty text means the base itself.
    struct Case
    {
        char const* relative;
        int result;
        char const* expected; // under the scratch root; null: empty
    } const cases[] = {
        {"sub/new.txt", 0, "base/sub/new.txt"},
        {"./sub/./x", 0, "base/sub/x"},
        {"../other/y", 0, "other/y"}, // general references may leave the base
        {"", 0, "base"},
        {"sub//x", -1, nullptr},
        {"missing/x", -1, nullptr},
    };
    for (auto const& c : cases) {
        PL_FileSpec spec;
        EXPECT_EQ(spec.IFileSpec(UT_String(c.relative), base), c.result) << c.relative;
        EXPECT_EQ(spec.GetFilePath(), c.expected ? home.At(c.expected).GetFilePath() : UT_String()) << c.relative;
    }
    PL_FileSpec spec;
    EXPECT_EQ(spec.IFileSpec(UT_String("x"), PL_FileSpec()), -1);
}

TEST(PL_FileSpecTest, RelativePathFromABaseFolder)
{
    // Paths are compared by whole components: "/a/bc" and "/a/b" share only "/a", which gives
    // "../bc". From "/a/b" to "/a/c/d" the way is one step up and then "c/d". Items that share
    // nothing but the root have no relative path.
    struct Case
    {
        char const* item;
        char const* base;
        int result;
        char const* relative;
    } const cases[] = {
        {"/a/c/d", "/a/b", 0, "../c/d"},
        {"/a/b/c", "/a/b", 0, "./c"},
        {"/a/bc", "/a/b", 0, "../bc"},
        {"/x", "/y", -1, ""},
    };
    for (auto const& c : cases) {
        // Two paths without a common folder empty the text, so the old value must not remain.
        UT_String relative("stale");
        EXPECT_EQ(PL_FileSpec(c.item).GetRelativePath(relative, PL_FileSpec(c.base)), c.result) << c.item;
        EXPECT_EQ(relative, UT_String(c.relative)) << c.item;
    }
    // With an invalid base the call fails before it touches the text, so the result -1 does not
    // tell whether the text was cleared.
    UT_String untouched("kept");
    EXPECT_EQ(PL_FileSpec("/a").GetRelativePath(untouched, PL_FileSpec()), -1);
    EXPECT_EQ(untouched, UT_String("kept"));
}

TEST(PL_FileSpecTest, UrlsOfExistingAndNewItems)
{
    ScratchHome home;
    // The space in the name has to survive the way into a URL and back.
    PL_FileSpec const file = home.MakeFile("dir/a b.txt");
    EXPECT_EQ(PL_FileSpec(file.GetUrl()), file);

    PL_FileSpec fresh;
    // An item that does not exist yet is accepted as long as its folder does; without the folder
    // the URL is refused and the spec cleared.
    EXPECT_EQ(fresh.IFileSpec(home.At("dir/new").GetUrl()), 0);
    EXPECT_EQ(fresh, home.At("dir/new"));
    EXPECT_EQ(fresh.IFileSpec(home.At("nodir/new").GetUrl()), -1);
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(fresh.IFileSpec(QUrl("https://example.org/x")), -1);
}

TEST(PL_FileSpecTest, StreamsReportFailure)
{
    ScratchHome home;
    PL_FileSpec const missing = home.At("none/file");
    EXPECT_EQ(missing.get_fs("rb"), nullptr);
    std::ifstream in;
    missing.get_fstream(in);
    EXPECT_TRUE(in.fail());

    PL_FileSpec const out = home.At("out.bin");
    {
        // The stream closes at the end of this block, which writes out its buffer; reading the
        // file earlier could find it empty.
        std::ofstream stream;
        out.get_fstream(stream);
        ASSERT_TRUE(stream.is_open());
        stream << "abc";
    }
    std::FILE* handle = out.get_fs("rb");
    ASSERT_NE(handle, nullptr);
    // Three bytes are read into four zeroed ones, so the last ends the text for the comparison
    // below.
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, handle), 3u);
    std::fclose(handle);
    EXPECT_STREQ(buffer, "abc");
}

TEST(PL_FileSpecTest, SavableReferenceRoundTrips)
{
    ScratchHome home;
    PL_FileSpec const file = home.MakeFile("dir/sound.aif");
    PL_FileSpec::SavableID block;
    ASSERT_EQ(file.GetSavableID(block), 0);
    PL_FileSpec back;
    EXPECT_EQ(back.IFileSpec(block), 0);
    EXPECT_EQ(back, file);

    PL_AliasRecord record;
    ASSERT_EQ(record.FromSavableID(block), 0);
    EXPECT_EQ(record.GetAbsolutePath(), file.GetUTF8Path());
    // Without a referring item the record holds only the absolute path.
    EXPECT_EQ(record.GetRelativePath(), "");
}

TEST(PL_FileSpecTest, SavableReferenceFollowsAMovedProject)
{
    ScratchHome home;
    PL_FileSpec const drawing = home.MakeFile("Project/Scene 1/a.qdd", "drawing");
    PL_FileSpec const projectFile = home.MakeFile("Project/p.qdp");
    PL_FileSpec::SavableID block;
    // The referring item may be a file, and then the relative path starts at the folder that holds
    // it. The record stores it without the leading "./" that GetRelativePath gives.
    ASSERT_EQ(drawing.GetSavableID(block, &projectFile), 0);
    PL_AliasRecord record;
    ASSERT_EQ(record.FromSavableID(block), 0);
    EXPECT_EQ(record.GetRelativePath(), "Scene 1/a.qdd");

    // The move breaks the absolute path in the block, so only the relative one, taken from the new
    // place of the project file, can still lead to the drawing.
    ASSERT_EQ(home.At("Project").Move(home.At("Moved")), 0);
    PL_FileSpec const movedProjectFile = home.At("Moved/p.qdp");
    PL_FileSpec found;
    EXPECT_EQ(found.IFileSpec(block, &movedProjectFile), 0);
    EXPECT_EQ(found, home.At("Moved/Scene 1/a.qdd"));

    PL_FileSpec lost("/was/here");
    EXPECT_EQ(lost.IFileSpec(block), ENOENT) << "without the base the old place is gone";
    EXPECT_FALSE(lost.IsValid());
}

TEST(PL_FileSpecTest, SavableReferenceReachesAboveTheReferringFolder)
{
    ScratchHome home;
    PL_FileSpec const shared = home.MakeFile("Library/brush.qdt");
    PL_FileSpec const project = home.MakeFolder("Work/Project");
    PL_FileSpec::SavableID block;
    // Here the referring item is a folder and is itself the starting point. Two steps up leave
    // "Project" and "Work", and the way goes on into "Library".
    ASSERT_EQ(shared.GetSavableID(block, &project), 0);
    PL_AliasRecord record;
    ASSERT_EQ(record.FromSavableID(block), 0);
    EXPECT_EQ(record.GetRelativePath(), "../../Library/brush.qdt");
    PL_FileSpec found;
    EXPECT_EQ(found.IFileSpec(block, &project), 0);
    EXPECT_EQ(found, shared);
}

TEST(PL_FileSpecTest, SavableReferenceRefusesBadBlocksAndMissingItems)
{
    ScratchHome home;
    PL_FileSpec::SavableID block;
    EXPECT_EQ(home.At("none").GetSavableID(block), -1);
    EXPECT_TRUE(block.empty()) << "untouched on failure";

    PL_FileSpec spec("/x");
    // A block that cannot be read gives -1, while a sound block whose item is gone gives ENOENT.
    // Both clear the spec, so callers can tell a damaged reference from a lost file only by the
    // result.
    EXPECT_EQ(spec.IFileSpec(block), -1) << "empty block";
    EXPECT_FALSE(spec.IsValid());

    unsigned char const junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'l', 'i', 'a', 's'};
    block.assign(junk, sizeof junk);
    EXPECT_EQ(spec.IFileSpec(block), -1);

    PL_FileSpec const file = home.MakeFile("gone");
    ASSERT_EQ(file.GetSavableID(block), 0);
    ASSERT_EQ(file.Delete(), 0);
    EXPECT_EQ(spec.IFileSpec(block), ENOENT);
    EXPECT_FALSE(spec.IsValid());
}

TEST(PL_FileSpecTest, UserFoldersAreMadeInTheHomeFolder)
{
    ScratchHome home;
    PL_FileSpec documents;
    ASSERT_EQ(documents.IFileSpec(PL_FileSpec::kUserDocumentsFolder), 0);
    EXPECT_TRUE(documents.IsFolder());
    // The folder must lie below the scratch root; otherwise the test would be making folders in
    // the real home of whoever runs it.
    EXPECT_EQ(documents.GetFilePath().substr(0, home.Root().GetFilePath().size()), home.Root().GetFilePath());
    for (auto type : {PL_FileSpec::kUserFolder, PL_FileSpec::kUserPicturesFolder, PL_FileSpec::kUserMusicFolder,
                      PL_FileSpec::kUserMoviesFolder}) {
        PL_FileSpec folder;
        EXPECT_EQ(folder.IFileSpec(type), 0) << type;
        EXPECT_TRUE(folder.IsFolder()) << type;
    }
    PL_FileSpec bad("/x");
    // A folder type that is not known is refused and clears the old path, as other bad input does.
    EXPECT_EQ(bad.IFileSpec(static_cast<PL_FileSpec::SpecialFolderType>(7)), -1);
    EXPECT_FALSE(bad.IsValid());
}
