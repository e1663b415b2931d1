#pragma once

#include "app/timeline/toolkit/TL_WindowImplementation.h"

class TL_BasicWindowImplementation;

// The platform half of the splitter that holds the timeline's drawing windows side by side.
class TL_SplitterWindowImplementation : public TL_WindowImplementation
{
public:
    // The caller gives it to a new drawing window, which owns it.
    virtual TL_BasicWindowImplementation* CreateBasicWindowImplementation() = 0;
    virtual void SetVisible(bool visible) = 0;
    // At most one pane is hidden at a time; may be called before the native window exists.
    virtual void ShowBasicWindow(int index, bool show) = 0;
};
