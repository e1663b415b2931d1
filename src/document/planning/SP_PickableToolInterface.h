#pragma once

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_PegLevelObj;

// What a picked scene object tells the scene tool that picked it, and asks it for the cursor over it. The scene
// tools live in the application; the picking objects drawn here reach them only through this interface. Cursors are
// the application's cursor numbers, 1 the plain arrow.
class SP_PickableToolInterface
{
public:
    virtual ~SP_PickableToolInterface() = default;

    virtual void SetSelectedHandle(int handle) = 0;
    virtual void SetSelectedCamera(AS_CameraLevelObj* camera) = 0;
    virtual void SetSelectedPeg(AS_PegLevelObj* peg) = 0;
    virtual void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) = 0;
    virtual void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) = 0;
    virtual void SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber) = 0;
    virtual void SetSelectedGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) = 0;

    virtual int GetHandleHoverCursor(int handle) = 0;
    virtual int GetCameraHoverCursor() = 0;
    virtual int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) = 0;
    virtual int GetDrawingHoverCursor(AS_BaseLevelElement* element) = 0;
    virtual int GetLinkHoverCursor() = 0;
    virtual int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) = 0;
    virtual int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) = 0;

    // Only the select tool takes ghost paths; every other tool leaves them alone and shows the arrow over them.
    virtual bool SelectsGhostSplines() const = 0;
};
