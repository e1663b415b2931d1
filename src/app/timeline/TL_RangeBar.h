#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

// The playback range bar: the range (start to end cell, inclusive) as a sunken box with a diamond handle at each
// end that the user drags, the part past the content drawn darker. A locked bar shows no handles and ignores the
// mouse.
class TL_RangeBar : public TL_GenericVisualControl
{
public:
    static constexpr int kHeight = 23;

    explicit TL_RangeBar(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // On a handle (the end handle where both are under the point): takes the mouse.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;

    // Only store: no clamping, redraw or notification. The cell width is at least 1 pixel.
    void SetMinCellIndex(int cell) { m_start = cell; }
    void SetMaxCellIndex(int cell) { m_end = cell; }
    int GetMinCellIndex() const { return m_start; }
    int GetMaxCellIndex() const { return m_end; }
    void SetCellWidth(int cellWidth) { m_cellWidth = cellWidth < 1 ? 1 : cellWidth; }
    int GetCellWidth() const { return m_cellWidth; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    void SetLastCell(int cell) { m_lastCell = cell; }
    int GetLastCell() const { return m_lastCell; }

    // The dragging setters: they keep start at or before end, repaint and tell code 0. A negative start is
    // ignored; an end equal to the current one changes nothing.
    void SetStartRangePos(int cell);
    void SetEndRangePos(int cell);
    bool TestIfOverSelector(int x, int y) const;

private:
    enum Handle : int
    {
        kStartHandle = 0,
        kEndHandle = 1,
    };

    int HandleGap() const;
    bool IsInEndZone(int x, int y) const;
    bool IsInStartZone(int x, int y) const;
    void MoveDraggedHandle(int x);
    void SetResizeCursor();
    void DrawHandle(TL_GraphicToolbox* toolbox, int column, int top, int textHeight);

    int m_cellWidth = 8;
    int m_start = 0;
    int m_end = 0;
    int m_dragged = kStartHandle;
    bool m_locked = true;
    int m_lastCell = 0;
};
