#pragma once

#include "document/motion/CHandlelessFunctionPoint.h"

// A key of a velocity-based function: a value at a frame, without handles.
class CVelocityBasedPoint : public CHandlelessFunctionPoint
{
public:
    CVelocityBasedPoint() = default;
    CVelocityBasedPoint(const CVelocityBasedPoint&) = default;
    CVelocityBasedPoint& operator=(const CVelocityBasedPoint&) = default;

    std::unique_ptr<CFunctionPoint> Clone() const override { return std::make_unique<CVelocityBasedPoint>(*this); }
};
