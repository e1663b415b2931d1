#pragma once

#include "document/motion/CFunctionPoint.h"
#include "document/motion/CUIControlPoint.h"

// A key of a Bezier function with its two handles: the segment to the next key leaves through the right handle, the
// one from the previous key arrives through the left handle.
class CSplinePoint : public CFunctionPoint
{
public:
    CSplinePoint() = default;
    CSplinePoint(const CSplinePoint&) = default;
    CSplinePoint& operator=(const CSplinePoint&) = default;

    std::unique_ptr<CFunctionPoint> Clone() const override;

    short GetRightControlPointID() const override { return m_right.GetControlPointID(); }
    short GetLeftControlPointID() const override { return m_left.GetControlPointID(); }
    void SetLeftControlPointID(short id) override { m_left.SetControlPointID(id); }
    void SetRightControlPointID(short id) override { m_right.SetControlPointID(id); }
    CUIControlPoint* GetRightControlPoint() override { return &m_right; }
    CUIControlPoint* GetLeftControlPoint() override { return &m_left; }
    CUIControlPoint* GetUIControlPoints() override { return nullptr; }
    // The function checks handle moves (CSpline::MoveControlPoint); nothing to check here.
    C2DPoint ValidateControlPointMove(CUIControlPoint* handle, double frame, double value) override;

    // Both handles move with the key in frame; their values are scaled when scale is not 1, else moved by dValue.
    void Offset(double dFrame, double dValue, double scale) override;
    // The key fields, then the right handle, then the left handle.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    // The handles lie along the tangent on either side of the key; a tangent steeper than flat by more than 0.03 per
    // frame is taken per frame.
    void SetKeyPointValue(double frame, double value, const C2DPoint& tangent) override;

    // Copy a whole handle, id included.
    void SetLeftControlPoint(const CUIControlPoint& handle) { m_left = handle; }
    void SetRightControlPoint(const CUIControlPoint& handle) { m_right = handle; }

private:
    CUIControlPoint m_right;
    CUIControlPoint m_left;
};
