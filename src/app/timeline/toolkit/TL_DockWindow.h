#pragma once

#include "app/timeline/toolkit/TL_Window.h"
#include "foundation/strings/UT_String.h"

class TL_DockWindowImplementation;

// The timeline's main window; Create() makes it with the window shown inside.
class TL_DockWindow : public TL_Window
{
public:
    explicit TL_DockWindow(TL_DockWindowImplementation* implementation);

    // The window shown inside.
    void SetReference(TL_Window* reference);
    void setCaption(UT_String& caption);
};
