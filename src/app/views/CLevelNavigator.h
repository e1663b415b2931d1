#pragma once

// A panel that steps the current level for the application's global level commands: the exposure sheet through
// its element columns, the timeline through its layers (the first or last when none is selected). The panel's
// widget implements it; the application finds it by casting the panel.
class CLevelNavigator
{
public:
    virtual ~CLevelNavigator() = default;

    virtual void NextLevel() = 0;
    virtual void PreviousLevel() = 0;
};
