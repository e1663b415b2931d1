#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

// A cursor that sits on one cell and is dragged along the cells, between a minimum and a maximum cell index. It
// draws nothing itself; the kinds draw the cursor.
class TL_DragSelector : public TL_GenericVisualControl
{
public:
    explicit TL_DragSelector(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

    void Draw(TL_GraphicToolbox*, int, int, int, int, int, int) override {}
    // Inside the control: moves the cursor there, takes the mouse and tells 9898.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    // With this selector holding the mouse: 9899, then the cursor follows.
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;

    virtual bool toSelect(int x, int y) { return TestIfOverSelector(x, y); }
    virtual int GetCursorPosition() const { return m_cursor; }
    // With redraw the old and the new cell are repainted. Tells nothing.
    virtual void SetCursorPosition(int cell, bool redraw);
    // The setters only store: they neither move the cursor nor redraw. The cell width is at least 1 pixel.
    virtual void SetCellWidth(int cellWidth) { m_cellWidth = cellWidth < 1 ? 1 : cellWidth; }
    virtual void SetMinCellIndex(int cell) { m_minCell = cell; }
    virtual void SetMaxCellIndex(int cell) { m_maxCell = cell; }
    virtual int GetMinCellIndex() const { return m_minCell; }
    virtual int GetMaxCellIndex() const { return m_maxCell; }

    // Moves the cursor to the cell under x, kept within the limits (the maximum wins when they cross); when the
    // cell changes, repaints and tells 2. True when it moved.
    bool SetNewVisualPos(int x);
    int GetCellWidth() const { return m_cellWidth; }
    bool TestIfOverSelector(int x, int y) const;

protected:
    // Inside the control: moves the cursor under x, takes the mouse and tells 9898; false outside.
    bool StartDrag(int x, int y);

private:
    void InvalidateCell(int cell);

    int m_cursor = 0;
    int m_cellWidth = 8;
    int m_minCell = 0;
    int m_maxCell = 0;
};

// The current-frame marker: a red pentagon pointing down over its cell.
class TL_CurrentFrameSelector : public TL_DragSelector
{
public:
    explicit TL_CurrentFrameSelector(TL_VisualControl* parent) : TL_DragSelector(parent) {}

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // Inside the control: moves there, takes the mouse, tells 9898 and then 2 even when the cell stayed.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    // With this marker holding the mouse: the marker follows, then 9899.
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    // Follows the pointer as a move does.
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
};
