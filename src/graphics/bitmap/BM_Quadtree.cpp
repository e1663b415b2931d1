/*
 * Holds a marked/unmarked state for a square of pixels as a quadtree and turns it into a compact
 * byte list that is read back square by square. SetState descends from the root to one smallest
 * tile, then merges equal quadrants on the way up, so a uniform area takes a single slot.
 * GetTileInfo writes an exponent byte, a five-byte record for each marked square and a terminator.
 * TileIterator decodes records on demand from the TileInfo's own bytes, so it must not be used
 * once that TileInfo is refilled or destroyed.
 */
#include "graphics/bitmap/BM_Quadtree.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Cannot collide with a written level: the constructor's limits keep tile exponent plus levels at
// 62 or less.
constexpr unsigned char kTerminator = 255;
constexpr size_t kRecordSize = 5;

// Exponent 8 gives a side of 254. Zero stands for no usable size; an exponent of 32 would overflow
// the shift.
uint32_t TileSizeForExponent(unsigned exponent)
{
    if (exponent < 2 || exponent > 31)
        return 0;
    return (uint32_t(1) << exponent) - 2;
}

void AppendRecord(std::vector<unsigned char>& bytes, unsigned level, uint32_t column, uint32_t row)
{
    bytes.push_back(static_cast<unsigned char>(level));
    bytes.push_back(static_cast<unsigned char>(column & 0xFF));
    bytes.push_back(static_cast<unsigned char>((column >> 8) & 0xFF));
    bytes.push_back(static_cast<unsigned char>(row & 0xFF));
    bytes.push_back(static_cast<unsigned char>((row >> 8) & 0xFF));
}

} // namespace

BM_Quadtree::BM_Quadtree(unsigned char treeExponent, unsigned char tileExponent)
    : m_tileSize(TileSizeForExponent(tileExponent)),
      m_levels(treeExponent > tileExponent ? unsigned(treeExponent - tileExponent) : 0)
{
    // The level test comes first because shifting 64 bits by an unchecked count, up to 253 here,
    // would be undefined.
    const uint64_t size = m_levels < 32 ? uint64_t(m_tileSize) << m_levels : 0;
    if (m_tileSize != 0 && (m_levels >= 32 || size > std::numeric_limits<int32_t>::max()))
        throw std::invalid_argument("tile quadtree too large for pixel coordinates");
    m_size = static_cast<uint32_t>(size);
    // Recovers the exponent by halving: 254 + 2 = 256 takes eight steps.
    for (uint32_t value = m_tileSize + 2; value > 1; value /= 2)
        ++m_tileExponent;
}

BM_Quadtree::~BM_Quadtree() = default;

void BM_Quadtree::SetState(int x, int y, unsigned char state)
{
    // A tree of size 0 refuses every point here, so Mark can rely on x and y lying inside the
    // square.
    if (x < 0 || y < 0 || uint32_t(x) >= m_size || uint32_t(y) >= m_size)
        return;
    Mark(m_root, m_size, uint32_t(x), uint32_t(y), state);
}

// With 254-pixel tiles and two levels, (600, 100) in the 1016 square goes to child 2 as (92, 100),
// then to child 0 of that 508 square, which is one tile.
void BM_Quadtree::Mark(Child& slot, uint32_t side, uint32_t x, uint32_t y, unsigned char state)
{
    if (side <= m_tileSize) {
        slot.m_node.reset();
        slot.m_state = state != 0 ? 1 : 0;
        return;
    }
    if (!slot.m_node) {
        // Marking inside a uniform square first splits it into four such quadrants.
        slot.m_node = std::make_unique<_Node>();
        for (Child& child : slot.m_node->m_children)
            child.m_state = slot.m_state;
    }
    const uint32_t half = side / 2;
    Child& child = slot.m_node->m_children[2 * (x >= half ? 1 : 0) + (y >= half ? 1 : 0)];
    Mark(child, half, x % half, y % half, state);

    // States other than 0 and 1 mark tiles full but never merge them.
    const auto& children = slot.m_node->m_children;
    const bool uniform = std::all_of(children.begin(), children.end(),
                                     [state](const Child& c) { return !c.m_node && c.m_state == state; });
    // Tested at each level as the recursion unwinds, so one completed quadrant can collapse
    // several ancestors in turn.
    if (uniform) {
        slot.m_node.reset();
        slot.m_state = state;
    }
}

void BM_Quadtree::GetTileInfo(TileInfo& info) const
{
    std::vector<unsigned char>& bytes = info.m_bytes;
    bytes.clear();
    bytes.push_back(static_cast<unsigned char>(m_tileExponent));
    if (m_tileSize != 0)
        Write(m_root, m_tileExponent + m_levels, 0, 0, bytes);
    bytes.insert(bytes.end(), {kTerminator, 0, 0, 0, 0});
}

// Depth first, quadrants in the order 0, 2, 1, 3: top-left, top-right,
// bottom-left, bottom-right.
void BM_Quadtree::Write(const Child& slot, unsigned level, uint32_t column, uint32_t row,
                        std::vector<unsigned char>& bytes) const
{
    if (!slot.m_node) {
        if (slot.m_state != 0)
            AppendRecord(bytes, level, column, row);
        return;
    }
    // Columns and rows count smallest tiles, not pixels. Slots at the tile exponent never own a
    // node, so the shift count cannot go negative.
    const uint32_t half = uint32_t(1) << (level - 1 - m_tileExponent);
    const auto& children = slot.m_node->m_children;
    Write(children[0], level - 1, column, row, bytes);
    Write(children[2], level - 1, column + half, row, bytes);
    Write(children[1], level - 1, column, row + half, bytes);
    Write(children[3], level - 1, column + half, row + half, bytes);
}

void BM_Quadtree::TileInfo::InitWithBuffer(const unsigned char* bytes, int count)
{
    if (bytes == nullptr || count <= 0) {
        m_bytes.clear();
        return;
    }
    m_bytes.assign(bytes, bytes + count);
}

BM_Quadtree::TileIterator BM_Quadtree::TileInfo::TileBegin() const
{
    TileIterator iterator(this);
    // Skips the exponent byte that precedes the records.
    iterator.m_position = m_bytes.empty() ? iterator.End() : m_bytes.data() + 1;
    return iterator;
}

BM_Quadtree::TileIterator BM_Quadtree::TileInfo::TileEnd() const
{
    TileIterator iterator(this);
    iterator.m_position = iterator.End();
    return iterator;
}

uint32_t BM_Quadtree::TileInfo::GetMinSize() const
{
    return m_bytes.empty() ? 0 : TileSizeForExponent(m_bytes[0]);
}

const unsigned char* BM_Quadtree::TileIterator::End() const
{
    return m_info->m_bytes.data() + m_info->m_bytes.size();
}

BM_Quadtree::Tile BM_Quadtree::TileIterator::operator*() const
{
    const unsigned char* end = End();
    // The end, the terminator and a truncated record all yield a default Tile.
    if (m_position == nullptr || m_position >= end || *m_position == kTerminator ||
        size_t(end - m_position) < kRecordSize)
        return {};
    const unsigned level = m_position[0];
    const uint32_t column = m_position[1] | uint32_t(m_position[2]) << 8;
    const uint32_t row = m_position[3] | uint32_t(m_position[4]) << 8;
    const uint64_t tileSize = m_info->GetMinSize();
    const unsigned exponent = m_info->m_bytes[0];
    // Lists come from files: a level below the exponent or a side past 32 bits
    // describes no square.
    uint64_t side = 0;
    // With exponent 8, a level 9 record at column 2 gives x = 508 and side 508.
    if (level >= exponent && level - exponent < 32)
        side = std::min<uint64_t>(tileSize << (level - exponent), std::numeric_limits<uint32_t>::max());
    Tile tile;
    tile.m_position = UT_Point(static_cast<int32_t>(static_cast<uint32_t>(tileSize * column)),
                               static_cast<int32_t>(static_cast<uint32_t>(tileSize * row)));
    tile.m_side = static_cast<uint32_t>(side);
    return tile;
}

BM_Quadtree::TileIterator& BM_Quadtree::TileIterator::operator++()
{
    const unsigned char* end = End();
    if (m_position == nullptr || m_position >= end) {
        m_position = end;
        return *this;
    }
    // The step is clamped so a truncated list cannot carry the pointer past the buffer; reaching
    // the terminator jumps to the position TileEnd uses.
    m_position += std::min<size_t>(kRecordSize, size_t(end - m_position));
    if (m_position >= end || *m_position == kTerminator)
        m_position = end;
    return *this;
}
