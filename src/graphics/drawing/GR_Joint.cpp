#include "graphics/drawing/GR_Joint.h"

void GR_Joint::InsertStroke(GR_VectorStroke* stroke, GR_StrokeAccess::StrokeExtremity extremity)
{
    const GR_StrokeAccess n(stroke, extremity);
    const GR_StrokeAccess r = m_representative;
    if (r.IsNull() || r == n) {
        m_representative = n;
        n.SetRightTurn(n);
        return;
    }
    // Find the first end c, starting at the smallest, that n comes before; p is the end just before c.
    const GR_StrokeAccess::StrokeAccessLessAngle less;
    GR_StrokeAccess p = r.GetLeftTurn();
    GR_StrokeAccess c = r;
    while (!less(n, c)) {
        p = p.GetRightTurn();
        c = c.GetRightTurn();
        if (c == r)
            break;
    }
    p.SetRightTurn(n);
    n.SetRightTurn(c);
    if (c == r && less(n, r))
        m_representative = n;
}

void GR_Joint::RemoveStroke(GR_VectorStroke* stroke, GR_StrokeAccess::StrokeExtremity extremity)
{
    const GR_StrokeAccess n(stroke, extremity);
    const GR_StrokeAccess p = n.GetLeftTurn();
    const GR_StrokeAccess c = n.GetRightTurn();
    if (c == n) {
        m_representative = GR_StrokeAccess();
    } else {
        p.SetRightTurn(c);
        if (m_representative == n)
            m_representative = GR_StrokeAccess::StrokeAccessLessAngle()(p, c) ? p : c;
    }
    n.SetRightTurn(GR_StrokeAccess());
}

bool GR_Joint::Holds(const GR_StrokeAccess& end) const
{
    if (m_representative.IsNull() || end.IsNull())
        return false;
    GR_StrokeAccess a = m_representative;
    do {
        if (a == end)
            return true;
        a = a.GetRightTurn();
    } while (a != m_representative && !a.IsNull());
    return false;
}
