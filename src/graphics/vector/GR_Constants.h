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

    // The rule that decides which points a closed outline contains. Callers may pass any stored value: 0 is even-odd,
    // every other value non-zero winding.
    enum FillType : int32_t
    {
        EvenOdd = 0,
        NonZeroWinding = 1,
    };
};
