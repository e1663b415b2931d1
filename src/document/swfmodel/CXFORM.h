#pragma once

#include <cstdint>

// An SWF CXFORM or CXFORMWITHALPHA as read: multipliers in 8.8 fixed point (256 is 1), additions as they are.
struct CXFORM
{
    std::int16_t alphaMultiply = 256;
    std::int16_t alphaAdd = 0;
    std::int16_t redMultiply = 256;
    std::int16_t redAdd = 0;
    std::int16_t greenMultiply = 256;
    std::int16_t greenAdd = 0;
    std::int16_t blueMultiply = 256;
    std::int16_t blueAdd = 0;
};
