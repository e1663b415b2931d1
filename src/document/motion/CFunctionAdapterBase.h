#pragma once

#include "document/motion/CFunctionBase.h"

// The kind of a function as the function editor names it.
enum enSPCurveType
{
    eSPCurveOther = 0,
    eSPCurveBezier = 1,        // CSpline
    eSPCurveVelocityBased = 2, // CVelocityBased
};

// The base of the objects through which the function editor edits a function: they look like a function of the
// frame but hold no keys of their own, and tell the editor which of its commands to offer.
class CFunctionAdapterBase : public CFunctionBase
{
public:
    virtual bool AllowReshapeConstant() = 0;
    virtual bool AllowConstantKeyFrame() const = 0;
    virtual void ChangeCurveType(enSPCurveType type) = 0;
    virtual enSPCurveType GetCurveType() { return eSPCurveBezier; }

protected:
    CFunctionAdapterBase() = default;
};
