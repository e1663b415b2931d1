#pragma once

#include "document/motion/C3DPoint.h"

#include <memory>

// One key of a 3D path: a position at a frame. A key locked in time keeps its (whole) frame; the sampling of the
// curve works out the frames of the others. A constant key on a key locked in time holds the path still until the
// next key locked in time. The space lock is carried for the editors; the sampling does not read it.
class C3DFunctionPoint : public C3DPoint
{
public:
    // The fewest bytes a stored key takes: position, number, frame and the two locks (the constant byte is absent
    // from older files).
    static constexpr unsigned kMinStoredSize = 3 * 4 + 2 + 8 + 1 + 1;

    C3DFunctionPoint() = default;
    C3DFunctionPoint(bool lockedInSpace, bool lockedInTime)
        : m_lockedInTime(lockedInTime), m_lockedInSpace(lockedInSpace)
    {
    }
    C3DFunctionPoint(const C3DFunctionPoint&) = default;
    C3DFunctionPoint& operator=(const C3DFunctionPoint&) = default;
    virtual ~C3DFunctionPoint() = default;

    // A new key of the same class with all of this key's fields.
    virtual std::unique_ptr<C3DFunctionPoint> Clone() const;
    // Position, number (16 bits), frame (64-bit float), space lock, time lock, and from version 53 on the constant
    // flag. A frame that is not a number or lies beyond any scene is damaged data (DB_Exception).
    virtual void Load(CPersistentStore& store);
    virtual void Store(CPersistentStore& store) const;

    short GetPointNumber() const { return m_pointNumber; }
    void SetPointNumber(short number) { m_pointNumber = number; }
    double GetFrame() const { return m_frame; }
    void SetFrame(double frame) { m_frame = frame; }
    bool GetLockedInTime() const { return m_lockedInTime; }
    void SetLockInTime(bool locked) { m_lockedInTime = locked; }
    bool GetLockedInSpace() const { return m_lockedInSpace; }
    void SetLockInSpace(bool locked) { m_lockedInSpace = locked; }
    bool GetConstantKeyFrame() const { return m_constantKeyFrame; }
    void SetConstantKeyFrame(bool constant) { m_constantKeyFrame = constant; }
    C3DPoint GetPosition() const { return *this; }

private:
    short m_pointNumber = 0;
    double m_frame = 0.0;
    bool m_lockedInTime = false;
    bool m_constantKeyFrame = false;
    bool m_lockedInSpace = false;
};
