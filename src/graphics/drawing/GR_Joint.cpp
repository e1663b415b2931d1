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
    // Find the first end c, starting at the smallest, that n comes before; p is the end just before c. An end before
    // the smallest goes where an end after the largest would, and is the smallest then. The comparison with the
    // smallest decides both, so it is made once: most joints hold two ends, and it is the only one made there.
    const GR_StrokeAccess::StrokeAccessLessAngle less;
    const bool beforeSmallest = less(n, r);
    GR_StrokeAccess p = r.GetLeftTurn();
    GR_StrokeAccess c = r;
    if (!beforeSmallest) {
        do {
            p = p.GetRightTurn();
            c = c.GetRightTurn();
        } while (c != r && !less(n, c));
    }
    p.SetRightTurn(n);
    n.SetRightTurn(c);
    if (beforeSmallest)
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
