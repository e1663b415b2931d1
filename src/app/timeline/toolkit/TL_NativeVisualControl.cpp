/*
 * Passes geometry on to an owned implementation and links that implementation back to the control.
 * Without an implementation, size and position calls are dropped, not stored for later.
 */
#include "app/timeline/toolkit/TL_NativeVisualControl.h"

#include "app/timeline/toolkit/TL_VisualControlImplementation.h"

TL_NativeVisualControl::TL_NativeVisualControl(TL_VisualControl* parent) : TL_VisualControl(parent) {}

TL_NativeVisualControl::TL_NativeVisualControl(TL_VisualControl* parent, TL_VisualControlImplementation* implementation)
    : TL_VisualControl(parent), m_implementation(implementation)
{
    if (m_implementation)
        m_implementation->SetVisualControl(this);
}

TL_NativeVisualControl::~TL_NativeVisualControl()
{
    delete m_implementation;
}

void TL_NativeVisualControl::SetSize(int width, int height)
{
    if (m_implementation)
        m_implementation->SetSize(width, height);
}

void TL_NativeVisualControl::SetPosition(int x, int y)
{
    if (m_implementation)
        m_implementation->SetPosition(x, y);
}

void TL_NativeVisualControl::SetImplementation(TL_VisualControlImplementation* implementation)
{
    // Passing the implementation already held must not delete it; it is only linked again. Null
    // deletes the old one and leaves the control without any.
    if (implementation != m_implementation) {
        delete m_implementation;
        m_implementation = implementation;
    }
    if (m_implementation)
        m_implementation->SetVisualControl(this);
}
