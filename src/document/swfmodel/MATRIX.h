#pragma once

#include <cstdint>

// An SWF MATRIX as read: scales and skews in 16.16 fixed point, translations in twips.
struct MATRIX
{
    std::int32_t scaleX = 0x10000;
    std::int32_t rotateSkew0 = 0;
    std::int32_t rotateSkew1 = 0;
    std::int32_t scaleY = 0x10000;
    std::int32_t translateX = 0;
    std::int32_t translateY = 0;
};
