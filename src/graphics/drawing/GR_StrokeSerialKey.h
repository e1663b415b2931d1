#pragma once

#include "graphics/drawing/GR_VectorStroke.h"

#include <cstdint>

// The key of a stroke tree in creation order that carries the stroke's serial: the tree then compares plain numbers
// instead of reaching into two strokes at every step of every look-up. Made from a stroke (never null) wherever one is
// named.
struct GR_StrokeSerialKey
{
    GR_StrokeSerialKey(GR_VectorStroke* stroke) : m_serial(stroke->GetSerial()), m_stroke(stroke) {}

    uint64_t m_serial;
    GR_VectorStroke* m_stroke;
};

// Creation order, as GR_StrokeSerialLess orders the strokes themselves.
struct GR_StrokeSerialKeyLess
{
    bool operator()(const GR_StrokeSerialKey& a, const GR_StrokeSerialKey& b) const { return a.m_serial < b.m_serial; }
};
