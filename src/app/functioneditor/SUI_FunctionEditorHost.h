#pragma once

#include "app/functioneditor/SUI_FECommon.h"

// What the curve view asks of the function editor window that owns it. The editor brackets every editing step of a
// drag (to snap a peg's last frame and refresh its controls) and commits the whole drag as one undoable change.
class SUI_FunctionEditorHost
{
public:
    virtual ~SUI_FunctionEditorHost() = default;

    // Before each step: true for moves, timing changes and handle moves, false for duplications.
    virtual void ViewAreaSelectionWillMove(bool moving) = 0;
    // After each step, with the same flag.
    virtual void ViewAreaSelectionHasMoved(bool moving) = 0;
    // Once when a key or handle drag ends: the working copy is applied to the scene.
    virtual void ViewAreaSelectionEndMove(bool moveMode) = 0;
    // A tool number: the curve view sends add key (Option-click away from a key) and delete key (Shift-Option-click).
    virtual void OnToolBtnClicked(SUI_FECommon::enFEDTools_t tool) = 0;
};
