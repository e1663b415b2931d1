/*
 * Hands window, layout, drawing, mouse, menu and drop calls from a wrapper control to the one
 * control it holds. SetReference makes the link; after it, the window, size and position setters
 * change the wrapper first and then the reference, so both cover the same area. Because of that
 * shared area, coordinates and origins pass through without any conversion. A press returns the
 * reference's own answer, so the capture is the control the reference chose, not the wrapper.
 */
#include "app/timeline/TL_ReferenceVisualControl.h"

// Every pass-on tolerates a missing reference: a control asked to draw or take the mouse before its owner gave it
// the reference does nothing.

void TL_ReferenceVisualControl::SetReference(TL_VisualControl* reference)
{
    // Null is allowed and ends the passing-on.
    m_reference = reference;
    if (!reference)
        return;
    // Only parent and listener are set here. This method passes on no window, size or position;
    // the reference gets those from later calls of the matching setters.
    reference->SetParent(this);
    reference->AddListener(*this);
}

void TL_ReferenceVisualControl::SetBasicWindow(TL_BasicWindow* window)
{
    TL_GenericVisualControl::SetBasicWindow(window);
    if (m_reference)
        m_reference->SetBasicWindow(window);
}

void TL_ReferenceVisualControl::SetSize(int width, int height)
{
    TL_GenericVisualControl::SetSize(width, height);
    if (m_reference)
        m_reference->SetSize(width, height);
}

void TL_ReferenceVisualControl::SetPosition(int x, int y)
{
    TL_GenericVisualControl::SetPosition(x, y);
    if (m_reference)
        m_reference->SetPosition(x, y);
}

// The origin goes on without this control's position. The reference holds the same position and
// adds it when it draws, so adding it here too would put a reference at column 10 at column 20.
void TL_ReferenceVisualControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width,
                                     int height)
{
    if (m_reference)
        m_reference->Draw(toolbox, originX, originY, x, y, width, height);
}

// Null, also the answer without a reference, means that no control takes the mouse.
TL_VisualControl* TL_ReferenceVisualControl::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    return m_reference ? m_reference->OnLeftButtonDown(x, y, flags) : nullptr;
}

void TL_ReferenceVisualControl::OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (m_reference)
        m_reference->OnRightButtonDown(x, y, flags);
}

void TL_ReferenceVisualControl::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (m_reference)
        m_reference->OnLeftButtonUp(x, y, flags, capture);
}

void TL_ReferenceVisualControl::OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags)
{
    if (m_reference)
        m_reference->OnLeftDoubleClick(x, y, flags);
}

void TL_ReferenceVisualControl::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (m_reference)
        m_reference->OnMouseMove(x, y, flags, capture);
}

void TL_ReferenceVisualControl::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (m_reference)
        m_reference->OnMouseTimer(x, y, flags, capture);
}

void TL_ReferenceVisualControl::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags,
                                                         TL_VisualControl* capture)
{
    if (m_reference)
        m_reference->OnContinueMouseOperation(x, y, flags, capture);
}

void TL_ReferenceVisualControl::OnPauseMouseOperation(TL_VisualControl* capture)
{
    if (m_reference)
        m_reference->OnPauseMouseOperation(capture);
}

void TL_ReferenceVisualControl::FillMenu(TL_Menu& menu, int x, int y)
{
    if (m_reference)
        m_reference->FillMenu(menu, x, y);
}

void TL_ReferenceVisualControl::ExecuteMenuCommand(int id)
{
    if (m_reference)
        m_reference->ExecuteMenuCommand(id);
}

void TL_ReferenceVisualControl::OnExternalDrop(unsigned long dropKinds)
{
    if (m_reference)
        m_reference->OnExternalDrop(dropKinds);
}
