#pragma once

#include <cstdint>
#include <vector>

class BM_Bitmap;

// How a picture is cut into textures of power-of-two sides no larger than a maximum side M. Each block of the
// picture goes into one texture together with a border of one pixel on every side that has a neighbour in the
// picture, so that the linear filter at the block's edges reads its neighbours' pixels and blocks meet without seams.
// Where the block touches the picture's edge, its last column and row are repeated instead.
//
// Every block with its borders fits its texture: blocks step by M - 2, and a block of the tile list that would not
// fit with its borders is split like a large picture. Blocks of the tile list are clipped to the picture; those
// outside it are dropped.
struct VS_BitmapTile
{
    uint32_t x = 0; // the block's top-left pixel in the picture
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t left = 0; // border columns and rows copied from the neighbours (0 or 1)
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;

    friend bool operator==(const VS_BitmapTile&, const VS_BitmapTile&) = default;
};

class VS_BitmapTiling
{
public:
    // A picture of width x height cut for textures of side at most maxSide (3 at the least).
    VS_BitmapTiling(uint32_t width, uint32_t height, uint32_t maxSide);

    // The smallest power of two not below n (0 for 0), lowered to the maximum side.
    uint32_t TextureSide(uint32_t n) const;

    // The whole picture: one texture when it fits, else blocks of M - 2, columns outer, rows inner.
    std::vector<VS_BitmapTile> Area() const;
    // The tiles of the picture's tile-list annotation, or Area() when it has none.
    std::vector<VS_BitmapTile> TileList(const BM_Bitmap& bitmap) const;

    // One block of the picture (within it), as one tile or split where its borders do not fit.
    void Block(uint32_t x, uint32_t y, uint32_t width, uint32_t height, std::vector<VS_BitmapTile>& tiles) const;

private:
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_maxSide;
};
