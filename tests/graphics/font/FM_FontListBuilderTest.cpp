/*
 * Feeds family and style names to FM_FontListBuilder and compares the families, style sets and
 * dictionary it derives with tables written out by hand. Build numbers the faces by position, and
 * Families turns the result into a std::map, so that a whole case is one comparison. A style set
 * is a bit mask: 1 bold, 2 italic, 4 regular, 8 bold italic, so 15 is a family with these four
 * faces.
 */
#include "graphics/font/FM_FontListBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Face
{
    const char* family;
    const char* style;
};

struct NamingCase
{
    const char* what;
    std::vector<Face> faces;
    // Display name to style set.
    std::map<std::string, unsigned> families;
};

// The std::map sorts by itself, so the order GetFamilies yields is lost here and has a test of its
// own below.
std::map<std::string, unsigned> Families(const FM_FontListBuilder& builder)
{
    std::map<std::string, unsigned> families;
    for (const auto& [name, styles] : builder.GetFamilies())
        families[name.utf8()] = styles;
    return families;
}

FM_FontListBuilder Build(const std::vector<Face>& faces)
{
    FM_FontListBuilder builder;
    unsigned id = 0;
    // The id advances even when AddFace refuses a face, so an id stays the position in the list.
    for (const Face& face : faces)
        builder.AddFace(UT_String(face.family), UT_String(face.style), id++);
    return builder;
}

} // namespace

TEST(FontListBuilder, StyleWordsMakeFacesAndFamilies)
{
    // In "Condensed Bold" the word bold picks the style bit 1 and condensed goes into the name,
    // giving "Z condensed" with 1. "Light Condensed" has no style word, so it counts as regular,
    // and its words are appended sorted, not as typed.
    const std::vector<NamingCase> cases{
        {"regular words alone, any case",
         {{"A", "Regular"}, {"B", "NORMAL"}, {"C", "plain"}},
         {{"A", 4}, {"B", 4}, {"C", 4}}},
        {"book and roman name the regular face",
         {{"DejaVu Sans", "Book"}, {"DejaVu Sans", "Bold"}, {"T", "Roman"}},
         {{"DejaVu Sans", 5}, {"T", 4}}},
        {"an empty style is regular", {{"A", ""}}, {{"A", 4}}},
        {"bold, italic, both in either order",
         {{"A", "Bold"}, {"A", "Italic"}, {"A", "Bold Italic"}, {"B", "italic bold"}},
         {{"A", 1 | 2 | 8}, {"B", 8}}},
        {"bold beside regular", {{"A", "Regular Bold"}}, {{"A", 1}}},
        {"oblique is the italic face of its family",
         {{"FreeSans", "Regular"}, {"FreeSans", "Oblique"}, {"FreeSans", "Bold Oblique"}},
         {{"FreeSans", 4 | 2 | 8}}},
        {"the faces of DejaVu Sans",
         {{"DejaVu Sans", "Book"},
          {"DejaVu Sans", "Bold"},
          {"DejaVu Sans", "Oblique"},
          {"DejaVu Sans", "Bold Oblique"}},
         {{"DejaVu Sans", 15}}},
        {"another word makes a family of its own",
         {{"DejaVu Sans", "Condensed Oblique"}, {"DejaVu Sans", "ExtraLight"}},
         {{"DejaVu Sans condensed", 2}, {"DejaVu Sans extralight", 4}}},
        {"words are appended in order, lower case",
         {{"Z", "Light Condensed"}, {"Z", "Condensed Bold"}},
         {{"Z condensed light", 4}, {"Z condensed", 1}}},
        {"white space of every kind splits and trims", {{"A", " \tBold\n Italic\r"}}, {{"A", 8}}},
        {"duplicate words count once", {{"A", "Bold Bold"}}, {{"A", 1}}},
        {"hidden and nameless faces are left out", {{".Hidden", "Regular"}, {"", "Bold"}}, {}},
    };
    for (const NamingCase& c : cases)
        EXPECT_EQ(Families(Build(c.faces)), c.families) << c.what;
}

TEST(FontListBuilder, FamiliesAreOrderedByCodeUnits)
{
    // Upper case comes first because 'B' is 0x42 while 'a' is 0x61.
    const FM_FontListBuilder builder = Build({{"b", "Regular"}, {"B", "Regular"}, {"a", "Regular"}});
    std::vector<std::string> names;
    for (const auto& [name, styles] : builder.GetFamilies())
        names.push_back(name.utf8());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b"}));
}

TEST(FontListBuilder, TheDictionaryKeysTheLowerCaseFamilyAndStyle)
{
    // The ids are 0, 1 and 2. Faces 0 and 2 share the key "freesans" with style 4, so 2 is
    // expected there, and face 1 is stored under style 8.
    const FM_FontListBuilder builder =
        Build({{"FreeSans", "Regular"}, {"FreeSans", "Bold Oblique"}, {"FreeSans", "Regular"}});
    const FM_FontListBuilder::Dictionary expected{
        {{UT_String("freesans"), 4u}, 2u},
        {{UT_String("freesans"), 8u}, 1u},
    };
    // The later of two faces with the same key and style serves it.
    EXPECT_EQ(builder.GetDictionary(), expected);
}

TEST(FontListBuilder, AFaceLeftOutIsReported)
{
    FM_FontListBuilder builder;
    EXPECT_FALSE(builder.AddFace(UT_String(".LastResort"), UT_String("Regular"), 0));
    EXPECT_FALSE(builder.AddFace(UT_String(), UT_String("Regular"), 1));
    // Refused faces must leave no trace, so the builder is still empty after two of them.
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_TRUE(builder.AddFace(UT_String("A"), UT_String("Regular"), 2));
    EXPECT_FALSE(builder.IsEmpty());
}

TEST(FontListBuilder, StyleNamesSplitIntoSortedUniqueWords)
{
    // The double blank and the trailing one must not produce an empty word, and the second "semi"
    // falls together with the first.
    const std::set<UT_String> words = FM_FontListBuilder::ParseStyle(UT_String("semi  bold\tsemi "));
    EXPECT_EQ(words, (std::set<UT_String>{UT_String("bold"), UT_String("semi")}));
    EXPECT_TRUE(FM_FontListBuilder::ParseStyle(UT_String(" \t ")).empty());
}
