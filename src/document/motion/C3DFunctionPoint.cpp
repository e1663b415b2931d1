#include "document/motion/C3DFunctionPoint.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cmath>

namespace {

// The version that added the constant flag of keys.
constexpr int kConstantKeyVersion = 53;
// Frames become whole frames by conversion to int; beyond this a stored frame is damaged data.
constexpr double kMaxStoredFrame = 2147483520.0;

} // namespace

std::unique_ptr<C3DFunctionPoint> C3DFunctionPoint::Clone() const
{
    return std::make_unique<C3DFunctionPoint>(*this);
}

void C3DFunctionPoint::Load(CPersistentStore& store)
{
    C3DPoint::Load(store);
    store >> m_pointNumber >> m_frame >> m_lockedInSpace >> m_lockedInTime;
    m_constantKeyFrame = false;
    if (store.GetFileVersion() >= kConstantKeyVersion)
        store >> m_constantKeyFrame;
    if (!(std::fabs(m_frame) < kMaxStoredFrame))
        throw DB_Exception(store.UnexpectedDataMessage());
}

void C3DFunctionPoint::Store(CPersistentStore& store) const
{
    C3DPoint::Store(store);
    store << m_pointNumber << m_frame << m_lockedInSpace << m_lockedInTime << m_constantKeyFrame;
}
