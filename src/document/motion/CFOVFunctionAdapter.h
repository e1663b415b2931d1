#pragma once

#include "document/motion/CPlainFunctionAdapter.h"

// The function editor's view of a camera's field of view: keys and handles stay within [10, 150] degrees.
class CFOVFunctionAdapter : public CPlainFunctionAdapter
{
public:
    CFOVFunctionAdapter();
    explicit CFOVFunctionAdapter(CFunctionBox* function);

    void ValidateKeyPointMove(short number, double& value) override;
    // The value is clamped into the bounds before the move.
    C2DPoint MoveControlPoint(short id, enPointMode mode, double frame, double value) override;
    void SetClippingValues() override;
};
