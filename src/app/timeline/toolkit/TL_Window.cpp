/*
 * Deletes the platform half with the window and passes native creation on to it.
 */
#include "app/timeline/toolkit/TL_Window.h"

#include "app/timeline/toolkit/TL_WindowImplementation.h"

TL_Window::~TL_Window()
{
    delete m_Implementation;
}

void TL_Window::SetImplementation(TL_WindowImplementation* implementation) noexcept
{
    // Without this test the delete below would free the very object being stored.
    if (implementation == m_Implementation)
        return;
    delete m_Implementation;
    m_Implementation = implementation;
}

void TL_Window::Create()
{
    if (m_Implementation)
        m_Implementation->CreateNativeWindow();
}
