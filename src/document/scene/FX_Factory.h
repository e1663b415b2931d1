#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

class FX_Base;

// Builds effects by number. A process-wide object made on first use.
class FX_Factory
{
public:
    enum FXType : int
    {
        kColorTransform = 6,
        kClipEffect = 7,
    };

    static FX_Factory* GetInstance();

    // A new effect owned by the caller; null for a number that names no effect.
    static FX_Base* BuildEffect(FXType type);
    // The names of the buildable effects: the colour transform, then the clip effect.
    std::vector<UT_String> GetEffectList() const;

    static FX_Factory* m_pInstance;

private:
    FX_Factory() = default;
};
