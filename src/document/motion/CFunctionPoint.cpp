/*
 * Holds what keys of different kinds have in common: copying fields across kinds, shifting or
 * scaling, and a stored layout whose field order Load and Store must share.
 */
#include "document/motion/CFunctionPoint.h"

#include "foundation/persist/CPersistentStore.h"

namespace {

// The first file version whose keys carry the constant-key-frame byte.
constexpr int kConstantKeyFrameVersion = 53;

} // namespace

int CFunctionPoint::GetSize() const
{
    return 36;
}

std::unique_ptr<CFunctionPoint> CFunctionPoint::Clone() const
{
    return nullptr;
}

void CFunctionPoint::Convert(const CFunctionPoint& other)
{
    SetPoint(other.GetEW(), other.GetNS());
    m_pointMode = other.m_pointMode;
    m_pointNumber = other.m_pointNumber;
    m_userValue = other.m_userValue;
    m_constantKeyFrame = other.m_constantKeyFrame;
}

void CFunctionPoint::Offset(double dFrame, double dValue, double scale)
{
    SetEW(GetEW() + dFrame);
    // A zero dValue selects scaling, so a pure frame shift must pass scale 1: a value of 5 with
    // scale 2 becomes 10, while dValue 3 makes it 8 whatever the scale.
    if (dValue == 0.0)
        SetNS(GetNS() * scale);
    else
        SetNS(GetNS() + dValue);
}

void CFunctionPoint::Load(CPersistentStore& store)
{
    C2DPoint::Load(store);
    store >> m_pointMode >> m_pointNumber;
    // Reading the flag from an older file would swallow the first byte of whatever follows the
    // key.
    if (store.GetFileVersion() >= kConstantKeyFrameVersion)
        store >> m_constantKeyFrame;
}

void CFunctionPoint::Store(CPersistentStore& store) const
{
    C2DPoint::Store(store);
    store << m_pointMode << m_pointNumber << m_constantKeyFrame;
}

void CFunctionPoint::SetKeyPointValue(double frame, double value, const C2DPoint& /*tangent*/)
{
    SetPoint(frame, value);
}
