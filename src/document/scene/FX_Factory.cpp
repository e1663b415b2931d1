/*
 * Turns effect numbers into new effect objects and lists the effect names. A new kind needs both a
 * case in BuildEffect and an entry in GetEffectList, since neither is derived from the other.
 */
#include "document/scene/FX_Factory.h"

#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"

FX_Factory* FX_Factory::m_pInstance = nullptr;

FX_Factory* FX_Factory::GetInstance()
{
    // Lives until the process ends; nothing in it needs destroying.
    static FX_Factory s_instance;
    m_pInstance = &s_instance;
    return m_pInstance;
}

FX_Base* FX_Factory::BuildEffect(FXType type)
{
    switch (type) {
    case kColorTransform:
        return new FX_ColorTransform();
    case kClipEffect:
        return new FX_ClipEffect();
    }
    // Reached when a number cast to FXType matches no case.
    return nullptr;
}

std::vector<UT_String> FX_Factory::GetEffectList() const
{
    return {FX_ColorTransform::GetStaticEffectName(), FX_ClipEffect::GetStaticEffectName()};
}
