#pragma once

#include "graphics/context/GR_PickableObj.h"

class AS_BaseLevelElement;
class AS_PegLevelObj;

// What the scene-view drawing objects name in a picking pass; the scene-planning tools resolve a pick by a dynamic
// cast. A higher priority wins when objects of several kinds lie under the cursor.
class SP_PickableObject : public GR_PickableObj
{
public:
    virtual int GetPriority() const { return 0; }
};

// The FOV handle of the camera the view looks through, or a numbered handle of a manipulator.
class SP_PickableHandle : public SP_PickableObject
{
public:
    SP_PickableHandle() = default;
    explicit SP_PickableHandle(int handle) : m_handle(handle) {}
    int GetHandle() const { return m_handle; }

private:
    int m_handle = 0;
};

// A peg's motion path or pivot path.
class SP_PickablePegLevelObj : public SP_PickableObject
{
public:
    enum PathKind
    {
        eMotionPath = 0,
        ePivotPath = 1,
    };

    SP_PickablePegLevelObj(AS_PegLevelObj* peg, int pathKind) : m_peg(peg), m_pathKind(pathKind) {}
    int GetPriority() const override { return 2; }
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    // The tool's hover cursor tells the two paths apart.
    int GetPathKind() const { return m_pathKind; }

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
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    int GetFramePoint() const { return m_framePoint; }
    AS_BaseLevelElement* GetElement() const { return m_element; }

private:
    AS_PegLevelObj* m_peg;
    int m_framePoint;
    AS_BaseLevelElement* m_element;
};

// The ghost path that an element of a peg would follow.
class SP_PickableGhostSpline : public SP_PickableObject
{
public:
    SP_PickableGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) : m_peg(peg), m_element(element) {}
    AS_PegLevelObj* GetPeg() const { return m_peg; }
    AS_BaseLevelElement* GetElement() const { return m_element; }

private:
    AS_PegLevelObj* m_peg;
    AS_BaseLevelElement* m_element;
};
