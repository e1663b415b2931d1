/*
 * Draws the toggle button from its current state and flips that state on a press within its
 * bounds. The next Draw shows the change through the swapped edge colours.
 */
#include "app/timeline/toolkit/TL_ImageButton.h"

#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

void TL_ImageButton::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const unsigned long hilight = toolbox->GetHilightColor();
    const unsigned long dark = toolbox->GetDarkShadowColor();
    const unsigned long face = toolbox->GetFaceColor();
    if (m_down)
        toolbox->DrawBox(left, top, GetWidth(), GetHeight(), dark, face, hilight, true, true);
    else
        toolbox->DrawBox(left, top, GetWidth(), GetHeight(), hilight, face, dark, true, true);
    // A button whose bitmap is not set yet shows its box alone.
    if (m_bitmap) {
        // Half the spare space goes on each side: a 16 pixel bitmap in a 24 pixel button starts 4
        // pixels in. A larger bitmap gets a negative offset and overhangs the box.
        toolbox->DrawBitmap(left + (GetWidth() - m_bitmap->GetWidth()) / 2,
                            top + (GetHeight() - m_bitmap->GetHeight()) / 2, *m_bitmap);
    }
}

TL_VisualControl* TL_ImageButton::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    // The point is relative to the button's own corner, and the right and bottom limits are
    // excluded.
    if (x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight()) {
        // Flipped before the notification, so listeners that call GetState read the new state.
        m_down = !m_down;
        Refresh();
        NotifyListeners(kChanged);
    }
    return nullptr;
}
