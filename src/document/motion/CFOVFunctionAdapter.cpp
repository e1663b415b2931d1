/*
 * Clamps the values of keys and handles to the field-of-view limits before the held function sees
 * them, and sets the same limits as bounds, so that the inherited clipping after a move agrees.
 */
#include "document/motion/CFOVFunctionAdapter.h"

#include "document/motion/MotionLimits.h"

#include <algorithm>

namespace {

double ClampFieldOfView(double value)
{
    return std::min(std::max(value, MotionLimits::kMinFieldOfView), MotionLimits::kMaxFieldOfView);
}

} // namespace

CFOVFunctionAdapter::CFOVFunctionAdapter()
{
    // The qualified call names the override that runs; during construction a virtual call could
    // not reach a more derived class either.
    CFOVFunctionAdapter::SetClippingValues();
}

CFOVFunctionAdapter::CFOVFunctionAdapter(CFunctionBox* function) : CPlainFunctionAdapter(function)
{
    CFOVFunctionAdapter::SetClippingValues();
}

void CFOVFunctionAdapter::SetClippingValues()
{
    SetBounds(MotionLimits::kMinFieldOfView, MotionLimits::kMaxFieldOfView);
}

void CFOVFunctionAdapter::ValidateKeyPointMove(short /*number*/, double& value)
{
    value = ClampFieldOfView(value);
}

C2DPoint CFOVFunctionAdapter::MoveControlPoint(short id, enPointMode mode, double frame, double value)
{
    return CPlainFunctionAdapter::MoveControlPoint(id, mode, frame, ClampFieldOfView(value));
}
