#include "foundation/files/UT_RelPath.h"

#include <gtest/gtest.h>

namespace {

UT_String S(char const* text)
{
    return UT_String(text);
}

} // namespace

TEST(UT_RelPathTest, CleaningOfTakenText)
{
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
        EXPECT_EQ(UT_RelPath(S(c.text)).ToString(), S(c.cleaned)) << c.text;
        UT_RelPath assigned;
        assigned = S(c.text);
        EXPECT_EQ(assigned.ToString(), S(c.cleaned)) << c.text;
    }
}

TEST(UT_RelPathTest, AddAndPlus)
{
    UT_RelPath empty;
    empty.Add(UT_RelPath(S("x/y")));
    EXPECT_EQ(empty.ToString(), S("x/y"));

    UT_RelPath path(S("a"));
    path += UT_RelPath(S("b"));
    EXPECT_EQ(path.ToString(), S("a/b"));
    path.Add(UT_RelPath());
    EXPECT_EQ(path.ToString(), S("a/b")) << "no trailing separator";

    EXPECT_EQ((UT_RelPath(S("a")) + UT_RelPath(S("b"))).ToString(), S("a/b"));
    EXPECT_EQ((UT_RelPath() + UT_RelPath(S("x"))).ToString(), S("x")) << "never a leading separator";
}

TEST(UT_RelPathTest, UpAndFilename)
{
    UT_RelPath path(S("a/b/c.qdd"));
    EXPECT_EQ(path.GetFilename(), S("c.qdd"));
    path.Up();
    EXPECT_EQ(path.ToString(), S("a/b"));
    path.SetFilename(S("d<1>.qdd"));
    EXPECT_EQ(path.ToString(), S("a/d_1_.qdd"));
    path.SetFilename(S(".."));
    EXPECT_EQ(path.ToString(), S("a"));

    UT_RelPath single(S("x"));
    single.Up();
    EXPECT_TRUE(single.IsEmpty());
    EXPECT_EQ(single.GetFilename(), S(""));
}

TEST(UT_RelPathTest, Extensions)
{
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
        UT_RelPath path(S(c.path));
        path.SetExtension(S(c.extension));
        EXPECT_EQ(path.ToString(), S(c.expected)) << c.path << " + " << c.extension;
    }
    EXPECT_EQ(UT_RelPath(S("a/b.txt")).GetExtension(), S("txt"));
    EXPECT_EQ(UT_RelPath(S("a.d/b")).GetExtension(), S(""));
    EXPECT_EQ(UT_RelPath(S("a/b.")).GetExtension(), S(""));
}

TEST(UT_RelPathTest, ReplaceOrAddExtension)
{
    std::vector<UT_String> const list{S("txt")};
    UT_RelPath replaced(S("a.txt"));
    replaced.ReplaceOrAddExtension(list, S("pal"));
    EXPECT_EQ(replaced.ToString(), S("a.pal"));
    UT_RelPath added(S("a.doc"));
    added.ReplaceOrAddExtension(list, S("pal"));
    EXPECT_EQ(added.ToString(), S("a.doc.pal"));
}
