/*
 * Edits a peg's scale and switches its function between two kinds. ChangeCurveType builds the new
 * function from the held one and then swaps it into the holder, so other users of the holder see
 * the change. GetCurveType derives the kind from the object's actual type, so no separate record
 * has to be kept in step.
 */
#include "document/motion/CScaleFunctionAdapter.h"

#include "document/motion/CFunctionBox.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "document/motion/MotionLimits.h"

CScaleFunctionAdapter::CScaleFunctionAdapter()
{
    CScaleFunctionAdapter::SetClippingValues();
}

CScaleFunctionAdapter::CScaleFunctionAdapter(CFunctionBox* scale, CFunctionBox* velocity)
    : CPlainFunctionAdapter(scale), m_velocity(velocity)
{
    CScaleFunctionAdapter::SetClippingValues();
}

void CScaleFunctionAdapter::SetClippingValues()
{
    SetBounds(-MotionLimits::kPegValueLimit, MotionLimits::kPegValueLimit);
}

void CScaleFunctionAdapter::ChangeCurveType(enSPCurveType type)
{
    CFunctionBase* const held = Held();
    if (!held)
        return;
    std::unique_ptr<CFunctionBase> replacement;
    if (type == eSPCurveBezier) {
        auto spline = std::make_unique<CSpline>();
        spline->Convert(*held);
        replacement = std::move(spline);
    } else if (type == eSPCurveVelocityBased) {
        auto velocityBased = std::make_unique<CVelocityBased>();
        velocityBased->SetReferenceFunction(m_velocity);
        velocityBased->Convert(*held);
        replacement = std::move(velocityBased);
    } else {
        // A type other than these two leaves the held function in place.
        return;
    }
    // This must come last: Set deletes the held function, which Convert has been reading.
    GetFunctionBox()->Set(std::move(replacement));
}

enSPCurveType CScaleFunctionAdapter::GetCurveType()
{
    CFunctionBase* const held = Held();
    if (dynamic_cast<CSpline*>(held))
        return eSPCurveBezier;
    if (dynamic_cast<CVelocityBased*>(held))
        return eSPCurveVelocityBased;
    return eSPCurveOther;
}
