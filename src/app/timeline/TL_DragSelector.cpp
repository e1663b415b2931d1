/*
 * Turns mouse positions into a cell index and keeps the cursor on that cell while the mouse is
 * held. A press inside the control starts the drag and captures the mouse; moves and the release
 * count only while this control holds the capture. Changes of cell during a drag go through
 * SetNewVisualPos, which limits the index, repaints and notifies the listeners. The current-frame
 * marker adds its drawing and its own order of notices.
 */
#include "app/timeline/TL_DragSelector.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <algorithm>

namespace {
// The lowest byte is red.
constexpr unsigned long kCurrentFrameRed = 0x0000FF;
constexpr unsigned long kCurrentFrameLight = 0xC4C4FF;
constexpr unsigned long kCurrentFrameDark = 0x000080;
// The widest the marker gets, and its width plus the gap it leaves in wide cells.
constexpr int kCurrentFrameWidth = 7;
constexpr int kCurrentFrameSpan = 8;
} // namespace

// The right edge belongs to the next cell: with cells of 8 pixels, cell 3 covers x from 24 to 31.
bool TL_DragSelector::TestIfOverSelector(int x, int y) const
{
    return x >= m_cursor * m_cellWidth && x < (m_cursor + 1) * m_cellWidth && y >= 0 && y < GetHeight();
}

void TL_DragSelector::InvalidateCell(int cell)
{
    TL_BasicWindow* window = GetBasicWindow();
    if (!window)
        return;
    const UT_Rect area = GetBaseVisibleRectangle(UT_Rect(cell * m_cellWidth, 0, (cell + 1) * m_cellWidth, GetHeight()));
    if (area.Right() != area.Left() && area.Bottom() != area.Top())
        window->Invalidate(area);
}

void TL_DragSelector::SetCursorPosition(int cell, bool redraw)
{
    // The old cell must be invalidated before m_cursor changes, or the old marker would stay on
    // screen.
    if (redraw)
        InvalidateCell(m_cursor);
    m_cursor = cell;
    if (redraw)
        InvalidateCell(m_cursor);
}

bool TL_DragSelector::SetNewVisualPos(int x)
{
    // With cells of 8 pixels, x = 50 falls in cell 6; a maximum of 4 brings it back to 4.
    // SetCellWidth keeps the divisor at 1 or more.
    int cell = std::max(x, 0) / m_cellWidth;
    cell = std::max(cell, GetMinCellIndex());
    cell = std::min(cell, GetMaxCellIndex());
    if (cell == GetCursorPosition())
        return false;
    SetCursorPosition(cell, true);
    NotifyListeners(kSelectorMoved);
    return true;
}

bool TL_DragSelector::StartDrag(int x, int y)
{
    if (x < 0 || x >= GetWidth() || y < 0 || y >= GetHeight())
        return false;
    // The cursor moves first, so a listener told of the start already reads the pressed cell.
    SetNewVisualPos(x);
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartMouseCapture();
    NotifyListeners(kSelectorDragStarted);
    return true;
}

TL_VisualControl* TL_DragSelector::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    return StartDrag(x, y) ? this : nullptr;
}

void TL_DragSelector::OnLeftButtonUp(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture != this)
        return;
    NotifyListeners(kSelectorDragEnded);
    SetNewVisualPos(x);
}

void TL_DragSelector::OnMouseMove(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this)
        SetNewVisualPos(x);
}

void TL_CurrentFrameSelector::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int cw = GetCellWidth();
    const int h = GetHeight();
    const int cellLeft = originX + GetPositionX() + GetCursorPosition() * cw;
    const int top = originY + GetPositionY();
    // A 12 pixel cell gives an inset of 2 and a marker from 2 to 8 with its tip at 5. A 6 pixel
    // cell gives no inset, a marker from 0 to 4 and its tip at 2.
    const bool wide = cw >= kCurrentFrameSpan;
    const int inset = wide ? (cw - kCurrentFrameSpan) / 2 : 0;
    const int width = wide ? kCurrentFrameWidth : cw - 1;
    const int l = cellLeft + inset;
    const int r = l + width - 1;
    const int m = cellLeft + (cw - 2) / 2;
    int corners[5][2] = {{l, top}, {r, top}, {r, top + h - 6}, {m, top + h - 1}, {l, top + h - 6}};
    toolbox->DrawSolidPolygon(corners, 5, kCurrentFrameRed);
    // The edges are drawn over the filled shape, light at the top and left and dark elsewhere,
    // which makes it look raised.
    toolbox->DrawLine(l, top, r, top, kCurrentFrameLight, 0);
    toolbox->DrawLine(l, top + h - 6, l, top, kCurrentFrameLight, 0);
    toolbox->DrawLine(r, top + 1, r, top + h - 6, kCurrentFrameDark, 0);
    toolbox->DrawLine(r, top + h - 6, m, top + h - 1, kCurrentFrameDark, 0);
    toolbox->DrawLine(m, top + h - 1, l, top + h - 6, kCurrentFrameDark, 0);
}

TL_VisualControl* TL_CurrentFrameSelector::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    if (!StartDrag(x, y))
        return nullptr;
    // The owner reads the frame on every press, also one that left the marker where it was.
    NotifyListeners(kSelectorMoved);
    return this;
}

void TL_CurrentFrameSelector::OnLeftButtonUp(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture != this)
        return;
    // The other way round than in the base class: the marker is on its final cell when listeners
    // hear that the drag has ended.
    SetNewVisualPos(x);
    NotifyListeners(kSelectorDragEnded);
}

void TL_CurrentFrameSelector::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    // The capture test in OnMouseMove applies here too, so ticks outside a drag do nothing.
    OnMouseMove(x, y, flags, capture);
}
