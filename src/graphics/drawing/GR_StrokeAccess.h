#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstdint>

class GR_Color;
class GR_VectorStroke;

// One end of a stroke: the handle through which joints, contours and colour resolution reach strokes. Around a
// joint the ends of its strokes form a ring, stored in the strokes themselves: the right turn of an end is the next
// end counter-clockwise by the direction in which each stroke leaves the joint.
//
// As a step of a contour walk, an end (s, e) stands for arriving at end e of s along s; the walk then takes the right
// turn (t, f) and runs along t to its other end (t, 1 - f).
class GR_StrokeAccess
{
public:
    enum StrokeExtremity : int32_t
    {
        FirstEnd = 0, // the first point of the path
        LastEnd = 1,  // the last point of the path
    };

    static StrokeExtremity OtherExtremity(StrokeExtremity e) { return e == FirstEnd ? LastEnd : FirstEnd; }

    GR_StrokeAccess() = default;
    // Any extremity other than 0 is the last end.
    GR_StrokeAccess(GR_VectorStroke* stroke, int32_t extremity)
        : m_stroke(stroke), m_extremity(extremity == 0 ? FirstEnd : LastEnd)
    {
    }

    bool operator==(const GR_StrokeAccess& other) const
    {
        return m_stroke == other.m_stroke && m_extremity == other.m_extremity;
    }
    bool operator!=(const GR_StrokeAccess& other) const { return !(*this == other); }

    GR_VectorStroke* GetStroke() const { return m_stroke; }
    StrokeExtremity GetExtremity() const { return m_extremity; }
    bool IsNull() const { return m_stroke == nullptr; }
    // The other end of the same stroke.
    GR_StrokeAccess GetOtherEnd() const { return GR_StrokeAccess(m_stroke, OtherExtremity(m_extremity)); }
    // The next step of a contour walk: the right turn, run along to its other end.
    GR_StrokeAccess GetNextOnContour() const { return GetRightTurn().GetOtherEnd(); }

    // The null access for a null stroke.
    GR_StrokeAccess GetRightTurn() const;
    void SetRightTurn(const GR_StrokeAccess& next) const;
    // The end whose right turn is this one, found by walking the ring; the null access for an end in no ring.
    GR_StrokeAccess GetLeftTurn() const;
    // The number of ends in this end's ring: 1 for a free end, 0 for an end in no ring.
    int GetJointDegree() const;

    // The end point of the path, widened to double precision.
    GR_Point2d GetJointPosition() const;
    // The direction in which the stroke leaves this end (not normalised).
    GR_Vector2d GetTangent() const;

    // The colour on the side that a contour arriving at this end encloses (side 0 at the first end, side 1 at the
    // last), and the colour on the other side.
    UT_SharedPtr<GR_Color>& GetInsideColor() const;
    UT_SharedPtr<GR_Color>& GetOutsideColor() const;
    void SetInsideColor(const UT_SharedPtr<GR_Color>& color) const;
    void SetOutsideColor(const UT_SharedPtr<GR_Color>& color) const;

    // The contour mark of this end, kept in the stroke's flags.
    bool IsMarked() const;
    void Mark() const;
    void Unmark() const;

    // The order of the ends of a ring: by the signed angle of the tangent, counter-clockwise from just after the
    // negative x axis. Ends that leave in the same direction are ordered first end before last end; two first ends
    // by ascending creation serial of their strokes, two last ends by descending serial.
    struct StrokeAccessLessAngle
    {
        bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
    };
    // True only for two ends that leave in the same direction and that StrokeAccessLessAngle orders a before b.
    struct StrokeAccessLessColinearAngle
    {
        bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
    };
    // Joint positions, x first, then y, compared exactly.
    struct JointLessXY
    {
        bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
    };
    // A fixed order for sets and maps of ends: by stroke creation serial (the null access first), then extremity.
    struct StrokeAccessLess
    {
        bool operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const;
    };

private:
    GR_VectorStroke* m_stroke = nullptr;
    StrokeExtremity m_extremity = FirstEnd;
};
