#pragma once

#include "foundation/units/UT_Point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Which square tiles of a picture hold anything, merged into the largest full
// squares, written as a tile list (the payload of a bitmap's tile-list
// annotation record):
//
//   byte 0        tile exponent b: tiles have a side of 2^b - 2 pixels
//   5 bytes each  level L (the square's side is the tile size times 2^(L - b)),
//                 tile column and tile row of its top-left tile (16-bit little-endian)
//   5 bytes       255, 0, 0, 0, 0
//
// A tree with exponents a and b covers 2^(a - b) tiles along each side.
class BM_Quadtree
{
public:
    struct Tile
    {
        UT_Point m_position; // top-left pixel of the square
        uint32_t m_side = 0; // pixels
    };

    class TileInfo;

    // Walks the records of a tile list. A record cut short, the terminator or
    // the end of the bytes ends the walk.
    class TileIterator
    {
    public:
        explicit TileIterator(const TileInfo* info) : m_info(info) {}

        // Side 0 at (0, 0) at the end, on the terminator or on a record cut short.
        Tile operator*() const;
        TileIterator& operator++();
        bool operator==(const TileIterator& other) const { return m_position == other.m_position; }
        bool operator!=(const TileIterator& other) const { return !(*this == other); }

    private:
        friend class TileInfo;

        const unsigned char* End() const;

        const unsigned char* m_position = nullptr;
        const TileInfo* m_info;
    };

    class TileInfo
    {
    public:
        TileInfo() = default;

        // A copy of count bytes; a null pointer or a count of 0 empties the list.
        void InitWithBuffer(const unsigned char* bytes, int count);

        TileIterator TileBegin() const;
        TileIterator TileEnd() const;
        // 2^b - 2 for the tile exponent b in byte 0; 0 for an exponent that gives
        // no whole tile (below 2, or too large for 32 bits) and for an empty list.
        uint32_t GetMinSize() const;

        const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

    private:
        friend class BM_Quadtree;

        std::vector<unsigned char> m_bytes;
    };

    // A tree over 2^(treeExponent - tileExponent) tiles along each side, all empty.
    // Throws std::invalid_argument when that square would not fit 32-bit pixel
    // coordinates.
    BM_Quadtree(unsigned char treeExponent, unsigned char tileExponent);
    ~BM_Quadtree();
    BM_Quadtree(const BM_Quadtree&) = delete;
    BM_Quadtree& operator=(const BM_Quadtree&) = delete;

    // Marks the tile holding pixel (x, y) empty (state 0) or full (any other
    // state); pixels outside the square are ignored. Four equal quadrants merge
    // into their parent when the state is 0 or 1.
    void SetState(int x, int y, unsigned char state);
    // Replaces the list's bytes with this tree's tile list.
    void GetTileInfo(TileInfo& info) const;

    uint32_t GetSize() const { return m_size; }
    uint32_t GetTileSize() const { return m_tileSize; }

private:
    struct _Node;

    // A quadrant: either a subtree, or (no subtree) uniformly empty or full.
    struct Child
    {
        std::unique_ptr<_Node> m_node;
        unsigned char m_state = 0; // 0 empty, 1 full; meaningless with a subtree
    };

    struct _Node
    {
        // 0: x < h, y < h; 1: x < h, y >= h; 2: x >= h, y < h; 3: x >= h, y >= h.
        std::array<Child, 4> m_children;
    };

    void Mark(Child& slot, uint32_t side, uint32_t x, uint32_t y, unsigned char state);
    void Write(const Child& slot, unsigned level, uint32_t column, uint32_t row,
               std::vector<unsigned char>& bytes) const;

    uint32_t m_size = 0;
    uint32_t m_tileSize = 0;
    unsigned m_levels = 0;       // halvings from the whole square down to one tile
    unsigned m_tileExponent = 0; // halvings from tile size + 2 down to 1
    Child m_root;
};
