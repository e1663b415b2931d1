#pragma once

#include "document/motion/C3DFunctionPoint.h"

// One key of a motion path, with the tension, continuity and bias that shape the spline through it.
class CCatmullPoint : public C3DFunctionPoint
{
public:
    // The shape comes from the scene preferences for new keys.
    CCatmullPoint();
    CCatmullPoint(bool lockedInSpace, bool lockedInTime);
    CCatmullPoint(bool lockedInSpace, bool lockedInTime, float tension, float continuity, float bias)
        : C3DFunctionPoint(lockedInSpace, lockedInTime), m_tension(tension), m_continuity(continuity), m_bias(bias)
    {
    }
    CCatmullPoint(const CCatmullPoint&) = default;
    CCatmullPoint& operator=(const CCatmullPoint&) = default;

    std::unique_ptr<C3DFunctionPoint> Clone() const override;
    // The key's fields, then tension, continuity and bias as 32-bit floats.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    float GetTension() const { return m_tension; }
    float GetContinuity() const { return m_continuity; }
    float GetBias() const { return m_bias; }
    void SetTension(float tension) { m_tension = tension; }
    void SetContinuity(float continuity) { m_continuity = continuity; }
    void SetBias(float bias) { m_bias = bias; }
    // Takes the shape for new keys from the preferences.
    void SetShapeFromPreferences();

private:
    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    float m_bias = 0.0f;
};
