#pragma once

#include "app/timeline/toolkit/TL_Window.h"

class TL_SplitterWindowImplementation;

// The splitter holding the timeline's drawing windows side by side, in creation order.
class TL_SplitterWindow : public TL_Window
{
public:
    explicit TL_SplitterWindow(TL_SplitterWindowImplementation* implementation);

    void SetVisible(bool visible);
    void ShowBasicWindow(int index, bool show);

protected:
    TL_SplitterWindowImplementation* GetSplitterImplementation() const;
};
