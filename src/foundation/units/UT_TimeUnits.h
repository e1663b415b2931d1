#pragma once

#include <cstdint>
#include <string>

// The process-wide way of numbering frames: plainly, or in feet and frames at
// 16 frames a foot. It decides which cells the time rulers label and shade.
// Cells count frames from 0; cell c is frame c + 1.
class UT_TimeUnits
{
public:
    enum eTimeUnits : int32_t
    {
        eFrames = 1,
        eFeetAndFrames = 2,
    };

    static constexpr int s_framesPerFoot = 16;

    // Created on first use, numbering plain frames, and kept to the end of the
    // program.
    static UT_TimeUnits* GetInstance();

    virtual ~UT_TimeUnits() = default;

    // The preferences hand their value over unchanged; a value that is neither
    // system labels and shades nothing and writes plain frame numbers.
    void SetNumberingSystem(eTimeUnits system) { m_system = system; }
    eTimeUnits GetNumberingSystem() const { return m_system; }

    int GetLabelDelta() const;
    int GetColorDelta() const;
    int GetNbColors() const;
    bool ShouldLabelCell(int cell) const;
    int GetCellColorIndex(int cell) const;
    // "10" for cell 9 with frames; "1:0" for cell 15 with feet and frames.
    std::string GetFrameLabel(int cell) const;

private:
    UT_TimeUnits() = default;

    eTimeUnits m_system = eFrames;
};
