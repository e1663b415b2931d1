#pragma once

#include "document/motion/CPlainFunctionAdapter.h"

// The function editor's view of the skew of a peg, in degrees: values within [-10000, 10000].
class CShearingFunctionAdapter : public CPlainFunctionAdapter
{
public:
    CShearingFunctionAdapter();
    explicit CShearingFunctionAdapter(CFunctionBox* function);

    void SetClippingValues() override;
};
