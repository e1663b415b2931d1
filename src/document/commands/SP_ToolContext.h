#pragma once

class CAnimationSetObj;
class CGraphicOps;
class UT_UndoRedoManager;

// What a scene-planning tool lends its manipulators for the length of a drag: the project, the history that takes
// the finished drag, the drawing context of the view under the pointer and the tool's mode. The drawing tools
// implement it; the manipulators never reach further up.
class SP_ToolContext
{
public:
    // The mode the motion-path point tool sets while it moves a path through a child of the peg.
    static constexpr int s_moveByChildMode = 4;

    virtual ~SP_ToolContext() = default;

    virtual CAnimationSetObj* GetAnimationSet() const = 0;
    virtual UT_UndoRedoManager& GetUndoRedoManager() const = 0;
    // Null when the tool has no view at hand.
    virtual CGraphicOps* GetGraphicOps() const = 0;
    virtual int GetMode() const = 0;
};
