#pragma once

#include "app/timeline/toolkit/TL_NativeVisualControl.h"
#include "foundation/strings/UT_String.h"

// A native push button; its implementation tells the listeners of a click (code 0).
class TL_Button : public TL_NativeVisualControl
{
public:
    TL_Button(TL_VisualControl* parent, const UT_String& name) : TL_NativeVisualControl(parent), m_name(name) {}
    TL_Button(TL_VisualControl* parent, TL_VisualControlImplementation* implementation)
        : TL_NativeVisualControl(parent, implementation)
    {
    }

    // Also gives the implementation the button's name.
    void SetImplementation(TL_VisualControlImplementation* implementation) override;
    // False and nothing without an implementation.
    bool IsPushed() const;
    void Activate(bool enabled);

private:
    UT_String m_name;
};
