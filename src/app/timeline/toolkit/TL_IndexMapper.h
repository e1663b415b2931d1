#pragma once

// Between frame indexes and the display cells of the timeline.
class TL_IndexMapper
{
public:
    TL_IndexMapper() = default;
    TL_IndexMapper(const TL_IndexMapper&) = delete;
    TL_IndexMapper& operator=(const TL_IndexMapper&) = delete;
    virtual ~TL_IndexMapper() = default;

    // The cell of an index.
    virtual int GetMappedIndex(int index) const = 0;
    // The cell of an index, taken upwards.
    virtual int GetMappedIndexCeil(int index) const = 0;
    // The first index of a cell.
    virtual int GetReverseMappedIndex(int cell) const = 0;
    // The last index of a cell.
    virtual int GetMappedFrame(int cell) const = 0;
};
