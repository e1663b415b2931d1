#pragma once

#include "document/motion/CHandlelessFunctionPoint.h"

// A key of a linear function: a value at a frame, without handles.
class CInterpolationPoint : public CHandlelessFunctionPoint
{
public:
    CInterpolationPoint() = default;
    CInterpolationPoint(const CInterpolationPoint&) = default;
    CInterpolationPoint& operator=(const CInterpolationPoint&) = default;

    std::unique_ptr<CFunctionPoint> Clone() const override { return std::make_unique<CInterpolationPoint>(*this); }
};
