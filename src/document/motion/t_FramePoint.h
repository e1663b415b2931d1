#pragma once

#include "document/motion/C3DPoint.h"

// The position of a 3D path at one whole frame and the indexes of the samples that bracket it; a frame that falls
// on a key has that key's sample on both sides.
struct t_FramePoint
{
    C3DPoint m_position;
    unsigned m_before = 0;
    unsigned m_after = 0;
};
