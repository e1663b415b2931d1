#pragma once

#include "document/motion/CFunctionAdapter.h"

// An adapter that accepts every key move before clipping it, offers the constant reshapes and constant keys, and
// cannot change the kind of its function: the rotation, skew and field-of-view functions are edited so.
class CPlainFunctionAdapter : public CFunctionAdapter
{
public:
    bool AllowReshapeConstant() override { return true; }
    bool AllowConstantKeyFrame() const override { return true; }
    void ChangeCurveType(enSPCurveType /*type*/) override {}
    void ValidateKeyPointMove(short /*number*/, double& /*value*/) override {}

protected:
    CPlainFunctionAdapter() = default;
    explicit CPlainFunctionAdapter(CFunctionBox* function) : CFunctionAdapter(function) {}
};
