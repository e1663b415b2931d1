/*
 * Passes button requests on to whatever button implementation is attached, and does nothing when
 * there is none.
 */
#include "app/timeline/toolkit/TL_Button.h"

#include "app/timeline/toolkit/TL_ButtonImplementation.h"

namespace {
TL_ButtonImplementation* ButtonImplementationOf(const TL_NativeVisualControl& button)
{
    // Gives null both for a missing implementation and for one that is not a button.
    return dynamic_cast<TL_ButtonImplementation*>(button.GetImplementation());
}
} // namespace

void TL_Button::SetImplementation(TL_VisualControlImplementation* implementation)
{
    // Must come first, because the lookup below reads the implementation back from the base.
    TL_NativeVisualControl::SetImplementation(implementation);
    if (TL_ButtonImplementation* button = ButtonImplementationOf(*this))
        button->SetName(m_name);
}

bool TL_Button::IsPushed() const
{
    const TL_ButtonImplementation* button = ButtonImplementationOf(*this);
    return button && button->IsPushed();
}

void TL_Button::Activate(bool enabled)
{
    if (TL_ButtonImplementation* button = ButtonImplementationOf(*this))
        button->Activate(enabled);
}
