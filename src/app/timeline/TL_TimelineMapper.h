#pragma once

#include "app/timeline/toolkit/TL_IndexMapper.h"

// Frames to the timeline's cells and back, a whole number of frames per cell.
class TL_TimelineMapper : public TL_IndexMapper
{
public:
    TL_TimelineMapper() = default;

    int GetMappedIndex(int frame) const override { return frame / m_framesPerCell; }
    int GetMappedIndexCeil(int frame) const override { return (frame + m_framesPerCell - 1) / m_framesPerCell; }
    int GetReverseMappedIndex(int cell) const override { return cell * m_framesPerCell; }
    int GetMappedFrame(int cell) const override { return (cell + 1) * m_framesPerCell - 1; }

    // At least 1: every conversion divides by it.
    void SetFramesPerCell(int framesPerCell) { m_framesPerCell = framesPerCell < 1 ? 1 : framesPerCell; }
    int GetFramesPerCell() const { return m_framesPerCell; }

private:
    int m_framesPerCell = 1;
};
