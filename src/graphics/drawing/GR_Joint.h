#pragma once

#include "graphics/drawing/GR_StrokeAccess.h"

class GR_VectorStroke;

// The point where ends of strokes of one layer meet. Its ends form a ring, linked through the right turns kept in
// the strokes and sorted by GR_StrokeAccess::StrokeAccessLessAngle; the joint keeps the smallest end of the ring, its
// representative. The right turn of the largest end is the smallest one.
class GR_Joint
{
public:
    // A joint with no end.
    GR_Joint() = default;
    explicit GR_Joint(const GR_StrokeAccess& representative) : m_representative(representative) {}

    const GR_StrokeAccess& GetRepresentative() const { return m_representative; }
    bool IsEmpty() const { return m_representative.IsNull(); }

    // Links a stroke end into the ring in angle order. The end must lie at the joint's position and be in no ring.
    void InsertStroke(GR_VectorStroke* stroke, GR_StrokeAccess::StrokeExtremity extremity);
    // Unlinks a stroke end of the ring; the joint is left empty when it was the last one.
    void RemoveStroke(GR_VectorStroke* stroke, GR_StrokeAccess::StrokeExtremity extremity);
    // Whether the end is in this joint's ring.
    bool Holds(const GR_StrokeAccess& end) const;

private:
    GR_StrokeAccess m_representative;
};
