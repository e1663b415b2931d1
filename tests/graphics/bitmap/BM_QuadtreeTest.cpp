/*
 * Follows tiles from marked pixels to squares: SetState marks the tile around a pixel, GetTileInfo
 * writes the full squares as a byte list, and iterating a TileInfo turns its records into
 * positions and sides. ListOf, InfoOf and TilesOf each wrap one of these steps, so a test can stop
 * at the bytes or go on to the squares. The Quadtree tests start from a tree, while the list tests
 * start from handwritten bytes, broken ones included.
 */
#include "graphics/bitmap/BM_Quadtree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using QuadtreeBytes = std::vector<unsigned char>;

QuadtreeBytes ListOf(const BM_Quadtree& tree)
{
    BM_Quadtree::TileInfo info;
    tree.GetTileInfo(info);
    return info.GetBytes();
}

std::vector<BM_Quadtree::Tile> TilesOf(const BM_Quadtree::TileInfo& info)
{
    std::vector<BM_Quadtree::Tile> tiles;
    for (auto it = info.TileBegin(); it != info.TileEnd(); ++it)
        tiles.push_back(*it);
    return tiles;
}

BM_Quadtree::TileInfo InfoOf(const QuadtreeBytes& bytes)
{
    BM_Quadtree::TileInfo info;
    info.InitWithBuffer(bytes.data(), static_cast<int>(bytes.size()));
    return info;
}

TEST(Quadtree, SizesFollowTheExponents)
{
    // A tile of exponent 6 is 2^6 - 2 = 62 pixels wide, and 2^(8 - 6) = 4 tiles a side make 248.
    const BM_Quadtree tree(8, 6);
    EXPECT_EQ(tree.GetTileSize(), 62u);
    EXPECT_EQ(tree.GetSize(), 248u);
}

TEST(Quadtree, OneFullTileGivesOneRecord)
{
    BM_Quadtree tree(8, 6);
    tree.SetState(0, 0, 1);
    // The list is the tile exponent, then records of five bytes: level, column and row, the last
    // two as 16-bit numbers with the low byte first. Level 255 ends it.
    EXPECT_EQ(ListOf(tree), (QuadtreeBytes{6, 6, 0, 0, 0, 0, 255, 0, 0, 0, 0}));
}

TEST(Quadtree, FourFullQuadrantsMergeIntoTheirParent)
{
    BM_Quadtree tree(8, 6);
    for (auto [x, y] : {std::pair{0, 0}, {62, 0}, {0, 62}, {62, 62}})
        tree.SetState(x, y, 1);
    const BM_Quadtree::TileInfo info = InfoOf(ListOf(tree));
    // Four tiles of level 6 become one record of level 7, whose side is 62 x 2 = 124.
    EXPECT_EQ(info.GetBytes(), (QuadtreeBytes{6, 7, 0, 0, 0, 0, 255, 0, 0, 0, 0}));
    const auto tiles = TilesOf(info);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].m_side, 124u);
}

TEST(Quadtree, MarkingFullThenEmptyLeavesTheTreeEmpty)
{
    BM_Quadtree tree(8, 6);
    tree.SetState(62, 0, 1);
    tree.SetState(62, 0, 0);
    EXPECT_EQ(ListOf(tree), (QuadtreeBytes{6, 255, 0, 0, 0, 0}));
}

TEST(Quadtree, AFullyMarkedTreeIsOneSquare)
{
    BM_Quadtree tree(8, 6);
    for (int y = 0; y < 248; y += 62)
        for (int x = 0; x < 248; x += 62)
            tree.SetState(x, y, 1);
    const auto tiles = TilesOf(InfoOf(ListOf(tree)));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].m_position, UT_Point(0, 0));
    EXPECT_EQ(tiles[0].m_side, 248u);
    // Merging goes on up to the root: level 8 has side 62 x 4 = 248.
    EXPECT_EQ(ListOf(tree)[1], 8);
}

TEST(Quadtree, RecordsComeInQuadrantOrder)
{
    BM_Quadtree tree(8, 6);
    // The tiles are marked in the reverse of the expected order, so the result shows the order of
    // the walk: top right, bottom left, bottom right.
    tree.SetState(200, 200, 1); // tile (3, 3)
    tree.SetState(0, 130, 1);   // tile (0, 2)
    tree.SetState(130, 0, 1);   // tile (2, 0)
    const auto tiles = TilesOf(InfoOf(ListOf(tree)));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].m_position, UT_Point(124, 0));
    EXPECT_EQ(tiles[1].m_position, UT_Point(0, 124));
    EXPECT_EQ(tiles[2].m_position, UT_Point(186, 186));
}

TEST(Quadtree, PixelsOutsideTheSquareAreIgnored)
{
    BM_Quadtree tree(8, 6);
    // In C++ -1 / 62 is 0, so a negative coordinate divided unchecked would land in tile 0.
    tree.SetState(-1, 5, 1);
    // 248 is the first pixel past the square, whose last is 247.
    tree.SetState(248, 0, 1);
    tree.SetState(0, 248, 1);
    EXPECT_EQ(ListOf(tree), (QuadtreeBytes{6, 255, 0, 0, 0, 0}));
}

TEST(Quadtree, StatesOtherThanOneMarkFullWithoutMerging)
{
    BM_Quadtree tree(8, 6);
    for (auto [x, y] : {std::pair{0, 0}, {62, 0}, {0, 62}, {62, 62}})
        tree.SetState(x, y, 2);
    EXPECT_EQ(TilesOf(InfoOf(ListOf(tree))).size(), 4u);
}

TEST(Quadtree, WideTreesWriteSixteenBitColumns)
{
    BM_Quadtree tree(11, 6);
    // 2^(11 - 6) = 32 tiles a side, and 1922 / 62 = 31 is the last column.
    tree.SetState(1922, 0, 1);
    const QuadtreeBytes bytes = ListOf(tree);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 31);
    const auto tiles = TilesOf(InfoOf(bytes));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].m_position, UT_Point(1922, 0));
}

TEST(Quadtree, TreeTooLargeForPixelCoordinatesIsRefused)
{
    // This would be 2^54 tiles a side.
    EXPECT_THROW(BM_Quadtree(60, 6), std::invalid_argument);
}

// m_tiles counts what the iteration yields, which includes a terminator in first place and a
// record cut short.
struct ListCase
{
    const char* m_name;
    QuadtreeBytes m_bytes;
    size_t m_tiles;
};

class TileListWalk : public testing::TestWithParam<ListCase>
{
};

TEST_P(TileListWalk, StopsAtTheTerminatorOrTheEnd)
{
    EXPECT_EQ(TilesOf(InfoOf(GetParam().m_bytes)).size(), GetParam().m_tiles);
}

// A terminator ends the walk only after a first record; as the first record it is yielded itself,
// hence 1 for TerminatorFirst. The names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lists, TileListWalk,
                         testing::Values(ListCase{"Empty", {}, 0}, ListCase{"ExponentOnly", {6}, 0},
                                         ListCase{"TerminatorFirst", {6, 255, 0, 0, 0, 0}, 1},
                                         ListCase{"NoTerminator", {6, 6, 0, 0, 0, 0, 6, 1, 0, 0, 0}, 2},
                                         ListCase{"RecordCutShort", {6, 6, 0, 0, 0, 0, 6, 1, 0}, 2},
                                         ListCase{
                                             "StopsBeforeLaterRecords", {6, 6, 0, 0, 0, 0, 255, 6, 1, 0, 0, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.m_name); });

TEST(TileList, ATerminatorOrCutRecordReadsAsSideZeroAtTheOrigin)
{
    const auto tiles = TilesOf(InfoOf({6, 255, 0, 0, 0, 0}));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].m_side, 0u);
    EXPECT_EQ(tiles[0].m_position, UT_Point(0, 0));
    // The cut record must not be read past the end of the bytes; it comes out with side 0 instead.
    EXPECT_EQ(TilesOf(InfoOf({6, 6, 0, 0, 0, 0, 6, 1, 0})).back().m_side, 0u);
}

TEST(TileList, RecordPositionAndSideComeFromTheTileSize)
{
    // Column 2 and row 1 count tiles, so the position is 2 x 62 = 124 and 1 x 62 = 62.
    const auto tiles = TilesOf(InfoOf({6, 6, 2, 0, 1, 0, 255, 0, 0, 0, 0}));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].m_position, UT_Point(124, 62));
    EXPECT_EQ(tiles[0].m_side, 62u);
    EXPECT_EQ(InfoOf({6}).GetMinSize(), 62u);
}

// Lists come from files: nonsense exponents and levels must not overflow.
TEST(TileList, ImpossibleExponentsAndLevelsGiveNoSquare)
{
    EXPECT_EQ(InfoOf({200}).GetMinSize(), 0u);
    EXPECT_EQ(TilesOf(InfoOf({6, 200, 0, 0, 0, 0})).at(0).m_side, 0u);
    // Level 3 lies below the tile exponent 6, so the side would need a shift by a negative count.
    EXPECT_EQ(TilesOf(InfoOf({6, 3, 0, 0, 0, 0})).at(0).m_side, 0u);
}

TEST(TileList, NullOrEmptyBufferEmptiesTheList)
{
    // The list starts out filled, so that the emptying shows; the size of 5 must not cause a read
    // through the null pointer.
    BM_Quadtree::TileInfo info = InfoOf({6, 6, 0, 0, 0, 0});
    info.InitWithBuffer(nullptr, 5);
    EXPECT_TRUE(info.GetBytes().empty());
    EXPECT_TRUE(info.TileBegin() == info.TileEnd());
}

} // namespace
