/*
 * Draws a bar of equal cells with a box over the range from m_start to m_end, both included, and
 * lets the user drag either end. A press on a handle picks it and captures the mouse; the moves
 * and the release then turn x into a cell and go through the two setters, which keep the start at
 * or before the end, redraw and notify the listeners. A locked bar shows no handles and takes no
 * press.
 */
#include "app/timeline/TL_RangeBar.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <algorithm>

namespace {
constexpr unsigned long kRangeBarBlack = 0x000000;
constexpr int kRangeBarTextPointSize = 12;
constexpr int kRangeBarBeyondShade = -27;
constexpr int kRangeBarBoxLift = 13;

// Each of red, green and blue moved by delta, wrapping within its byte.
unsigned long RangeBarShiftBytes(unsigned long colour, int delta)
{
    // A negative delta becomes a huge unsigned value, but the mask keeps the right low byte: 0xC0
    // with −27 gives 0xA5.
    unsigned long shifted = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned long byte = (((colour >> shift) & 0xFF) + static_cast<unsigned long>(delta)) & 0xFF;
        shifted |= byte << shift;
    }
    return shifted;
}
} // namespace

TL_RangeBar::TL_RangeBar(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(0, kHeight);
}

void TL_RangeBar::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const int w = GetWidth();
    const int h = GetHeight();
    const int cw = m_cellWidth;
    const unsigned long face = toolbox->GetFaceColor();
    toolbox->DrawSolidRectangle(left, top + 1, w, h - 3, face);
    toolbox->DrawLine(left, top, left + w, top, toolbox->GetHilightColor(), 0);
    toolbox->DrawLine(left, top + h - 1, left + w, top + h - 1, toolbox->GetDarkShadowColor(), 0);
    toolbox->DrawLine(left, top + h - 2, left + w, top + h - 2, toolbox->GetShadowColor(), 0);
    toolbox->DrawSolidRectangle(left + m_lastCell * cw, top + 1, w, h - 3,
                                RangeBarShiftBytes(face, kRangeBarBeyondShade));

    int textWidth = 0;
    int textHeight = 0;
    toolbox->ComputeTextDimensions(kRangeBarTextPointSize, UT_String("A"), textWidth, textHeight, 0);
    // The end cell is included, hence the + 1: cells 2 to 5 at a width of 10 give a box from 20 to
    // 60, with the handles on those two edges. It is drawn after the darker area beyond
    // m_lastCell, so it stays visible there.
    toolbox->DrawBox(left + m_start * cw, top + h - textHeight - 7, (m_end - m_start + 1) * cw, textHeight,
                     toolbox->GetShadowColor(), RangeBarShiftBytes(face, kRangeBarBoxLift), toolbox->GetHilightColor(),
                     true, true);
    if (m_locked)
        return;
    // Centres the handles on the box: with a text height of 16 the box runs from h − 23 to h − 7
    // and a handle from h − 19 to h − 11.
    const int handleTop = static_cast<int>(top + h - 7 - 0.75 * textHeight);
    DrawHandle(toolbox, left + (m_end + 1) * cw, handleTop, textHeight);
    DrawHandle(toolbox, left + m_start * cw, handleTop, textHeight);
}

void TL_RangeBar::DrawHandle(TL_GraphicToolbox* toolbox, int column, int top, int textHeight)
{
    const int q = textHeight / 4;
    int corners[4][2] = {{column, top}, {column - q, top + q}, {column, top + textHeight / 2}, {column + q, top + q}};
    toolbox->DrawSolidPolygon(corners, 4, kRangeBarBlack);
}

// Half a cell at most, so that the two zones of a range of one cell, whose edges are one cell
// apart, never overlap; wide cells stop at 4 pixels on each side.
int TL_RangeBar::HandleGap() const
{
    return std::min(m_cellWidth / 2, 4);
}

bool TL_RangeBar::IsInEndZone(int x, int y) const
{
    const int edge = (m_end + 1) * m_cellWidth;
    return x >= edge - HandleGap() && x < edge + HandleGap() && y >= 0 && y < GetHeight();
}

bool TL_RangeBar::IsInStartZone(int x, int y) const
{
    const int edge = m_start * m_cellWidth;
    return x >= edge - HandleGap() && x < edge + HandleGap() && y >= 0 && y < GetHeight();
}

bool TL_RangeBar::TestIfOverSelector(int x, int y) const
{
    return !m_locked && (IsInEndZone(x, y) || IsInStartZone(x, y));
}

void TL_RangeBar::SetResizeCursor()
{
    if (TL_BasicWindow* window = GetBasicWindow())
        window->ChangeCursor(TL_BasicWindowImplementation::kLeftRightCursor);
}

TL_VisualControl* TL_RangeBar::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags)
{
    if (m_locked)
        return nullptr;
    if (IsInEndZone(x, y))
        m_dragged = kEndHandle;
    else if (IsInStartZone(x, y))
        m_dragged = kStartHandle;
    else
        return nullptr;
    SetResizeCursor();
    if (TL_BasicWindow* window = GetBasicWindow())
        window->StartMouseCapture();
    // Moves and the release change the range only when this control comes back to them as the
    // capture.
    return this;
}

// Needs a cell width other than 0. At 200 pixels and cells of 10, a pointer at 250 is held to 199
// and gives cell 19; an end dragged left of the start is stopped by the setter.
void TL_RangeBar::MoveDraggedHandle(int x)
{
    if (m_dragged == kEndHandle)
        SetEndRangePos(std::min(x, GetWidth() - 1) / m_cellWidth);
    else
        SetStartRangePos(std::max(x, 0) / m_cellWidth);
}

void TL_RangeBar::OnMouseMove(int x, int y, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this) {
        SetResizeCursor();
        MoveDraggedHandle(x);
    }
    if (TestIfOverSelector(x, y))
        SetResizeCursor();
}

void TL_RangeBar::OnLeftButtonUp(int x, int, PL_Keyboard::Flags, TL_VisualControl* capture)
{
    if (capture == this)
        MoveDraggedHandle(x);
}

// Each setter clamps against the other end, so the order matters when both change: from 2–5 to
// 8–12 the end must go first, or the start sticks at 5. Listeners are told even if the start stays
// the same.
void TL_RangeBar::SetStartRangePos(int cell)
{
    if (cell < 0)
        return;
    m_start = std::min(cell, m_end);
    Refresh();
    NotifyListeners(kChanged);
}

void TL_RangeBar::SetEndRangePos(int cell)
{
    // Clamped to the start first, so that a move that leaves the end where it was tells nobody.
    const int end = std::max(cell, m_start);
    if (end == m_end)
        return;
    m_end = end;
    Refresh();
    NotifyListeners(kChanged);
}
