#pragma once

#include <cstdint>

// Walks the outline records of a sized glyph (FM_VectorGlyphSized). A record is its kind followed by its points:
// 0 move (x, y), 1 line (x, y), 2 conic (cx, cy, x, y), 3 cubic (c1x, c1y, c2x, c2y, x, y); coordinates are 1/64 point
// at the glyph's size, y up. A walk goes from the begin iterator to the end one:
//
//     for (FM_const_StrokeIterator it = begin; it != end; ++it) { it.fillBuf(it.getPosition()); ... }
class FM_const_StrokeIterator
{
public:
    enum StrokeType_ : int32_t
    {
        stNone = -1,
        stMove = 0,
        stLine = 1,
        stConic = 2,
        stCubic = 3,
    };

    FM_const_StrokeIterator() = default;
    explicit FM_const_StrokeIterator(const int32_t* position) { fillBuf(position); }
    // An end iterator: the place behind the last record, which is never read (kind -1).
    static FM_const_StrokeIterator Behind(const int32_t* position)
    {
        FM_const_StrokeIterator end;
        end.m_position = position;
        return end;
    }

    // Stands on the record at position and loads its kind and points; no position gives the kind -1. Coordinates a
    // record does not have keep their values.
    void fillBuf(const int32_t* position);
    // Moves behind the current record. An unknown kind is reported and skipped one integer at a time, so a walk never
    // stays on it.
    FM_const_StrokeIterator& operator++();

    const int32_t* getPosition() const { return m_position; }
    int32_t getKind() const { return m_kind; }
    // Point i (0 to 2) of the current record, in record order.
    int32_t getX(int i) const { return m_coords[2 * i]; }
    int32_t getY(int i) const { return m_coords[2 * i + 1]; }

    // Two iterators are at the same place when their positions are.
    friend bool operator==(const FM_const_StrokeIterator& a, const FM_const_StrokeIterator& b)
    {
        return a.m_position == b.m_position;
    }

    // The number of integers of a record of this kind, kind included; 0 for an unknown kind.
    static int RecordLength(int32_t kind);

private:
    const int32_t* m_position = nullptr;
    int32_t m_kind = stNone;
    int32_t m_coords[6] = {0, 0, 0, 0, 0, 0};
};
