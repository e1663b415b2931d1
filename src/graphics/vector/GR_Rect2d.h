#pragma once

#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

// Two corners without side kinds.
class GR_Rect2d
{
public:
    GR_Point2d m_min;
    GR_Point2d m_max;

    GR_Rect2d() = default;
    GR_Rect2d(const GR_Point2d& min, const GR_Point2d& max) : m_min(min), m_max(max) {}

    friend bool operator==(const GR_Rect2d&, const GR_Rect2d&) = default;

    // A box to which m_min and then m_max are added closed.
    GR_Box2d GetBox() const
    {
        GR_Box2d box;
        box.AddClosed(m_min);
        box.AddClosed(m_max);
        return box;
    }
};
