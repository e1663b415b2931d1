#include "graphics/drawing/GR_StrokeSet.h"

#include "graphics/drawing/GR_VectorStroke.h"

bool GR_StrokeSerialLess::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    // The null stroke first; it has no serial.
    const uint64_t serialA = a ? a->GetSerial() : 0;
    const uint64_t serialB = b ? b->GetSerial() : 0;
    return serialA < serialB;
}
