#pragma once

#include <cstdint>

// Creation serials of the objects of vector drawings (strokes, layers, contours, components).
//
// Wherever the drawing model needs a fixed order over objects that have no geometric order of their own (tie-breaks
// in joint rings, the order in which strokes are walked to build contours, the order of work sets), it orders by
// the serial an object received when it was made. Heap addresses differ from run to run; serials do not, so the same
// edit of the same drawing always gives the same drawing and the same file.
//
// Serials start at 1 and only grow. The counter is a plain variable: drawings live on the user interface thread.
class GR_CreationSerial
{
public:
    static uint64_t Next();

private:
    static uint64_t s_last;
};
