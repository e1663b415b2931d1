/*
 * Limits rotation values to the same distance either side of zero; both constructors set the
 * bounds, so an adapter has them with or without a holder.
 */
#include "document/motion/CRotationFunctionAdapter.h"

#include "document/motion/MotionLimits.h"

CRotationFunctionAdapter::CRotationFunctionAdapter()
{
    CRotationFunctionAdapter::SetClippingValues();
}

CRotationFunctionAdapter::CRotationFunctionAdapter(CFunctionBox* function) : CPlainFunctionAdapter(function)
{
    CRotationFunctionAdapter::SetClippingValues();
}

void CRotationFunctionAdapter::SetClippingValues()
{
    SetBounds(-MotionLimits::kPegValueLimit, MotionLimits::kPegValueLimit);
}
