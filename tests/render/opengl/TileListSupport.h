#pragma once

#include "graphics/bitmap/BM_Bitmap.h"

#include <cstdint>
#include <vector>

namespace TileListSupport {

// One square of a tile list: its level and the tile column and row of its top-left tile.
struct Square
{
    uint8_t level;
    uint16_t column;
    uint16_t row;
};

// A tile-list annotation record: the tile exponent, five bytes a square, the terminator, padded to whole words.
inline std::vector<uint8_t> TileListRecord(uint8_t exponent, const std::vector<Square>& squares)
{
    std::vector<uint8_t> payload{exponent};
    for (const Square& s : squares) {
        payload.insert(payload.end(), {s.level, uint8_t(s.column & 0xFF), uint8_t(s.column >> 8), uint8_t(s.row & 0xFF),
                                       uint8_t(s.row >> 8)});
    }
    payload.insert(payload.end(), {255, 0, 0, 0, 0});
    while (payload.size() % 4 != 0)
        payload.push_back(0);
    const auto size = static_cast<uint32_t>(8 + payload.size());
    std::vector<uint8_t> record{
        4, 0, 0, 0, uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    record.insert(record.end(), payload.begin(), payload.end());
    return record;
}

inline void AppendTileList(BM_Bitmap& bitmap, uint8_t exponent, const std::vector<Square>& squares)
{
    const std::vector<uint8_t> record = TileListRecord(exponent, squares);
    bitmap.AppendAnnotation(reinterpret_cast<const BM_Bitmap::AnnotationData_t*>(record.data()));
}

} // namespace TileListSupport
