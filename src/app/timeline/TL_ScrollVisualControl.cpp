/*
 * Shows a larger content control through a viewport, with a scroll bar at the right and one at the
 * bottom, and an optional extra control left of the bottom bar. The base class's reference is the
 * viewport, and the content is the viewport's own reference. SetSize lays out all the parts, and
 * drawing and mouse calls are shifted into each part's coordinates. Scroll positions live in both
 * the bars and the viewport; OnNotified copies them from whichever side changed to the other.
 * After the content changes size, UpdateFromContentSize has to be called to renew the bars'
 * ranges.
 */
#include "app/timeline/TL_ScrollVisualControl.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

TL_ScrollVisualControl::TL_ScrollVisualControl(TL_VisualControl* parent)
    : TL_ReferenceVisualControl(parent), m_horizontal(nullptr, 0), m_vertical(nullptr, 1), m_viewport(nullptr)
{
    m_viewport.AddListener(*this);
    m_horizontal.SetParent(this);
    m_horizontal.AddListener(*this);
    m_vertical.SetParent(this);
    m_vertical.AddListener(*this);
    // The qualified call is needed: this class's own SetReference would make the viewport its own
    // content.
    TL_ReferenceVisualControl::SetReference(&m_viewport);
}

// The content goes one level deeper. GetReference on this control still returns the viewport, not
// the content.
void TL_ScrollVisualControl::SetReference(TL_VisualControl* content)
{
    m_viewport.SetReference(content);
}

// Only links the control. It is placed, and the bottom bar shortened for it, in the next SetSize.
void TL_ScrollVisualControl::SetLeftBottomControl(TL_VisualControl* control)
{
    m_leftBottom = control;
    if (!control)
        return;
    control->SetParent(this);
    // The window may still be null here; SetBasicWindow passes it on again later.
    control->SetBasicWindow(GetBasicWindow());
}

void TL_ScrollVisualControl::SetBasicWindow(TL_BasicWindow* window)
{
    TL_ReferenceVisualControl::SetBasicWindow(window);
    // Each bar gets an implementation of its own. A null window leaves the bars' implementations
    // as they are.
    if (window) {
        if (TL_BasicWindowImplementation* implementation = window->GetBasicImplementation()) {
            m_horizontal.SetImplementation(implementation->CreateScrollBarImplementation());
            m_vertical.SetImplementation(implementation->CreateScrollBarImplementation());
        }
    }
    if (m_leftBottom)
        m_leftBottom->SetBasicWindow(window);
}

void TL_ScrollVisualControl::SetPosition(int x, int y)
{
    // Skips the base class's pass-on, because the viewport's position is relative to this control
    // and Draw already adds this position to the origin. The bars are placed in SetSize from the
    // position held then, so a move needs a SetSize after it.
    TL_GenericVisualControl::SetPosition(x, y);
}

void TL_ScrollVisualControl::SetSize(int width, int height)
{
    const int th = m_horizontal.GetOrientedWidth();
    const int tv = m_vertical.GetOrientedWidth();
    const int x = GetPositionX();
    const int y = GetPositionY();
    // Calls the generic version so that the viewport does not get the full size. At 300 by 200
    // with bars 16 thick, the viewport gets 284 by 184.
    TL_GenericVisualControl::SetSize(width, height);
    m_viewport.SetSize(width - tv, height - th);
    if (m_leftBottom) {
        const int extra = m_leftBottom->GetWidth();
        m_horizontal.SetSize(width - tv - extra, th);
        // The bars' positions include this control's own position, while the left-bottom control's
        // is relative to it. In the 300 by 200 case, a control 60 wide leaves a bar of 224 that
        // starts at x + 60.
        m_horizontal.SetPosition(x + extra, y + height - th);
        m_leftBottom->SetPosition(0, height - th);
    } else {
        m_horizontal.SetSize(width - tv, th);
        m_horizontal.SetPosition(x, y + height - th);
    }
    m_vertical.SetSize(tv, height - th);
    m_vertical.SetPosition(x + width - tv, y);
    // The bar size is the viewport's extent, not the bar's length: 284 here even where the bar is
    // only 224 long.
    m_horizontal.SetBarSize(width - tv);
    m_vertical.SetBarSize(height - th);
}

// First row of the strip that holds the bottom bar: 184 at height 200 with a bar 16 thick.
int TL_ScrollVisualControl::BarRowTop()
{
    return GetHeight() - m_horizontal.GetOrientedWidth();
}

void TL_ScrollVisualControl::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width,
                                  int height)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const int barTop = BarRowTop();
    if (y < barTop) {
        m_viewport.Draw(toolbox, left, top, x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), width,
                        height);
    }
    // Tests the last row of the repaint area. With the strip at 184, an area of 10 rows from 180
    // ends at 189, so both the viewport and the strip are drawn.
    if (y + height - 1 >= barTop) {
        const int tv = m_vertical.GetOrientedWidth();
        // Fills the corner where the two bars meet, which neither of them covers.
        toolbox->DrawSolidRectangle(left + GetWidth() - tv, top + barTop, tv, m_horizontal.GetOrientedWidth(),
                                    toolbox->GetFaceColor());
        if (m_leftBottom) {
            m_leftBottom->Draw(toolbox, left, top, x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(),
                               width, height);
        }
    }
}

TL_VisualControl* TL_ScrollVisualControl::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    if (y < BarRowTop())
        return m_viewport.OnLeftButtonDown(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags);
    // In the strip only the left-bottom control can take the press; elsewhere in it the answer is
    // null.
    if (m_leftBottom) {
        const int cx = x - m_leftBottom->GetPositionX();
        const int cy = y - m_leftBottom->GetPositionY();
        if (cx >= 0 && cx < m_leftBottom->GetWidth() && cy >= 0 && cy < m_leftBottom->GetHeight())
            return m_leftBottom->OnLeftButtonDown(cx, cy, flags);
    }
    return nullptr;
}

// Unlike the left press, this goes to both parts without a hit test, so each part may get a point
// outside its own area.
void TL_ScrollVisualControl::OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    m_viewport.OnRightButtonDown(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags);
    if (m_leftBottom)
        m_leftBottom->OnRightButtonDown(x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(), flags);
}

void TL_ScrollVisualControl::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    // Both parts hear the release wherever the pointer is, since a drag can end outside the part
    // it began in; the capture tells them whose drag it was.
    if (m_leftBottom)
        m_leftBottom->OnLeftButtonUp(x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(), flags,
                                     capture);
    m_viewport.OnLeftButtonUp(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags, capture);
}

void TL_ScrollVisualControl::OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags)
{
    if (m_leftBottom)
        m_leftBottom->OnLeftDoubleClick(x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(), flags);
    m_viewport.OnLeftDoubleClick(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags);
}

void TL_ScrollVisualControl::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (m_leftBottom)
        m_leftBottom->OnMouseMove(x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(), flags, capture);
    m_viewport.OnMouseMove(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags, capture);
}

void TL_ScrollVisualControl::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (m_leftBottom)
        m_leftBottom->OnMouseTimer(x - m_leftBottom->GetPositionX(), y - m_leftBottom->GetPositionY(), flags, capture);
    m_viewport.OnMouseTimer(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags, capture);
}

void TL_ScrollVisualControl::OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    // Goes to the viewport alone, as does the pause; the left-bottom control hears neither.
    m_viewport.OnContinueMouseOperation(x - m_viewport.GetPositionX(), y - m_viewport.GetPositionY(), flags, capture);
}

void TL_ScrollVisualControl::OnPauseMouseOperation(TL_VisualControl* capture)
{
    m_viewport.OnPauseMouseOperation(capture);
}

void TL_ScrollVisualControl::SetXScrollPosition(int x)
{
    m_horizontal.SetScrollPosition(x);
    // Reads the position back from the bar, so the viewport follows what the bar holds and not the
    // raw argument.
    m_viewport.SetXPortionPosition(m_horizontal.GetScrollPosition());
}

void TL_ScrollVisualControl::SetYScrollPosition(int y)
{
    m_vertical.SetScrollPosition(y);
    m_viewport.SetYPortionPosition(m_vertical.GetScrollPosition());
}

void TL_ScrollVisualControl::UpdateFromContentSize()
{
    TL_VisualControl* content = m_viewport.GetReference();
    // Without content the bars keep their old ranges.
    if (!content)
        return;
    m_horizontal.SetRange(content->GetWidth());
    m_vertical.SetRange(content->GetHeight());
}

void TL_ScrollVisualControl::OnNotified(TL_Notifier* notifier)
{
    if (notifier == &m_horizontal || notifier == &m_vertical) {
        const int x = m_horizontal.GetScrollPosition();
        const int y = m_vertical.GetScrollPosition();
        // Bars that already agree with the viewport cause no redraw and no notification.
        if (x == m_viewport.GetXPortionPosition() && y == m_viewport.GetYPortionPosition())
            return;
        m_viewport.SetXPortionPosition(x);
        m_viewport.SetYPortionPosition(y);
        RefreshScrollablePortion();
        NotifyListeners(kChanged);
    } else if (notifier == &m_viewport) {
        // Stays true while the bars follow the viewport and the listeners are told, so it must be
        // cleared only after NotifyListeners.
        m_inAutomaticScroll = true;
        m_horizontal.SetScrollPosition(m_viewport.GetXPortionPosition());
        m_vertical.SetScrollPosition(m_viewport.GetYPortionPosition());
        NotifyListeners(kChanged);
        m_inAutomaticScroll = false;
    }
}
