#pragma once

#include "document/motion/C3DFunctionPoint.h"

// A key of a linear path: always locked in time, with no fields of its own.
class C3DInterpolationPoint : public C3DFunctionPoint
{
public:
    C3DInterpolationPoint() : C3DFunctionPoint(false, true) {}
    C3DInterpolationPoint(const C3DInterpolationPoint&) = default;
    C3DInterpolationPoint& operator=(const C3DInterpolationPoint&) = default;

    std::unique_ptr<C3DFunctionPoint> Clone() const override { return std::make_unique<C3DInterpolationPoint>(*this); }
};
