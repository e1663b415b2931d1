#pragma once

#include "document/motion/CPlainFunctionAdapter.h"

// The function editor's view of one scale of a peg (east-west or north-south): values within [-10000, 10000], and
// the kind can change between Bezier and velocity-based, the latter following the peg's velocity function.
class CScaleFunctionAdapter : public CPlainFunctionAdapter
{
public:
    CScaleFunctionAdapter();
    CScaleFunctionAdapter(CFunctionBox* scale, CFunctionBox* velocity);

    // Bezier or velocity-based: the held function is replaced in its holder by one of that kind through its keys.
    void ChangeCurveType(enSPCurveType type) override;
    enSPCurveType GetCurveType() override;
    void SetClippingValues() override;

private:
    CFunctionBox* m_velocity = nullptr;
};
