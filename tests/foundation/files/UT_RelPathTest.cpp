/*
 * Pins down how text becomes a relative path and how such a path is joined, shortened and given
 * other names. Text is cleaned on its way in, whether by construction, assignment, SetFilename or
 * SetExtension, so that parts such as ".." drop out. The tests judge by the text that comes out.
 */
#include "foundation/files/UT_RelPath.h"

#include <gtest/gtest.h>

namespace {

UT_String RelPathS(char const* text)
{
    return UT_String(text);
}

} // namespace

TEST(UT_RelPathTest, CleaningOfTakenText)
{
    // Backslashes and colons count as separators, empty, "." and ".." parts are dropped, and < > ?
    // " * each turn into an underscore. A ".." is dropped without cancelling the part before it:
    // a/../../b gives a/b, not b. Names that merely contain dots, such as .hidden and b...c, stay.
    struct Case
    {
        char const* text;
        char const* cleaned;
    } const cases[] = {
        {"a\\b:c", "a/b/c"},
        {"./x/", "x"},
        {".//x", "x"},
        {"a<b>", "a_b_"},
        {"x///", "x"},
        {"q?\"*", "q___"},
        {"", ""},
        {"Scene 1/Level.qdd", "Scene 1/Level.qdd"},
        {"a/.hidden/b...c", "a/.hidden/b...c"},
        // Nothing may point outside the base folder.
        {"/etc/passwd", "etc/passwd"},
        {"../../x", "x"},
        {"a/../../b", "a/b"},
        {"..\\..\\x", "x"},
        {"..:x", "x"},
        {"a//b", "a/b"},
        {"a/./b", "a/b"},
        {"..", ""},
        {"/", ""},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(UT_RelPath(RelPathS(c.text)).ToString(), RelPathS(c.cleaned)) << c.text;
        UT_RelPath assigned;
        assigned = RelPathS(c.text);
        EXPECT_EQ(assigned.ToString(), RelPathS(c.cleaned)) << c.text;
    }
}

TEST(UT_RelPathTest, AddAndPlus)
{
    UT_RelPath empty;
    empty.Add(UT_RelPath(RelPathS("x/y")));
    EXPECT_EQ(empty.ToString(), RelPathS("x/y"));

    UT_RelPath path(RelPathS("a"));
    path += UT_RelPath(RelPathS("b"));
    EXPECT_EQ(path.ToString(), RelPathS("a/b"));
    path.Add(UT_RelPath());
    EXPECT_EQ(path.ToString(), RelPathS("a/b")) << "no trailing separator";

    EXPECT_EQ((UT_RelPath(RelPathS("a")) + UT_RelPath(RelPathS("b"))).ToString(), RelPathS("a/b"));
    EXPECT_EQ((UT_RelPath() + UT_RelPath(RelPathS("x"))).ToString(), RelPathS("x")) << "never a leading separator";
}

TEST(UT_RelPathTest, UpAndFilename)
{
    UT_RelPath path(RelPathS("a/b/c.qdd"));
    EXPECT_EQ(path.GetFilename(), RelPathS("c.qdd"));
    path.Up();
    EXPECT_EQ(path.ToString(), RelPathS("a/b"));
    path.SetFilename(RelPathS("d<1>.qdd"));
    EXPECT_EQ(path.ToString(), RelPathS("a/d_1_.qdd"));
    // The name ".." cleans to nothing, so the old filename goes and no new one comes; the path
    // doesn't climb further.
    path.SetFilename(RelPathS(".."));
    EXPECT_EQ(path.ToString(), RelPathS("a"));

    UT_RelPath single(RelPathS("x"));
    single.Up();
    EXPECT_TRUE(single.IsEmpty());
    EXPECT_EQ(single.GetFilename(), RelPathS(""));
}

TEST(UT_RelPathTest, Extensions)
{
    // Only a dot in the last part starts an extension, so a.d/b gains .pal. An empty extension
    // keeps the dot, and a name like .pal is all extension, giving .qdd. The new extension is
    // cleaned too: x/../../y arrives as x/y.
    struct Case
    {
        char const* path;
        char const* extension;
        char const* expected;
    } const cases[] = {
        {"a/b", "pal", "a/b.pal"}, {"a.d/b", "pal", "a.d/b.pal"}, {"a/b.txt", "pal", "a/b.pal"},   {"", "pal", ".pal"},
        {"a/b.txt", "", "a/b."},   {"a/.pal", "qdd", "a/.qdd"},   {"a/b", "x/../../y", "a/b.x/y"},
    };
    for (auto const& c : cases) {
        UT_RelPath path(RelPathS(c.path));
        path.SetExtension(RelPathS(c.extension));
        EXPECT_EQ(path.ToString(), RelPathS(c.expected)) << c.path << " + " << c.extension;
    }
    EXPECT_EQ(UT_RelPath(RelPathS("a/b.txt")).GetExtension(), RelPathS("txt"));
    EXPECT_EQ(UT_RelPath(RelPathS("a.d/b")).GetExtension(), RelPathS(""));
    // A closing dot and no dot at all both read as an empty extension.
    EXPECT_EQ(UT_RelPath(RelPathS("a/b.")).GetExtension(), RelPathS(""));
}

TEST(UT_RelPathTest, ReplaceOrAddExtension)
{
    // Only an extension in this list is replaced; doc isn't in it, so .pal is added after it.
    std::vector<UT_String> const list{RelPathS("txt")};
    UT_RelPath replaced(RelPathS("a.txt"));
    replaced.ReplaceOrAddExtension(list, RelPathS("pal"));
    EXPECT_EQ(replaced.ToString(), RelPathS("a.pal"));
    UT_RelPath added(RelPathS("a.doc"));
    added.ReplaceOrAddExtension(list, RelPathS("pal"));
    EXPECT_EQ(added.ToString(), RelPathS("a.doc.pal"));
}
