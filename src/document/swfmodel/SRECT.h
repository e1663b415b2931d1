#pragma once

#include <cstdint>

// An SWF RECT as read: twips.
struct SRECT
{
    std::int32_t xmin = 0;
    std::int32_t xmax = 0;
    std::int32_t ymin = 0;
    std::int32_t ymax = 0;
};
