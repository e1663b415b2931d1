#pragma once

#include "app/timeline/TL_FrameSymbol.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"

#include <vector>

class AS_CompositionOrder;
class AS_PegLevelObj;

// Walks a function of the frame frame by frame and tells, for each frame, whether it is a key, lies in a moving
// segment or shows nothing (before the first key, after the last, in a constant segment). Frames are the
// function's own. The function must not change while the cursor walks it.
class TL_FrameTypeCursor2D
{
public:
    // A null function shows nothing.
    TL_FrameTypeCursor2D(CFunctionBase* function, int startFrame);

    // The type of the current frame; then moves to the next frame.
    TL_PegSymbol::FrameType NextSymbol();

private:
    using Key = CFunctionBase::PointList::const_iterator;

    int m_frame;
    Key m_next;
    Key m_end;
    Key m_last;
    bool m_hasLast = false;
};

// The same over a 3D path: only points locked in time are keys, apart from the path's first point.
class TL_FrameTypeCursor3D
{
public:
    TL_FrameTypeCursor3D(C3DFunction* path, int startFrame);

    TL_PegSymbol::FrameType NextSymbol();

private:
    using Key = C3DFunction::PointList::const_iterator;

    // The next point locked in time after the one given.
    Key NextKey(Key key) const;

    int m_frame;
    Key m_next;
    Key m_end;
    Key m_last;
    bool m_hasLast = false;
};

// Whether any peg below a peg has a key at each of the peg's frames: one path cursor and four function cursors
// (rotation, skew, both scales) per descendant peg, all run on the peg's own time axis.
class TL_FrameTypeChildPegCursor
{
public:
    TL_FrameTypeChildPegCursor(AS_CompositionOrder* order, AS_PegLevelObj* peg);

    // Steps every cursor (so they stay in step) and answers a key when any of them is on one.
    TL_PegSymbol::FrameType NextSymbol();

private:
    std::vector<TL_FrameTypeCursor3D> m_pathCursors;
    std::vector<TL_FrameTypeCursor2D> m_functionCursors;
};
