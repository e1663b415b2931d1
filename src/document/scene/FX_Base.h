#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

#include <vector>

class CGraphicOps;

// An effect that an effect level holds: it changes how the levels placed under that level in the composition order
// are drawn. The compositor reads the render kind (GetEffectType) to decide how to fold the effect in.
class FX_Base : public CPersistentObjBase
{
public:
    // The render kinds GetEffectType answers.
    enum EffectType : int
    {
        kColorTransformType = 0,
        kClipType = 2,
    };

    void Load(CPersistentStore& store) override = 0;
    void Store(CPersistentStore& store) const override = 0;
    ~FX_Base() override;
    // The names of the effect's parameters: the effect-creation command makes one parameter-group level per name.
    virtual std::vector<UT_String> GetParamList() = 0;
    virtual void Draw(CGraphicOps& ops, int frame) = 0;
    virtual void Apply(CGraphicOps& ops, int frame) = 0;
    // True when the levels under the effect are composed as a nested composition.
    virtual bool IsComposite() = 0;
    virtual UT_String GetEffectName() = 0;
    // True when the effect changes over frames.
    virtual bool IsEffectDynamic() = 0;
    virtual void SetAllFunctionDuration(int duration);
    virtual int GetEffectType() = 0;
    // The number of frames the effect's functions cover.
    virtual int Range();
    virtual bool IsKeyFrame(int frame);
    virtual bool IsClonable() const = 0;
};
