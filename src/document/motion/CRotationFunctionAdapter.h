#pragma once

#include "document/motion/CPlainFunctionAdapter.h"

// The function editor's view of the rotation of a peg, in degrees: values within [-10000, 10000].
class CRotationFunctionAdapter : public CPlainFunctionAdapter
{
public:
    CRotationFunctionAdapter();
    explicit CRotationFunctionAdapter(CFunctionBox* function);

    void SetClippingValues() override;
};
