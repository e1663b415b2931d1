#pragma once

#include "document/motion/CFunctionPoint.h"

// A key without handles, as the straight and the velocity-based kinds have them: the handle operations report none
// and change nothing.
class CHandlelessFunctionPoint : public CFunctionPoint
{
public:
    short GetRightControlPointID() const override { return 0; }
    short GetLeftControlPointID() const override { return 0; }
    void SetLeftControlPointID(short /*id*/) override {}
    void SetRightControlPointID(short /*id*/) override {}
    CUIControlPoint* GetRightControlPoint() override { return nullptr; }
    CUIControlPoint* GetLeftControlPoint() override { return nullptr; }
    CUIControlPoint* GetUIControlPoints() override { return nullptr; }
    C2DPoint ValidateControlPointMove(CUIControlPoint* /*handle*/, double /*frame*/, double /*value*/) override
    {
        return C2DPoint();
    }

protected:
    CHandlelessFunctionPoint() = default;
    CHandlelessFunctionPoint(const CHandlelessFunctionPoint&) = default;
    CHandlelessFunctionPoint& operator=(const CHandlelessFunctionPoint&) = default;
};
