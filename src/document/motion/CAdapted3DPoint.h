#pragma once

#include "document/motion/CFunctionPoint.h"

// A key of a 3D path as the function editor sees one of its axes: (frame, coordinate). It has no tangent handles;
// its one interface point stays on the key.
class CAdapted3DPoint : public CFunctionPoint
{
public:
    CAdapted3DPoint() = default;

    short GetRightControlPointID() const override { return -1; }
    short GetLeftControlPointID() const override { return -1; }
    void SetLeftControlPointID(short /*id*/) override {}
    void SetRightControlPointID(short /*id*/) override {}
    CUIControlPoint* GetRightControlPoint() override { return &m_handle; }
    CUIControlPoint* GetLeftControlPoint() override { return &m_handle; }
    CUIControlPoint* GetUIControlPoints() override { return nullptr; }
    // No handle moves away from the key.
    C2DPoint ValidateControlPointMove(CUIControlPoint* /*handle*/, double /*frame*/, double /*value*/) override
    {
        return C2DPoint(GetEW(), GetNS());
    }

private:
    CUIControlPoint m_handle;
};
