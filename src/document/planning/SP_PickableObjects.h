#pragma once

#include "document/planning/SP_PickableToolInterface.h"
#include "graphics/context/GR_PickableObj.h"

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_PegLevelObj;

// What the scene-view drawing objects name in a picking pass. A picked object tells the scene tool what was hit and
// which cursor to show over it; a higher priority wins when objects of several kinds lie under the cursor. Without a
// tool, a selection does nothing and the cursor is the arrow.
class SP_PickableObject : public GR_PickableObj
{
public:
    static constexpr int s_arrowCursor = 1;

    virtual void PerformSelection(SP_PickableToolInterface* /*tool*/) {}
    virtual int GetHoverCursor(SP_PickableToolInterface* /*tool*/) { return s_arrowCursor; }
    virtual int GetPriority() const { return 1; }
};

// The FOV handle of the camera the view looks through, or a numbered handle of a manipulator.
class SP_PickableHandle : public SP_PickableObject
{
public:
    SP_PickableHandle() = default;
    explicit SP_PickableHandle(int handle) : m_handle(handle) {}
    int GetHandle() const { return m_handle; }
    // The handle's direction on screen, in degrees, for a tool whose cursor follows it.
    double GetScreenAngle() const { return m_screenAngle; }
    void SetScreenAngle(double degrees) { m_screenAngle = degrees; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedHandle(m_handle);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetHandleHoverCursor(m_handle) : s_arrowCursor;
    }

private:
    int m_handle = 0;
    double m_screenAngle = 0.0;
};

// A level of the scene: a camera, a peg's path or an element.
class SP_PickableLevelObj : public SP_PickableObject
{
public:
    explicit SP_PickableLevelObj(AS_DopeSheetLevelObj* level) : m_level(level) {}
    virtual AS_DopeSheetLevelObj* GetLevelObj() const { return m_level; }

private:
    AS_DopeSheetLevelObj* m_level;
};

class SP_PickableCameraLevelObj : public SP_PickableLevelObj
{
public:
    explicit SP_PickableCameraLevelObj(AS_CameraLevelObj* camera);
    AS_CameraLevelObj* GetCamera() const { return m_camera; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedCamera(m_camera);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetCameraHoverCursor() : s_arrowCursor;
    }

private:
    AS_CameraLevelObj* m_camera;
};

// An element drawn in the scene.
class SP_PickableBaseLevelObj : public SP_PickableLevelObj
{
public:
    explicit SP_PickableBaseLevelObj(AS_BaseLevelElement* element);
    AS_BaseLevelElement* GetElement() const { return m_element; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedBaseLevelElement(m_element);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetDrawingHoverCursor(m_element) : s_arrowCursor;
    }

private:
    AS_BaseLevelElement* m_element;
};

// A peg's motion path or pivot path.
class SP_PickablePegLevelObj : public SP_PickableLevelObj
{
public:
    enum PathKind
    {
        eMotionPath = 0,
        ePivotPath = 1,
    };

    SP_PickablePegLevelObj(AS_PegLevelObj* peg, int pathKind);
    int GetPriority() const override { return 2; }
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    // The tool's hover cursor tells the two paths apart.
    int GetPathKind() const { return m_pathKind; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedPeg(m_peg);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetPegHoverCursor(m_peg, m_pathKind == ePivotPath) : s_arrowCursor;
    }

private:
    AS_PegLevelObj* m_peg;
    int m_pathKind;
};

// A key of a peg's motion path, by its point number.
class SP_PickableSplinePointObj : public SP_PickableObject
{
public:
    SP_PickableSplinePointObj(AS_PegLevelObj* peg, int pointNumber) : m_peg(peg), m_pointNumber(pointNumber) {}
    int GetPriority() const override { return 3; }
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    int GetPointNumber() const { return m_pointNumber; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedSplinePoint(m_peg, m_pointNumber);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetSplinePointHoverCursor(m_peg, m_pointNumber) : s_arrowCursor;
    }

private:
    AS_PegLevelObj* m_peg;
    int m_pointNumber;
};

// A frame tick of a peg's motion path (its index from the peg's start frame), or the current-frame ring
// (AS_CellIterator::CURRENT_FRAME); the element is set for a ghost's ring.
class SP_PickableFramePointObj : public SP_PickableObject
{
public:
    SP_PickableFramePointObj(AS_PegLevelObj* peg, int framePoint, AS_BaseLevelElement* element)
        : m_peg(peg), m_framePoint(framePoint), m_element(element)
    {
    }
    int GetPriority() const override { return 3; }
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    int GetFramePoint() const { return m_framePoint; }
    AS_BaseLevelElement* GetElement() const { return m_element; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool)
            tool->SetSelectedFramePoint(m_peg, m_framePoint);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool ? tool->GetFramePointHoverCursor(m_peg, m_framePoint) : s_arrowCursor;
    }

private:
    AS_PegLevelObj* m_peg;
    int m_framePoint;
    AS_BaseLevelElement* m_element;
};

// The ghost path that an element of a peg would follow; only the select tool takes it.
class SP_PickableGhostSpline : public SP_PickableObject
{
public:
    static constexpr int s_selectToolCursor = 3;

    SP_PickableGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) : m_peg(peg), m_element(element) {}
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    AS_BaseLevelElement* GetElement() const { return m_element; }

    void PerformSelection(SP_PickableToolInterface* tool) override
    {
        if (tool && tool->SelectsGhostSplines())
            tool->SetSelectedGhostSpline(m_peg, m_element);
    }
    int GetHoverCursor(SP_PickableToolInterface* tool) override
    {
        return tool && tool->SelectsGhostSplines() ? s_selectToolCursor : s_arrowCursor;
    }

private:
    AS_PegLevelObj* m_peg;
    AS_BaseLevelElement* m_element;
};
