/*
 * Mouse positions arrive in viewport coordinates and go on to the base class with the portion
 * added, so the reference works in its own coordinates, while Draw moves the origin the opposite
 * way. Left presses and plain moves count only inside the viewport, but a drag in progress is
 * passed on wherever the pointer is. During such a drag the moves start and stop the window's
 * timer, and the ticks handled in OnMouseTimer shift the portion, tell the listeners and send the
 * drag on at the new place.
 */
#include "app/timeline/TL_PortionVisualControl.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"

#include <algorithm>

void TL_PortionVisualControl::SetSize(int width, int height)
{
    TL_GenericVisualControl::SetSize(width, height);
}

void TL_PortionVisualControl::SetPosition(int x, int y)
{
    TL_GenericVisualControl::SetPosition(x, y);
}

// Turns a rectangle of the reference into viewport coordinates. With a portion of 100 and a
// viewport 200 wide, 120 to 180 becomes 20 to 80, and 80 to 180 becomes 0 to 80, since what lies
// before the portion is cut off.
UT_Rect TL_PortionVisualControl::GetVisibleRectangle(const UT_Rect& rect) const
{
    const int left = std::max(rect.Left() - m_xPortion, 0);
    const int top = std::max(rect.Top() - m_yPortion, 0);
    const int width = std::min(rect.Right() - (left + m_xPortion), GetWidth());
    const int height = std::min(rect.Bottom() - (top + m_yPortion), GetHeight());
    return UT_Rect(left, top, left + width, top + height);
}

void TL_PortionVisualControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width,
                                   int height)
{
    TL_BasicWindow* window = GetBasicWindow();
    TL_VisualControl* reference = GetReference();
    if (!reference)
        return;
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    UT_Rect kept;
    if (window) {
        // The new mask is the overlap of the old one and this viewport, so a viewport inside
        // another stays within both. The old mask has to come back after the drawing, as the
        // window is shared with other controls.
        kept = window->GetRectangleMask();
        const int clipLeft = std::max(left, kept.Left());
        const int clipTop = std::max(top, kept.Top());
        const int clipRight = std::min(left + GetWidth(), kept.Right());
        const int clipBottom = std::min(top + GetHeight(), kept.Bottom());
        const bool empty = clipRight <= clipLeft || clipBottom <= clipTop;
        window->SetRectangleMask(empty ? UT_Rect(0, 0, 0, 0) : UT_Rect(clipLeft, clipTop, clipRight, clipBottom));
    }
    // With left at 50 and a portion of 100 the reference is drawn from −50, so its column 100
    // lands on the viewport's left edge. The area to draw is told in the reference's coordinates
    // and therefore moves the other way.
    reference->Draw(toolbox, left - m_xPortion, top - m_yPortion, x + m_xPortion, y + m_yPortion, width, height);
    if (window)
        window->SetRectangleMask(kept);
}

bool TL_PortionVisualControl::IsInside(int x, int y) const
{
    return x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight();
}

// Points beyond the viewport match too: at a width of 200 the zone is x up to 29 and from 170, so
// −5 and 260 both count and a drag held outside goes on scrolling.
bool TL_PortionVisualControl::IsInEdgeZone(int x, int y) const
{
    return x <= kEdgeZone - 1 || x >= GetWidth() - kEdgeZone || y <= kEdgeZone - 1 || y >= GetHeight() - kEdgeZone;
}

bool TL_PortionVisualControl::IsDragInProgress(TL_VisualControl* capture) const
{
    if (capture)
        return IsAncestorOf(*capture);
    const TL_BasicWindow* window = GetBasicWindow();
    return window && window->GetDragObject();
}

void TL_PortionVisualControl::StartTimer()
{
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartTimer();
}

void TL_PortionVisualControl::StopTimer()
{
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StopTimer();
}

TL_VisualControl* TL_PortionVisualControl::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (!IsInside(x, y))
        return nullptr;
    return TL_ReferenceVisualControl::OnLeftButtonDown(x + m_xPortion, y + m_yPortion, flags);
}

void TL_PortionVisualControl::OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags)
{
    if (IsInside(x, y))
        TL_ReferenceVisualControl::OnLeftDoubleClick(x + m_xPortion, y + m_yPortion, flags);
}

void TL_PortionVisualControl::OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    TL_ReferenceVisualControl::OnRightButtonDown(x + m_xPortion, y + m_yPortion, flags);
}

void TL_PortionVisualControl::FillMenu(TL_Menu& menu, int x, int y)
{
    TL_ReferenceVisualControl::FillMenu(menu, x + m_xPortion, y + m_yPortion);
}

void TL_PortionVisualControl::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (IsDragInProgress(capture)) {
        if (IsInEdgeZone(x, y))
            StartTimer();
        else
            StopTimer();
    } else if (!IsInside(x, y)) {
        return;
    }
    TL_ReferenceVisualControl::OnMouseMove(x + m_xPortion, y + m_yPortion, flags, capture);
}

void TL_PortionVisualControl::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags,
                                                       TL_VisualControl* capture)
{
    // Unlike OnMouseMove this does not stop the timer away from the edges; the next tick does that
    // in OnMouseTimer.
    if (IsDragInProgress(capture)) {
        if (IsInEdgeZone(x, y))
            StartTimer();
    } else if (!IsInside(x, y)) {
        return;
    }
    TL_ReferenceVisualControl::OnContinueMouseOperation(x + m_xPortion, y + m_yPortion, flags, capture);
}

void TL_PortionVisualControl::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (IsDragInProgress(capture))
        StopTimer();
    else if (!IsInside(x, y))
        return;
    TL_ReferenceVisualControl::OnLeftButtonUp(x + m_xPortion, y + m_yPortion, flags, capture);
}

void TL_PortionVisualControl::OnPauseMouseOperation(TL_VisualControl* capture)
{
    if (IsDragInProgress(capture))
        StopTimer();
    TL_ReferenceVisualControl::OnPauseMouseOperation(capture);
}

// With a viewport of 200 on a reference of 500 the farthest portion is 300: a pointer at 10 takes
// 50 to 20 and 20 to 0, a pointer at 175 takes 290 to 300. The near edge is tested first, which
// decides when the viewport is so small that both zones overlap.
int TL_PortionVisualControl::ScrolledPortion(int pointer, int portion, int viewportSize, int referenceSize)
{
    const int farthest = std::max(referenceSize - viewportSize, 0);
    if (pointer <= kEdgeZone - 1 && portion != 0)
        return std::max(0, portion - kScrollStep);
    if (pointer >= viewportSize - kEdgeZone && portion != farthest)
        return std::min(portion + kScrollStep, farthest);
    return portion;
}

void TL_PortionVisualControl::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (!IsDragInProgress(capture))
        return;
    if (!IsInEdgeZone(x, y)) {
        StopTimer();
        return;
    }
    TL_VisualControl* reference = GetReference();
    const int referenceWidth = reference ? reference->GetWidth() : 0;
    const int referenceHeight = reference ? reference->GetHeight() : 0;
    const int xPortion = ScrolledPortion(x, m_xPortion, GetWidth(), referenceWidth);
    const int yPortion = ScrolledPortion(y, m_yPortion, GetHeight(), referenceHeight);
    if (xPortion != m_xPortion || yPortion != m_yPortion) {
        m_xPortion = xPortion;
        m_yPortion = yPortion;
        Refresh();
        NotifyListeners(kChanged);
    }
    // Runs after the portion has changed, so a pointer that rests in the edge zone still gives the
    // dragged control a new position in the reference on each scrolling tick.
    TL_ReferenceVisualControl::OnMouseTimer(x + m_xPortion, y + m_yPortion, flags, capture);
}
