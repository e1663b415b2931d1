/*
 * Exercises the helpers that keep font numbers in drawings valid when the font list differs. A
 * text layer holds its font as an index into FontManager's list, so a stored table of number and
 * family is turned by Conversion into a map from old to current index, which Renumber then applies
 * to the scenes' texts. The fixture builds a scene whose texts use fonts 0 and 3. The font list is
 * shared by the tests, and a family appended by one stays for later lookups.
 */
#include "document/scene/AS_ProjectFonts.h"

#include "DrawingLevelTestSupport.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FontManager.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

unsigned ProjectFontIndex(const char* family)
{
    unsigned index = 0;
    FontManager::getDicoIndex(UT_String(family), index);
    return index;
}

std::size_t ProjectFontCount()
{
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    // Counts 0 when no list is handed out.
    return fonts ? fonts->size() : 0;
}

// A scene with one vector level whose drawing "A" holds a text in font 0 and a text in font 3.
class AS_ProjectFontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.Initialize(1, UT_String("S"), nullptr);
        auto* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), 2001);
        ASSERT_TRUE(m_scene.AddLevel(level));
        DrawingLevelTestSupport::Expose(*level, {"A"});
        m_cell = level->GetDrawing(0u);
        auto* content = new GR_VectorDrawingObj;
        for (unsigned font : {0u, 3u}) {
            auto* text = new GR_TextLayer;
            text->setFont(font);
            text->insertCString("text");
            content->InsertTextNodeAt(DrawingTestSupport::TopPosition(content->GetTextRootnode()),
                                      *new GR_TextNode(text));
            m_texts.push_back(text);
        }
        m_cell->SetDrawingObj(content);
    }

    std::set<unsigned> Used() { return AS_ProjectFonts::UsedFonts({&m_scene}); }

    CDopeSheetObj m_scene;
    AS_DopeSheetDrawingObj* m_cell = nullptr;
    std::vector<GR_TextLayer*> m_texts;
};

} // namespace

TEST(AS_ProjectFonts, AFamilyFoundKeepsItsIndexAndAMissingOneIsAppended)
{
    const std::size_t before = ProjectFontCount();
    const std::map<unsigned, unsigned> conversion =
        AS_ProjectFonts::Conversion({{0, UT_String("DejaVu Sans")}, {7, UT_String("Quendala Test Family Nobody Has")}});
    EXPECT_EQ(conversion.at(0), ProjectFontIndex("DejaVu Sans"));
    // Indexes start at 0, so an appended family gets the old size of the list: with 40 fonts it
    // becomes number 40. The stored number 7 serves just as the key.
    EXPECT_EQ(conversion.at(7), before);
    ASSERT_EQ(ProjectFontCount(), before + 1);
    // Asked again, the family is in the list now and keeps the index it was given.
    EXPECT_EQ(AS_ProjectFonts::Conversion({{7, UT_String("Quendala Test Family Nobody Has")}}).at(7), before);
    EXPECT_EQ(ProjectFontCount(), before + 1);
}

TEST_F(AS_ProjectFontsTest, TextIsRenumberedAndItsDrawingMarkedModified)
{
    EXPECT_EQ(Used(), (std::set<unsigned>{0, 3}));
    // Cleared first, so that the flag checked below can come only from Renumber.
    m_cell->SetDrawingModified(false);
    AS_ProjectFonts::Renumber({&m_scene}, {{0, 5}, {3, 1}});
    EXPECT_EQ(Used(), (std::set<unsigned>{1, 5}));
    EXPECT_TRUE(m_cell->IsDrawingModified());
}

TEST_F(AS_ProjectFontsTest, TheTableNamesEachUsedFontAndSkipsNumbersBeyondTheList)
{
    // The last valid index is the count minus 1, so this number has no entry to take a name from.
    const auto beyond = static_cast<unsigned>(ProjectFontCount() + 10);
    DB_MemFile file;
    {
        // The inner scope ends the writer before the file is rewound for reading.
        CPersistentStore writer(file, true);
        AS_ProjectFonts::StoreTable(writer, {0, 3, beyond});
    }
    file.Reset();
    CPersistentStore reader(file, true);
    std::uint32_t count = 0;
    reader >> count;
    // Three numbers went in and two come out, so the count covers the entries written, not those
    // asked for.
    ASSERT_EQ(count, 2u);
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    for (unsigned expected : {0u, 3u}) {
        std::uint32_t number = 0;
        UT_String name;
        reader >> number >> name;
        EXPECT_EQ(number, expected);
        EXPECT_EQ(name, (*fonts)[expected].first);
    }
    // Nothing may follow the two entries, not even a placeholder for the skipped number.
    EXPECT_EQ(file.GetBytesLeft(), 0u);
}

TEST(AS_ProjectFonts, AnIdentityConversionIsRecognised)
{
    // An empty map changes nothing and so counts as identity; below, the single pair 4 to 5 is
    // enough to deny it.
    EXPECT_TRUE(AS_ProjectFonts::IsIdentity({}));
    EXPECT_TRUE(AS_ProjectFonts::IsIdentity({{0, 0}, {4, 4}}));
    EXPECT_FALSE(AS_ProjectFonts::IsIdentity({{0, 0}, {4, 5}}));
}
