#include "render/opengl/VS_BitmapTiling.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "render/opengl/TileListSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

using TileListSupport::Square;

BM_PixelMap<BM_PixelGray8> GreyWithTiles(uint32_t width, uint32_t height, uint8_t exponent,
                                         const std::vector<Square>& squares)
{
    BM_PixelMap<BM_PixelGray8> map(width, height);
    TileListSupport::AppendTileList(map, exponent, squares);
    return map;
}

VS_BitmapTile Tile(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t left, uint32_t top, uint32_t right,
                   uint32_t bottom, uint32_t tw, uint32_t th)
{
    return VS_BitmapTile{x, y, w, h, left, top, right, bottom, tw, th};
}

// Every tile with its borders fits a power-of-two texture no larger than the maximum side, its borders are exactly
// where it has neighbours in the picture, and it lies inside the picture.
void ExpectTilesFit(const std::vector<VS_BitmapTile>& tiles, uint32_t width, uint32_t height, uint32_t maxSide)
{
    for (const VS_BitmapTile& t : tiles) {
        EXPECT_TRUE(std::has_single_bit(t.textureWidth) && t.textureWidth <= maxSide);
        EXPECT_TRUE(std::has_single_bit(t.textureHeight) && t.textureHeight <= maxSide);
        EXPECT_LE(t.left + t.width + t.right, t.textureWidth) << t.x << "," << t.y;
        EXPECT_LE(t.top + t.height + t.bottom, t.textureHeight) << t.x << "," << t.y;
        EXPECT_GT(t.width, 0u);
        EXPECT_GT(t.height, 0u);
        EXPECT_LE(t.x + t.width, width);
        EXPECT_LE(t.y + t.height, height);
        EXPECT_EQ(t.left, t.x > 0 ? 1u : 0u);
        EXPECT_EQ(t.right, t.x + t.width < width ? 1u : 0u);
    }
}

TEST(VS_BitmapTiling, TextureSidesArePowersOfTwoLoweredToTheMaximum)
{
    const VS_BitmapTiling tiling(1, 1, 256);
    const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {200, 256}, {256, 256}, {257, 256}, {5000, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(tiling.TextureSide(c[0]), c[1]) << c[0];
}

TEST(VS_BitmapTiling, CutsTheWholePictureAsOneTextureOrInBlocksOfTheMaximumLessTwo)
{
    struct Case
    {
        uint32_t width, height;
        std::vector<VS_BitmapTile> tiles;
    };
    const Case cases[] = {
        {1, 1, {Tile(0, 0, 1, 1, 0, 0, 0, 0, 1, 1)}},
        {256, 256, {Tile(0, 0, 256, 256, 0, 0, 0, 0, 256, 256)}},
        {100, 30, {Tile(0, 0, 100, 30, 0, 0, 0, 0, 128, 32)}},
        {300, 200, {Tile(0, 0, 254, 200, 0, 0, 1, 0, 256, 256), Tile(254, 0, 46, 200, 1, 0, 0, 0, 64, 256)}},
        {0, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VS_BitmapTiling(c.width, c.height, 256).Area(), c.tiles) << c.width << "x" << c.height;
}

TEST(VS_BitmapTiling, BlocksCoverEveryPixelOnceAndFitTheirTexturesForAnySizeAndMaximum)
{
    for (uint32_t maxSide : {4u, 8u, 16u, 256u}) {
        for (uint32_t width : {1u, 2u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u}) {
            for (uint32_t height : {1u, 3u, 8u, 14u, 30u}) {
                const std::vector<VS_BitmapTile> tiles = VS_BitmapTiling(width, height, maxSide).Area();
                ExpectTilesFit(tiles, width, height, maxSide);
                std::vector<int> covered(size_t(width) * height, 0);
                for (const VS_BitmapTile& t : tiles) {
                    for (uint32_t y = t.y; y < t.y + t.height; ++y) {
                        for (uint32_t x = t.x; x < t.x + t.width; ++x)
                            ++covered[size_t(y) * width + x];
                    }
                }
                EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), std::ptrdiff_t(covered.size()))
                    << width << "x" << height << " in " << maxSide;
            }
        }
    }
}

TEST(VS_BitmapTiling, APictureWithoutATileListIsCutWhole)
{
    const BM_PixelMap<BM_PixelGray8> map(300, 200);
    const VS_BitmapTiling tiling(300, 200, 256);
    EXPECT_EQ(tiling.TileList(map), tiling.Area());
}

TEST(VS_BitmapTiling, ListedTilesAreDrawnWithBordersFromTheirNeighbours)
{
    // Exponent 4: squares of 14 pixels at level 4, 28 at level 5.
    const auto map = GreyWithTiles(40, 40, 4, {{4, 1, 0}, {5, 0, 1}});
    const std::vector<VS_BitmapTile> tiles = VS_BitmapTiling(40, 40, 256).TileList(map);
    EXPECT_EQ(tiles, (std::vector<VS_BitmapTile>{Tile(14, 0, 14, 14, 1, 0, 1, 1, 16, 16),
                                                 Tile(0, 14, 28, 26, 0, 1, 1, 0, 32, 32)}));
}

// Fault: a listed square as large as the texture, with its borders, overflowed the texture, so the copy lost its
// far pixels and the texture coordinates ran past the texture into its opposite edge.
TEST(VS_BitmapTiling, AListedSquareWhoseBordersDoNotFitTheTextureIsSplit)
{
    // Exponent 2: squares of 2 pixels at level 2; level 9 makes 256.
    const auto map = GreyWithTiles(300, 300, 2, {{9, 0, 0}});
    const std::vector<VS_BitmapTile> tiles = VS_BitmapTiling(300, 300, 256).TileList(map);
    ExpectTilesFit(tiles, 300, 300, 256);
    EXPECT_EQ(tiles, (std::vector<VS_BitmapTile>{
                         Tile(0, 0, 254, 254, 0, 0, 1, 1, 256, 256), Tile(0, 254, 254, 2, 0, 1, 1, 1, 256, 4),
                         Tile(254, 0, 2, 254, 1, 0, 1, 1, 4, 256), Tile(254, 254, 2, 2, 1, 1, 1, 1, 4, 4)}));
}

// Fault: a square of a damaged or foreign list that starts outside the picture made a block of negative size.
TEST(VS_BitmapTiling, ListedSquaresAreClippedToThePictureAndThoseOutsideItDropped)
{
    // Exponent 3: squares of 6 pixels. (1, 1) straddles the right and bottom edges, (3, 0) and (0, 40) lie outside.
    const auto map = GreyWithTiles(10, 9, 3, {{3, 1, 1}, {3, 3, 0}, {3, 0, 40}, {40, 0, 0}});
    const std::vector<VS_BitmapTile> tiles = VS_BitmapTiling(10, 9, 256).TileList(map);
    EXPECT_EQ(tiles, (std::vector<VS_BitmapTile>{Tile(6, 6, 4, 3, 1, 1, 0, 0, 8, 8)}));
}

} // namespace
