/*
 * Passes scroll bar requests to the attached implementation, looked up anew through Bar() on each
 * call. Nothing is cached here but the orientation, so a value set while no suitable
 * implementation is attached is lost.
 */
#include "app/timeline/toolkit/TL_ScrollBar.h"

#include "app/timeline/toolkit/TL_ScrollBarImplementation.h"

TL_ScrollBarImplementation* TL_ScrollBar::Bar() const
{
    // An implementation of another kind gives null here, just as a missing one does.
    return dynamic_cast<TL_ScrollBarImplementation*>(GetImplementation());
}

void TL_ScrollBar::SetImplementation(TL_VisualControlImplementation* implementation)
{
    // The base class must store the implementation first, because Bar() reads it back. An
    // orientation of 0 becomes horizontal, and any other value, such as 7, becomes vertical.
    TL_NativeVisualControl::SetImplementation(implementation);
    if (TL_ScrollBarImplementation* bar = Bar()) {
        bar->SetOrientation(m_orientation != 0 ? TL_ScrollBarImplementation::kVertical
                                               : TL_ScrollBarImplementation::kHorizontal);
    }
}

void TL_ScrollBar::SetRange(int range)
{
    if (TL_ScrollBarImplementation* bar = Bar())
        bar->SetRange(range);
}

int TL_ScrollBar::GetScrollPosition()
{
    TL_ScrollBarImplementation* bar = Bar();
    return bar ? bar->GetScrollPosition() : 0;
}

void TL_ScrollBar::SetBarSize(int size)
{
    if (TL_ScrollBarImplementation* bar = Bar())
        bar->SetBarSize(size);
}

void TL_ScrollBar::SetScrollPosition(int position)
{
    if (TL_ScrollBarImplementation* bar = Bar())
        bar->SetScrollPosition(position);
}

void TL_ScrollBar::SetScrollIncrement(int increment)
{
    if (TL_ScrollBarImplementation* bar = Bar())
        bar->SetScrollIncrement(increment);
}

int TL_ScrollBar::GetOrientedWidth()
{
    TL_ScrollBarImplementation* bar = Bar();
    return bar ? bar->GetOrientedWidth() : 0;
}
