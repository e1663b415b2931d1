/*
 * Turns a picture's size, or the squares of its tile list, into tiles with borders and texture
 * sides. TileList falls back to Area when there is no list, and both hand blocks to Block, which
 * adds the borders or splits the block and calls itself. It is arithmetic on three numbers fixed
 * at construction and makes no OpenGL calls.
 */
#include "render/opengl/VS_BitmapTiling.h"

#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_Quadtree.h"

#include <algorithm>
#include <bit>

// Three is the least side that holds one pixel between two borders; with 2, the step in Block
// would be 0 and its loops would not end.
VS_BitmapTiling::VS_BitmapTiling(uint32_t width, uint32_t height, uint32_t maxSide)
    : m_width(width), m_height(height), m_maxSide(std::max<uint32_t>(maxSide, 3))
{
}

uint32_t VS_BitmapTiling::TextureSide(uint32_t n) const
{
    if (n == 0)
        return 0;
    if (n > m_maxSide)
        return m_maxSide;
    return std::bit_ceil(n);
}

std::vector<VS_BitmapTile> VS_BitmapTiling::Area() const
{
    std::vector<VS_BitmapTile> tiles;
    if (m_width == 0 || m_height == 0)
        return tiles;
    // A whole picture has no neighbours, so its sides are not widened: 127 pixels take a 128
    // texture, where Block would take 256.
    if (m_width <= m_maxSide && m_height <= m_maxSide) {
        VS_BitmapTile whole;
        whole.width = m_width;
        whole.height = m_height;
        whole.textureWidth = TextureSide(m_width);
        whole.textureHeight = TextureSide(m_height);
        tiles.push_back(whole);
        return tiles;
    }
    Block(0, 0, m_width, m_height, tiles);
    return tiles;
}

void VS_BitmapTiling::Block(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                            std::vector<VS_BitmapTile>& tiles) const
{
    VS_BitmapTile tile;
    tile.x = x;
    tile.y = y;
    tile.width = width;
    tile.height = height;
    tile.left = x > 0 ? 1 : 0;
    tile.top = y > 0 ? 1 : 0;
    tile.right = x + width != m_width ? 1 : 0;
    tile.bottom = y + height != m_height ? 1 : 0;
    // A block whose borders do not fit beside it in one texture would lose its far pixels; it is split instead.
    if (tile.left + width + tile.right <= m_maxSide && tile.top + height + tile.bottom <= m_maxSide) {
        // The 2 leaves room for a repeated edge where there is no neighbour; a sum above the
        // maximum is lowered to it, and the test above ensures that the block still fits.
        tile.textureWidth = TextureSide(width + 2);
        tile.textureHeight = TextureSide(height + 2);
        tiles.push_back(tile);
        return;
    }
    // Pieces of at most M - 2 fit with both borders, so the recursion stops one level down. For
    // 600 pixels and M = 256, pieces start at 0, 254 and 508, the last 92 wide.
    const uint32_t step = m_maxSide - 2;
    for (uint32_t column = x; column < x + width; column += step) {
        for (uint32_t row = y; row < y + height; row += step)
            Block(column, row, std::min(step, x + width - column), std::min(step, y + height - row), tiles);
    }
}

std::vector<VS_BitmapTile> VS_BitmapTiling::TileList(const BM_Bitmap& bitmap) const
{
    const BM_Bitmap::AnnotationData_t* list = nullptr;
    for (const auto* record = bitmap.AnnotationBegin(); record != bitmap.AnnotationEnd();
         record = bitmap.AnnotationNext(record)) {
        if (record->getType() == BM_Bitmap::AnnotationTileList) {
            list = record;
            break;
        }
    }
    if (!list)
        return Area();
    BM_Quadtree::TileInfo info;
    info.InitWithBuffer(list->GetPayload(),
                        static_cast<int>(list->getSize() - sizeof(BM_Bitmap::AnnotationDataHeader_t)));
    // A list whose squares are all dropped gives no tiles, not the whole picture.
    std::vector<VS_BitmapTile> tiles;
    for (auto it = info.TileBegin(); it != info.TileEnd(); ++it) {
        const BM_Quadtree::Tile square = *it;
        // Lists come from files: squares that start outside the picture hold none of its pixels.
        if (square.m_side == 0 || square.m_position.x < 0 || square.m_position.y < 0)
            continue;
        const auto x = static_cast<uint32_t>(square.m_position.x);
        const auto y = static_cast<uint32_t>(square.m_position.y);
        if (x >= m_width || y >= m_height)
            continue;
        Block(x, y, std::min(square.m_side, m_width - x), std::min(square.m_side, m_height - y), tiles);
    }
    return tiles;
}
