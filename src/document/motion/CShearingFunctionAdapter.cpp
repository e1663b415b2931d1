/*
 * Limits skew values to the same distance either side of zero; both constructors set the bounds,
 * so an adapter has them with or without a holder.
 */
#include "document/motion/CShearingFunctionAdapter.h"

#include "document/motion/MotionLimits.h"

CShearingFunctionAdapter::CShearingFunctionAdapter()
{
    CShearingFunctionAdapter::SetClippingValues();
}

CShearingFunctionAdapter::CShearingFunctionAdapter(CFunctionBox* function) : CPlainFunctionAdapter(function)
{
    CShearingFunctionAdapter::SetClippingValues();
}

void CShearingFunctionAdapter::SetClippingValues()
{
    SetBounds(-MotionLimits::kPegValueLimit, MotionLimits::kPegValueLimit);
}
