/*
 * Gives timeline controls empty default handlers and the walks along the parent chain that they
 * share. For a control with a parent, Refresh turns its rectangle into window coordinates: each
 * ancestor may narrow it, then adds its own position, and the topmost result goes to the window's
 * Invalidate.
 */
#include "app/timeline/toolkit/TL_VisualControl.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"

TL_VisualControl* TL_VisualControl::OnLeftButtonDown(int, int, PL_Keyboard::Flags)
{
    return nullptr;
}

void TL_VisualControl::OnRightButtonDown(int, int, PL_Keyboard::Flags) {}

void TL_VisualControl::OnLeftButtonUp(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}

void TL_VisualControl::OnLeftDoubleClick(int, int, PL_Keyboard::Flags) {}

void TL_VisualControl::OnMouseMove(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}

void TL_VisualControl::OnMouseTimer(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}

void TL_VisualControl::OnContinueMouseOperation(int, int, PL_Keyboard::Flags, TL_VisualControl*) {}

void TL_VisualControl::OnPauseMouseOperation(TL_VisualControl*) {}

void TL_VisualControl::FillMenu(TL_Menu&, int, int) {}

void TL_VisualControl::ExecuteMenuCommand(int) {}

void TL_VisualControl::OnExternalDrop(unsigned long) {}

TL_VisualControl* TL_VisualControl::GetTopParent()
{
    TL_VisualControl* control = this;
    while (control->m_parent)
        control = control->m_parent;
    return control;
}

bool TL_VisualControl::IsAncestorOf(const TL_VisualControl& other) const
{
    for (const TL_VisualControl* control = other.m_parent; control; control = control->m_parent) {
        if (control == this)
            return true;
    }
    return false;
}

UT_Rect TL_VisualControl::GetBaseVisibleRectangle(const UT_Rect& rect) const
{
    // Narrowing comes before the shift, since GetVisibleRectangle expects this control's own
    // coordinates. A rectangle from x 10 to 30 in a control at x 5 becomes 15 to 35 for the
    // parent, which narrows it in turn.
    const UT_Rect visible = GetVisibleRectangle(rect);
    const int x = GetPositionX();
    const int y = GetPositionY();
    const UT_Rect moved(visible.Left() + x, visible.Top() + y, visible.Right() + x, visible.Bottom() + y);
    return m_parent ? m_parent->GetBaseVisibleRectangle(moved) : moved;
}

void TL_VisualControl::Refresh()
{
    const int x = GetPositionX();
    const int y = GetPositionY();
    // The rectangle is already in the parent's coordinates, so the walk starts at the parent;
    // starting at this control would add its position twice.
    const UT_Rect area = m_parent ? m_parent->GetBaseVisibleRectangle(UT_Rect(x, y, x + GetWidth(), y + GetHeight()))
                                  : UT_Rect(0, 0, GetWidth(), GetHeight());
    if (m_window)
        m_window->Invalidate(area);
}
