#pragma once

#include <cstdint>

// Small enumerations shared by the whole vector drawing model.
struct GR_Constants
{
    // The kind of an end of a segment, a curve or a curve range. A closed end belongs to the object and counts in
    // intersection tests; an open end is only a limit. Stored values are 0 and 1; code that reads a stored value
    // treats anything but 0 as closed.
    enum Boundary : int32_t
    {
        Open = 0,
        Closed = 1,
    };
};
