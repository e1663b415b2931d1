#pragma once

#include "document/motion/C3DPoint.h"

// One sample of a 3D path: the position, the frame at which the path passes it (fractional between keys), whether it
// is a key of the path, and whether the key it lies on holds its position until the next key. Samples are a cache
// of the path and are never stored.
class C3DCurvePoint : public C3DPoint
{
public:
    C3DCurvePoint() = default;
    C3DCurvePoint(const C3DPoint& position, double frame) : C3DPoint(position), m_frame(frame) {}

    double GetFrame() const { return m_frame; }
    void SetFrame(double frame) { m_frame = frame; }
    bool IsKeyPoint() const { return m_isKeyPoint != 0; }
    void SetIsKeyPoint(bool isKeyPoint) { m_isKeyPoint = isKeyPoint ? 1 : 0; }
    bool IsConstant() const { return m_isConstant != 0; }
    void SetConstant(bool constant) { m_isConstant = constant ? 1 : 0; }

private:
    double m_frame = 0.0;
    int m_isKeyPoint = 0;
    int m_isConstant = 0;
};
