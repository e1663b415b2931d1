#pragma once

#include <set>

class GR_VectorStroke;

// Orders strokes by creation serial, so that sets of strokes are walked in the same order in every run.
struct GR_StrokeSerialLess
{
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
};

// A set of strokes (not owned) in creation order.
using GR_StrokeSet = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;
