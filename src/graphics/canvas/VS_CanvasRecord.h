#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>
#include <cstring>

// Reading and writing the operands of canvas-object records: 32-bit fields at byte offsets inside a record, in
// native byte order. Records are not aligned to their fields, so every access copies bytes.
namespace VS_CanvasRecord {

inline uint32_t Word(const uint8_t* record, uint32_t offset)
{
    uint32_t word;
    std::memcpy(&word, record + offset, sizeof word);
    return word;
}

inline void SetWord(uint8_t* record, uint32_t offset, uint32_t word)
{
    std::memcpy(record + offset, &word, sizeof word);
}

inline float Float(const uint8_t* record, uint32_t offset)
{
    float value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

inline VS_Vector Vector(const uint8_t* record, uint32_t offset)
{
    return VS_Vector(Float(record, offset), Float(record, offset + 4), Float(record, offset + 8));
}

inline VS_Matrix Matrix(const uint8_t* record, uint32_t offset)
{
    float elements[16];
    std::memcpy(elements, record + offset, sizeof elements);
    return VS_Matrix(elements);
}

inline VS_RGBA Color(const uint8_t* record, uint32_t offset)
{
    VS_RGBA color;
    std::memcpy(&color, record + offset, sizeof color);
    return color;
}

inline void SetColor(uint8_t* record, uint32_t offset, VS_RGBA color)
{
    std::memcpy(record + offset, &color, sizeof color);
}

// Alpha, red, green, blue in the bytes of a VS_RGBA.
inline VS_RGBA AlphaFirst(const VS_RGBA& c)
{
    return VS_RGBA(c.a, c.r, c.g, c.b);
}

// Operand offsets of the records that playback and recolouring read.
enum : uint32_t
{
    kFlatMin = 4,
    kFlatMax = 16,
    kFlatValue = 28,
    kFlatFlags = 32,
    kFlatEnd = 36,
    kRefId = 4,
    kRefMin = 8,
    kRefMax = 20,
    // Indexed primitives: index count, index start, colour start, colour count.
    kIndexedCount = 4,
    kIndexedStart = 8,
    kIndexedColorStart = 12,
    kIndexedColorCount = 16,
    // Array primitives: vertex count, base vertex, texture-coordinate start, texture index, colour start and count.
    kArrayCount = 4,
    kArrayBase = 8,
    kArrayCoordStart = 12,
    kArrayTexture = 16,
    kArrayColorStart = 20,
    kArrayColorCount = 24,
    // Two-colour points: point count, base vertex, colour start.
    kPointsCount = 4,
    kPointsBase = 8,
    kPointsColorStart = 12,
    // Colour reference: min, max, shader id, colour index, matrix.
    kColorRefMin = 4,
    kColorRefMax = 16,
    kColorRefId = 28,
    kColorRefColor = 32,
    kColorRefMatrix = 36,
    kEllipseMin = 4,
    kEllipseMax = 16,
    kOperand = 4,
};

} // namespace VS_CanvasRecord
