/*
 * Passes the window's requests straight to its implementation and keeps no copy of the answers.
 * The two objects point at each other: the window calls down through the pointer held by its base,
 * and the implementation gets a back pointer to the window. The forwarding methods don't test for
 * null, so an implementation must be set before any of them is called.
 */
#include "app/timeline/toolkit/TL_BasicWindow.h"

TL_BasicWindow::TL_BasicWindow(TL_BasicWindowImplementation* implementation) : TL_Window(implementation)
{
    // Set here because a virtual call made while the base is being constructed would not reach
    // this class's SetImplementation.
    if (implementation)
        implementation->SetBasicWindow(this);
}

void TL_BasicWindow::SetImplementation(TL_WindowImplementation* implementation) noexcept
{
    TL_Window::SetImplementation(implementation);
    // The parameter has the general window type, so the cast yields null for a null pointer or
    // another kind of implementation, and no back pointer is then set.
    if (auto* basic = dynamic_cast<TL_BasicWindowImplementation*>(implementation))
        basic->SetBasicWindow(this);
}

TL_BasicWindowImplementation* TL_BasicWindow::GetBasicImplementation() const
{
    // The cast is unchecked: it relies on the implementation held being a basic one.
    return static_cast<TL_BasicWindowImplementation*>(m_Implementation);
}

int TL_BasicWindow::GetWidth() const
{
    return GetBasicImplementation()->GetWidth();
}

int TL_BasicWindow::GetHeight() const
{
    return GetBasicImplementation()->GetHeight();
}

void TL_BasicWindow::SetRectangleMask(const UT_Rect& rect)
{
    GetBasicImplementation()->SetRectangleMask(rect);
}

UT_Rect TL_BasicWindow::GetRectangleMask() const
{
    return GetBasicImplementation()->GetRectangleMask();
}

void TL_BasicWindow::StartTimer()
{
    GetBasicImplementation()->StartTimer();
}

void TL_BasicWindow::StopTimer()
{
    GetBasicImplementation()->StopTimer();
}

void TL_BasicWindow::Invalidate(const UT_Rect& rect)
{
    GetBasicImplementation()->Invalidate(rect);
}

void TL_BasicWindow::Invalidate()
{
    // Both sizes come from virtual calls, so a derived window that overrides them also changes the
    // area repainted.
    Invalidate(UT_Rect(0, 0, GetWidth(), GetHeight()));
}

void TL_BasicWindow::Update()
{
    GetBasicImplementation()->Update();
}

void TL_BasicWindow::ChangeCursor(TL_BasicWindowImplementation::Cursor cursor)
{
    GetBasicImplementation()->ChangeCursor(cursor);
}

void TL_BasicWindow::StartDrag(TL_DragObject* object)
{
    // No pointer to the object is kept here; GetDragObject asks the implementation for it.
    GetBasicImplementation()->StartDrag(object);
}

TL_VisualControl* TL_BasicWindow::GetCaptureControl() const
{
    return GetBasicImplementation()->GetCaptureControl();
}

void TL_BasicWindow::SetDragSupport(unsigned long kinds)
{
    GetBasicImplementation()->SetDragSupport(kinds);
}

void TL_BasicWindow::SetDragObjectTypes(TL_DragObjectTypes& types)
{
    GetBasicImplementation()->SetDragObjectTypes(types);
}

TL_DragObject* TL_BasicWindow::GetDragObject() const
{
    return GetBasicImplementation()->GetDragObject();
}

const DD_DropMode* TL_BasicWindow::GetDropMode() const
{
    return GetBasicImplementation()->GetDropMode();
}

void TL_BasicWindow::AddDragExcludeWindow(TL_BasicWindow* window)
{
    GetBasicImplementation()->AddDragExcludeWindow(window);
}

bool TL_BasicWindow::ShowIntegerInputDialog(const UT_String& caption, const UT_String& label, int min, int max,
                                            int& value)
{
    // The limits are not checked here, so keeping the value within them is up to the
    // implementation.
    return GetBasicImplementation()->ShowIntegerInputDialog(caption, label, min, max, value);
}

void TL_BasicWindow::StartMouseCapture()
{
    GetBasicImplementation()->StartMouseCapture();
}

void TL_BasicWindow::ShowToolTip(const UT_String* text)
{
    GetBasicImplementation()->ShowToolTip(text);
}

void TL_BasicWindow::ShowContextualMenu(int x, int y)
{
    GetBasicImplementation()->ShowContextualMenu(x, y);
}

void TL_BasicWindow::AcceptDrop()
{
    GetBasicImplementation()->AcceptDrop();
}
