/*
 * Builds, clones and persists the keys of a spline; a key made without an explicit shape takes its
 * three shape values from the scene preferences at construction, and Load later replaces them with
 * the stored ones.
 */
#include "document/motion/CCatmullPoint.h"

#include "document/motion/SceneKeyPreferences.h"
#include "foundation/persist/CPersistentStore.h"

CCatmullPoint::CCatmullPoint()
{
    SetShapeFromPreferences();
}

CCatmullPoint::CCatmullPoint(bool lockedInSpace, bool lockedInTime) : C3DFunctionPoint(lockedInSpace, lockedInTime)
{
    SetShapeFromPreferences();
}

void CCatmullPoint::SetShapeFromPreferences()
{
    m_tension = SceneKeyPreferences::Tension();
    m_continuity = SceneKeyPreferences::Continuity();
    m_bias = SceneKeyPreferences::Bias();
}

std::unique_ptr<C3DFunctionPoint> CCatmullPoint::Clone() const
{
    return std::make_unique<CCatmullPoint>(*this);
}

void CCatmullPoint::Load(CPersistentStore& store)
{
    C3DFunctionPoint::Load(store);
    // The order must match Store: all three have the same type, so swapped values would load
    // without an error.
    store >> m_tension >> m_continuity >> m_bias;
}

void CCatmullPoint::Store(CPersistentStore& store) const
{
    C3DFunctionPoint::Store(store);
    store << m_tension << m_continuity << m_bias;
}
