/*
 * Decides which timeline cells carry a label, how they are shaded and what the label says, by the
 * measuring system of one shared instance. Cells count from 0, frames from 1.
 */
#include "foundation/units/UT_TimeUnits.h"

#include <string>

namespace {

constexpr int kFramesPerLabel = 10;
// Feet and frames shade alternate half feet.
constexpr int kFramesPerShade = UT_TimeUnits::s_framesPerFoot / 2;

} // namespace

UT_TimeUnits* UT_TimeUnits::GetInstance()
{
    static UT_TimeUnits s_instance;
    return &s_instance;
}

int UT_TimeUnits::GetLabelDelta() const
{
    return m_system == eFeetAndFrames ? s_framesPerFoot : kFramesPerLabel;
}

int UT_TimeUnits::GetColorDelta() const
{
    return m_system == eFeetAndFrames ? kFramesPerShade : kFramesPerLabel;
}

int UT_TimeUnits::GetNbColors() const
{
    return m_system == eFrames || m_system == eFeetAndFrames ? 2 : 1;
}

bool UT_TimeUnits::ShouldLabelCell(int cell) const
{
    // Widened before adding, so the largest int cell does not overflow; cell 9 is frame 10 and
    // gets a label.
    const int64_t frame = int64_t{cell} + 1;
    switch (m_system) {
    case eFrames:
        return frame % kFramesPerLabel == 0;
    case eFeetAndFrames:
        return frame % s_framesPerFoot == 0;
    }
    return false;
}

int UT_TimeUnits::GetCellColorIndex(int cell) const
{
    switch (m_system) {
    case eFrames:
        return (int64_t{cell} + 1) % kFramesPerLabel == 0 ? 1 : 0;
    case eFeetAndFrames:
        // Shades go by cell, not by frame, so the first half foot starts at cell 0 with colour 1.
        return (cell / kFramesPerShade) % 2 == 0 ? 1 : 0;
    }
    return 0;
}

std::string UT_TimeUnits::GetFrameLabel(int cell) const
{
    const int64_t frame = int64_t{cell} + 1;
    // The last frame of the first foot already reads "1:0".
    if (m_system == eFeetAndFrames)
        return std::to_string(frame / s_framesPerFoot) + ":" + std::to_string(frame % s_framesPerFoot);
    return std::to_string(frame);
}
