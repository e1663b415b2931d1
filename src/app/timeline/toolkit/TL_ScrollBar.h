#pragma once

#include "app/timeline/toolkit/TL_NativeVisualControl.h"

class TL_ScrollBarImplementation;

// A native scroll bar; its implementation tells the listeners when the value moves (code 0). Without an
// implementation the requests do nothing and the answers are 0.
class TL_ScrollBar : public TL_NativeVisualControl
{
public:
    // 0 horizontal, anything else vertical.
    using Orientation = int;

    TL_ScrollBar(TL_VisualControl* parent, Orientation orientation)
        : TL_NativeVisualControl(parent), m_orientation(orientation)
    {
    }
    TL_ScrollBar(TL_VisualControl* parent, TL_VisualControlImplementation* implementation)
        : TL_NativeVisualControl(parent, implementation)
    {
    }

    // Also gives the implementation the bar's orientation.
    void SetImplementation(TL_VisualControlImplementation* implementation) override;
    void SetRange(int range);
    int GetScrollPosition();
    void SetBarSize(int size);
    void SetScrollPosition(int position);
    void SetScrollIncrement(int increment);
    int GetOrientedWidth();
    Orientation GetOrientation() const { return m_orientation; }

private:
    TL_ScrollBarImplementation* Bar() const;

    Orientation m_orientation = 0;
};
