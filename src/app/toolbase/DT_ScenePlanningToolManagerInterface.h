#pragma once

#include "app/toolbase/DT_ToolManager.h"

class CameraListWidget;
class TL_CommandHandlerQT;

// What the application and the timeline ask of the scene-planning tool manager, which lives above them: its view
// tools, so that the zoom and hand commands switch both editors together, which peg functions a keyframe command of
// the chosen tool touches, and where its select all, deselect and delete go. The scene-planning tools implement it.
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

    // The timeline's command handler, to which select all, deselect and the delete of anything but a motion-path
    // point go; null when the timeline is gone.
    virtual void SetTimelineCommandHandler(TL_CommandHandlerQT* handler) { m_timelineCommandHandler = handler; }
    virtual TL_CommandHandlerQT* GetTimelineCommandHandler() const { return m_timelineCommandHandler; }
    // The tool bars' list of the scene's cameras, which the manager keeps in step with the scene; null when gone.
    virtual void SetCameraList(CameraListWidget* list) { m_cameraList = list; }
    virtual CameraListWidget* GetCameraList() const { return m_cameraList; }

public slots:
    virtual void OnSceneZoomTool() = 0;
    virtual void OnUpdateSceneZoomTool(GUT_CmdUI* cmdUI) = 0;
    virtual void OnSceneGrabberTool() = 0;
    virtual void OnUpdateSceneGrabberTool(GUT_CmdUI* cmdUI) = 0;

private:
    TL_CommandHandlerQT* m_timelineCommandHandler = nullptr;
    CameraListWidget* m_cameraList = nullptr;
};
