#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

// The mark a track shows in one of its cells. Symbols are shared by every cell that shows the same thing, so the
// row places one and sets its selected look just before drawing it. Draw takes the cell's width and height in its
// last two arguments; the two before them are not used.
class TL_FrameSymbol : public TL_GenericVisualControl
{
public:
    explicit TL_FrameSymbol(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

    void SetSelectMode(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }

protected:
    // White on a selected cell.
    unsigned long MarkColour(unsigned long colour) const;

private:
    bool m_selected = false;
};

// Where a drawing starts (a post with a bar to the cell's right edge) or repeats the previous cell's drawing (the
// bar running through the cell).
class TL_DrawingSymbol : public TL_FrameSymbol
{
public:
    enum Kind : int
    {
        kNone = 0,
        kStart = 1,
        kRepeat = 2,
    };

    TL_DrawingSymbol(TL_VisualControl* parent, int kind) : TL_FrameSymbol(parent), m_kind(kind) {}

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height) override;
    int GetKind() const { return m_kind; }

private:
    int m_kind;
};

// A key frame of an effect: a filled block in the cell.
class TL_KeyFrameSymbol : public TL_FrameSymbol
{
public:
    explicit TL_KeyFrameSymbol(TL_VisualControl* parent) : TL_FrameSymbol(parent) {}

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height) override;
};

// Which of a peg's functions have a key or move at one frame: the motion path (a block across the middle), rotation
// and skew (a line near the top), the scales (a line near the bottom) and the keys of the pegs below it. Keys are
// short bold marks; moving segments span the cell so that neighbouring cells join into lines.
class TL_PegSymbol : public TL_FrameSymbol
{
public:
    enum FrameType : int
    {
        kNothing = 0,
        kMoving = 1,
        kKey = 2,
    };

    TL_PegSymbol(TL_VisualControl* parent, FrameType motionPath, FrameType rotation, FrameType scale,
                 FrameType childPeg)
        : TL_FrameSymbol(parent), m_motionPath(motionPath), m_rotation(rotation), m_scale(scale), m_childPeg(childPeg)
    {
    }

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height) override;

    FrameType GetMotionPathType() const { return m_motionPath; }
    FrameType GetRotationType() const { return m_rotation; }
    FrameType GetScaleType() const { return m_scale; }
    FrameType GetChildPegType() const { return m_childPeg; }

private:
    unsigned long TypeColour(FrameType type) const;

    FrameType m_motionPath;
    FrameType m_rotation;
    FrameType m_scale;
    FrameType m_childPeg;
};
