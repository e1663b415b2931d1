#pragma once

#include "app/toolbase/DT_ToolManager.h"

// What the application and the timeline ask of the scene-planning tool manager, which lives above them: its view
// tools, so that the zoom and hand commands switch both editors together, and which peg functions a keyframe
// command of the chosen tool touches. The scene-planning tools implement it.
class DT_ScenePlanningToolManagerInterface : public DT_ToolManager
{
    Q_OBJECT

public:
    // The numbers of its view tools.
    static constexpr int s_grabberTool = 7;
    static constexpr int s_zoomTool = 8;

    using DT_ToolManager::DT_ToolManager;

    // The current tool's number: 1 select to 8 zoom.
    virtual int GetCurrentToolID() const = 0;
    // The peg functions a keyframe command touches for the chosen tool; a flag it does not concern keeps the
    // caller's value.
    virtual void HintApplyOnFunction(bool& motionPath, bool& scale, bool& rotation, bool& skew) const = 0;
    // Whether the transform tool receives the input now (chosen, and no temporary tool in its place).
    virtual bool IsTransformToolCurrent() const = 0;

public slots:
    virtual void OnSceneZoomTool() = 0;
    virtual void OnUpdateSceneZoomTool(GUT_CmdUI* cmdUI) = 0;
    virtual void OnSceneGrabberTool() = 0;
    virtual void OnUpdateSceneGrabberTool(GUT_CmdUI* cmdUI) = 0;
};
