#pragma once

#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>

class GR_Bezier2d;
class GR_Layer;
class GR_VectorStroke;

// A stroke end seen curve by curve: one curve of a stroke and one end of that curve. Every end point inside a stroke
// is thereby a joint of degree 2 between two consecutive curves, and fills and merges can walk contours curve by
// curve. Extremity 0 names the first end of curve k (end point k), extremity 1 its last end (end point k + 1).
class GR_BezierAccess
{
public:
    // The null stroke end; the curve index is 0.
    GR_BezierAccess() = default;
    // The curve next to the stroke end: curve 0 at the first end, the last curve at the last end.
    explicit GR_BezierAccess(const GR_StrokeAccess& end);
    GR_BezierAccess(const GR_StrokeAccess& end, int curve);
    GR_BezierAccess(const GR_BezierAccess&) = default;
    GR_BezierAccess& operator=(const GR_BezierAccess&) = default;
    virtual ~GR_BezierAccess() = default;

    bool operator==(const GR_BezierAccess& other) const { return m_curve == other.m_curve && m_end == other.m_end; }
    bool operator!=(const GR_BezierAccess& other) const { return !(*this == other); }
    // By current layer serial, then stroke serial, then curve index, then extremity.
    bool operator<(const GR_BezierAccess& other) const;

    const GR_StrokeAccess& GetStrokeAccess() const { return m_end; }
    int GetStrokeExtremity() const { return m_end.GetExtremity() == GR_StrokeAccess::FirstEnd ? 0 : 1; }
    unsigned int GetBezierIndex() const { return m_curve; }
    GR_VectorStroke* GetStrokePointer() const { return m_end.GetStroke(); }
    GR_VectorStroke* GetStroke() const { return m_end.GetStroke(); }
    // The stroke's current layer.
    GR_Layer* GetLayer() const;
    int GetNumBezier() const;
    int GetDegree() const;
    void GetBezier(GR_Bezier2d& bezier) const;

    // Whether this is an end of the stroke itself (curve 0 at the first end, the last curve at the last end).
    bool IsStrokeExtremity() const;
    GR_Point2d GetJointPosition() const;
    // The stroke end's joint degree at a stroke end; 2 between two curves.
    int GetJointDegree() const;
    // At a stroke end, the turns of the joint ring; between two curves, the neighbouring curve.
    GR_BezierAccess GetRightTurn() const;
    GR_BezierAccess GetLeftTurn() const;
    GR_BezierAccess GetOtherExtremity() const;
    // The control point next to the joint on this curve (the joint itself for a line).
    GR_Point2d GetControlPoint() const;
    bool IsSameBezier(const GR_BezierAccess& other) const;
    bool HaveSameStroke(const GR_BezierAccess& other) const;

    // By current layer serial, then joint position x, then y.
    struct JointPointLessXY
    {
        bool operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const;
    };
    // By current layer serial, then stroke serial, then curve index; the extremity does not count.
    struct BezierLess
    {
        bool operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const;
    };

private:
    // The turn across the inner end point to the neighbouring curve.
    GR_BezierAccess GetNeighbour() const;

    GR_StrokeAccess m_end;
    uint32_t m_curve = 0;
};
