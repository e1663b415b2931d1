/*
 * Forwards the reference and caption calls to the platform half; the static casts rest on the
 * constructor taking a TL_DockWindowImplementation.
 */
#include "app/timeline/toolkit/TL_DockWindow.h"

#include "app/timeline/toolkit/TL_DockWindowImplementation.h"

TL_DockWindow::TL_DockWindow(TL_DockWindowImplementation* implementation) : TL_Window(implementation) {}

void TL_DockWindow::SetReference(TL_Window* reference)
{
    static_cast<TL_DockWindowImplementation*>(m_Implementation)->SetReference(reference->GetImplementation());
}

void TL_DockWindow::setCaption(UT_String& caption)
{
    static_cast<TL_DockWindowImplementation*>(m_Implementation)->setCaption(caption);
}
