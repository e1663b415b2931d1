#pragma once

#include "app/timeline/toolkit/TL_WindowImplementation.h"
#include "foundation/strings/UT_String.h"

// The platform half of the timeline's main window, which shows another window inside.
class TL_DockWindowImplementation : public TL_WindowImplementation
{
public:
    virtual void SetReference(TL_WindowImplementation* reference) = 0;
    virtual void setCaption(UT_String& caption) = 0;
};
