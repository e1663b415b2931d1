/*
 * Walks outline records with FM_const_StrokeIterator and checks the tables through which fonts,
 * glyphs and sized glyphs are looked up. A record is its kind followed by its coordinates, stored
 * in one run of int32_t. A walk loads the record at the current position with fillBuf, reads kind
 * and points, then steps on with ++. The objects are built by hand, with numbers chosen so that a
 * mix-up shows.
 */
#include "graphics/font/FM_Font.h"
#include "graphics/font/FM_VectorGlyph.h"
#include "graphics/font/FM_VectorGlyphSized.h"
#include "graphics/font/FM_const_StrokeIterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The iterator is taken by value, so the caller's copy does not move.
std::vector<int32_t> Kinds(FM_const_StrokeIterator it, const FM_const_StrokeIterator& end)
{
    std::vector<int32_t> kinds;
    for (; !(it == end); ++it) {
        it.fillBuf(it.getPosition());
        kinds.push_back(it.getKind());
    }
    return kinds;
}

} // namespace

TEST(GlyphRecords, AGlyphWithoutRecordsEndsAtOnce)
{
    FM_VectorGlyph glyph(nullptr, ' ');
    FM_VectorGlyphSized sized(72.0f, &glyph, nullptr, ' ', 1000);
    EXPECT_EQ(sized.begin().getPosition(), nullptr);
    EXPECT_TRUE(sized.begin() == sized.end());
    // -1 lies outside the kinds 0 to 3 of real records, so it marks an iterator with nothing
    // loaded.
    EXPECT_EQ(sized.end().getKind(), -1);
}

TEST(GlyphRecords, ARecordOfEachKindIsWalkedWithItsPoints)
{
    FM_VectorGlyph glyph(nullptr, 'o');
    FM_VectorGlyphSized sized(72.0f, &glyph, nullptr, 'o', 1000);
    sized.addMoveRec(0, 0);
    sized.addConicRec(10, 20, 30, 40);
    sized.addConicRec(50, 60, 70, 80);
    sized.addCubicRec(1, 2, 3, 4, 5, 6);
    sized.addLineRec(0, 0);
    EXPECT_EQ(Kinds(sized.begin(), sized.end()), (std::vector<int32_t>{0, 2, 2, 3, 1}));
    // The records take 3 + 5 + 5 + 7 + 3 = 23 integers, and the end is the position just behind
    // the last one.
    EXPECT_EQ(sized.end().getPosition(), sized.getRecords().data() + sized.getRecords().size());

    // Three steps pass the move and both conics, 3 + 5 + 5 = 13 integers, and stop at the cubic.
    // Stepping needs no fillBuf in between, reading does.
    FM_const_StrokeIterator it = sized.begin();
    ++it;
    ++it;
    ++it;
    it.fillBuf(it.getPosition());
    EXPECT_EQ(it.getKind(), 3);
    EXPECT_EQ((std::vector<int32_t>{it.getX(0), it.getY(0), it.getX(1), it.getY(1), it.getX(2), it.getY(2)}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    ++it;
    it.fillBuf(it.getPosition());
    // A line loads one point; the others keep what the cubic left.
    EXPECT_EQ((std::vector<int32_t>{it.getX(0), it.getY(0), it.getX(1), it.getY(2)}),
              (std::vector<int32_t>{0, 0, 3, 6}));
}

TEST(GlyphRecords, AnUnknownKindIsSteppedOverWithoutStopping)
{
    // The move starts at index 0, the unknown kind 9 at 3 and the line at 4. Integers following
    // the 9 are taken as kinds, which works here because the next one is a real record.
    const std::vector<int32_t> records{0, 1, 2, 9, 1, 5, 6};
    const FM_const_StrokeIterator end = FM_const_StrokeIterator::Behind(records.data() + records.size());
    // Capturing has to begin before the walk, since the message is written while stepping.
    testing::internal::CaptureStderr();
    const std::vector<int32_t> kinds = Kinds(FM_const_StrokeIterator(records.data()), end);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("BAD StrokeType"), std::string::npos);
    // The unknown record is left one integer at a time, so the walk goes on to the line and the end.
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 9, 1}));
}

TEST(GlyphRecords, TablesKeepTheirFirstEntry)
{
    FM_Font font(FontManager::fsBold, FontManager::GenMetrix{});
    EXPECT_EQ(font.getStyle(), FontManager::fsBold);
    EXPECT_EQ(font.getMetrics().m_unitsPerEm, 2048);
    EXPECT_EQ(font.getSizeMetrics(72.0f), nullptr);
    EXPECT_TRUE(font.addMetrics(72.0f, 1, 2, 3, -4));
    // A second entry for the same size is refused, so the ascender stays 3 and does not become 7.
    // The lookup wants the exact size: 72.5 finds nothing.
    EXPECT_FALSE(font.addMetrics(72.0f, 5, 6, 7, -8));
    ASSERT_NE(font.getSizeMetrics(72.0f), nullptr);
    EXPECT_EQ(font.getSizeMetrics(72.0f)->m_ascender, 3);
    EXPECT_EQ(font.getSizeMetrics(72.5f), nullptr);

    // The cast picks the const operator[], which answers null for a missing glyph; the other one,
    // used below, gives a slot to assign to.
    EXPECT_EQ(static_cast<const FM_Font&>(font)['a'], nullptr);
    FM_VectorGlyph glyph(&font, 'a');
    font['a'] = &glyph;
    EXPECT_EQ(static_cast<const FM_Font&>(font)['a'], &glyph);

    // Both have size 72, so the second cannot be added beside the first. Removing the second still
    // takes the first out, after which removing the first finds nothing.
    FM_VectorGlyphSized first(72.0f, &glyph, &font, 'a', 10);
    FM_VectorGlyphSized second(72.0f, &glyph, &font, 'a', 20);
    EXPECT_FALSE(glyph.addSizedGlyph(nullptr));
    EXPECT_TRUE(glyph.addSizedGlyph(&first));
    EXPECT_FALSE(glyph.addSizedGlyph(&second));
    EXPECT_EQ(glyph[72.0f], &first);
    EXPECT_TRUE(glyph.removeSizedGlyph(&second)) << "removal goes by size";
    EXPECT_FALSE(glyph.removeSizedGlyph(&first));
    EXPECT_FALSE(glyph.removeSizedGlyph(nullptr));
    EXPECT_EQ(glyph[72.0f], nullptr);
}
