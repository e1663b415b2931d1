#pragma once

#include "document/motion/C2DPoint.h"

// One sample of a function of the frame: (frame, value), whether it is a key of the function (set by the views that
// mark keys) and whether the segment it lies on holds still.
class CCurvePoint : public C2DPoint
{
public:
    CCurvePoint() = default;
    CCurvePoint(double frame, double value, bool constant) : C2DPoint(frame, value), m_isConstant(constant) {}

    bool IsKeyPoint() const { return m_isKeyPoint != 0; }
    void SetIsKeyPoint(bool isKeyPoint) { m_isKeyPoint = isKeyPoint ? 1 : 0; }
    bool IsConstant() const { return m_isConstant; }
    void SetConstant(bool constant) { m_isConstant = constant; }

private:
    int m_isKeyPoint = 0;
    bool m_isConstant = false;
};
