/*
 * Keeps the two handles of a key in step with it through cloning, offsetting, storage and
 * placement along a tangent. Load and Store visit the key and its handles in the same order, which
 * has to stay identical in both.
 */
#include "document/motion/CSplinePoint.h"

std::unique_ptr<CFunctionPoint> CSplinePoint::Clone() const
{
    return std::make_unique<CSplinePoint>(*this);
}

C2DPoint CSplinePoint::ValidateControlPointMove(CUIControlPoint* /*handle*/, double /*frame*/, double /*value*/)
{
    return C2DPoint();
}

void CSplinePoint::Offset(double dFrame, double dValue, double scale)
{
    CFunctionPoint::Offset(dFrame, dValue, scale);
    for (CUIControlPoint* handle : {&m_left, &m_right}) {
        handle->SetEW(handle->GetEW() + dFrame);
        if (scale != 1.0)
            handle->SetNS(handle->GetNS() * scale);
        else
            handle->SetNS(handle->GetNS() + dValue);
    }
}

void CSplinePoint::Load(CPersistentStore& store)
{
    CFunctionPoint::Load(store);
    m_right.Load(store);
    m_left.Load(store);
}

void CSplinePoint::Store(CPersistentStore& store) const
{
    CFunctionPoint::Store(store);
    m_right.Store(store);
    m_left.Store(store);
}

void CSplinePoint::SetKeyPointValue(double frame, double value, const C2DPoint& tangent)
{
    SetPoint(frame, value);
    double tx = tangent.GetEW();
    double ty = tangent.GetNS();
    if (tx < 0.0) {
        tx = -tx;
        ty = -ty;
    }
    // Tangent (2, 6) becomes (1, 3), putting the handles one frame and 3 units of value either
    // side. A frame part of 0.03 or less is used undivided, so a nearly vertical tangent does not
    // blow up.
    if (tx > 0.03) {
        ty /= tx;
        tx = 1.0;
    }
    m_left.SetPoint(frame - tx, value - ty);
    m_right.SetPoint(frame + tx, value + ty);
}
