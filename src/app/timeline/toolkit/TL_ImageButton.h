#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

class TL_Bitmap;

// A bevelled toggle button showing a bitmap: a click inside flips its state and tells the listeners (code 0).
class TL_ImageButton : public TL_GenericVisualControl
{
public:
    explicit TL_ImageButton(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

    // Raised when up, sunken when down, the bitmap centred; the repaint area is not used.
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int) override;
    // Never takes the capture.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;

    // Plain access; no repaint.
    void SetState(bool down) { m_down = down; }
    bool GetState() const { return m_down; }
    // Not owned.
    void SetBitmap(TL_Bitmap* bitmap) { m_bitmap = bitmap; }

private:
    bool m_down = false;
    TL_Bitmap* m_bitmap = nullptr;
};
