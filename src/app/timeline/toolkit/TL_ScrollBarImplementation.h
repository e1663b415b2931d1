#pragma once

#include "app/timeline/toolkit/TL_VisualControlImplementation.h"

// The platform half of a scroll bar. The range runs from 0; the bar size is the visible part.
class TL_ScrollBarImplementation : public TL_VisualControlImplementation
{
public:
    enum Orientation : int
    {
        kHorizontal = 0,
        kVertical = 1,
    };

    const char* GetType() const override { return "ScrollBar"; }
    virtual void SetOrientation(Orientation orientation) = 0;
    virtual void SetRange(int range) = 0;
    virtual int GetScrollPosition() = 0;
    virtual void SetBarSize(int size) = 0;
    virtual void SetScrollPosition(int position) = 0;
    virtual void SetScrollIncrement(int increment) = 0;
    // The bar's thickness.
    virtual int GetOrientedWidth() = 0;
};
