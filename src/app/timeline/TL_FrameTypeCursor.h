#pragma once

#include "app/timeline/TL_FrameSymbol.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"

#include <vector>

class AS_CompositionOrder;
class AS_PegLevelObj;

// The walk of the cursors below over a list of keys in frame order: Keys says what a key's frame is, whether its
// segment is constant and which key comes next.
template <typename Keys> class TL_FrameTypeWalk
{
public:
    using Key = typename Keys::Key;

    TL_FrameTypeWalk(Key begin, Key end, int startFrame) : m_frame(startFrame), m_next(begin), m_end(end), m_last(end)
    {
        while (m_next != m_end && Keys::FrameOf(*m_next) <= startFrame)
            PassNext();
        // Past the last key nothing is shown.
        if (m_next == m_end)
            m_hasLast = false;
    }

    TL_PegSymbol::FrameType NextSymbol()
    {
        if (m_next == m_end)
            return TL_PegSymbol::kNothing;
        if (Keys::FrameOf(*m_next) <= m_frame)
            PassNext();
        TL_PegSymbol::FrameType type = TL_PegSymbol::kNothing;
        if (m_hasLast) {
            if (Keys::FrameOf(*m_last) == m_frame)
                type = TL_PegSymbol::kKey;
            else if (!(*m_last)->GetConstantKeyFrame())
                type = TL_PegSymbol::kMoving;
        }
        ++m_frame;
        return type;
    }

private:
    void PassNext()
    {
        m_last = m_next;
        m_hasLast = true;
        m_next = Keys::After(m_next, m_end);
    }

    int m_frame;
    Key m_next;
    Key m_end;
    Key m_last;
    bool m_hasLast = false;
};

// The keys of a function of the frame: every point, at its x.
struct TL_FunctionKeys
{
    using Key = CFunctionBase::PointList::const_iterator;
    static double FrameOf(const CFunctionBase::PointList::value_type& point) { return point->GetEW(); }
    static Key After(Key key, Key) { return ++key; }
};

// The keys of a 3D path: the first point and the points locked in time, at their time.
struct TL_PathKeys
{
    using Key = C3DFunction::PointList::const_iterator;
    static double FrameOf(const C3DFunction::PointList::value_type& point) { return point->GetFrame(); }
    static Key After(Key key, Key end)
    {
        ++key;
        while (key != end && !(*key)->GetLockedInTime())
            ++key;
        return key;
    }
};

// Walks a function of the frame frame by frame and tells, for each frame, whether it is a key, lies in a moving
// segment or shows nothing (before the first key, after the last, in a constant segment). Frames are the
// function's own. The function must not change while the cursor walks it.
class TL_FrameTypeCursor2D
{
public:
    // A null function shows nothing.
    TL_FrameTypeCursor2D(CFunctionBase* function, int startFrame);

    // The type of the current frame; then moves to the next frame.
    TL_PegSymbol::FrameType NextSymbol() { return m_walk.NextSymbol(); }

private:
    TL_FrameTypeWalk<TL_FunctionKeys> m_walk;
};

// The same over a 3D path: only points locked in time are keys, apart from the path's first point.
class TL_FrameTypeCursor3D
{
public:
    TL_FrameTypeCursor3D(C3DFunction* path, int startFrame);

    TL_PegSymbol::FrameType NextSymbol() { return m_walk.NextSymbol(); }

private:
    TL_FrameTypeWalk<TL_PathKeys> m_walk;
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
