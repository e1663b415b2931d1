#pragma once

#include "document/motion/C2DPoint.h"

// One Bezier handle of a key. Its id names it to the function editor: the left handle of key i has id 2·i and the
// right handle 2·i + 1, restored after every structural edit of the function.
class CUIControlPoint : public C2DPoint
{
public:
    CUIControlPoint() = default;
    virtual ~CUIControlPoint() = default;
    CUIControlPoint(const CUIControlPoint&) = default;
    CUIControlPoint& operator=(const CUIControlPoint&) = default;

    short GetControlPointID() const { return m_id; }
    void SetControlPointID(short id) { m_id = id; }

    // The position as two 32-bit floats, then the id as 16 bits.
    virtual void Load(CPersistentStore& store);
    virtual void Store(CPersistentStore& store) const;

private:
    short m_id = 0;
};
