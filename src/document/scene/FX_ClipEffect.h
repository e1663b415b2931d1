#pragma once

#include "document/scene/FX_Base.h"

// Marks its effect level as composite: the compositor builds the levels under it as a nested composition that the
// frame renderer draws clipped to the first vector drawing among them. Stored as its type id alone.
class FX_ClipEffect : public FX_Base
{
public:
    FX_ClipEffect() = default;

    static UT_String GetStaticEffectName();

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~FX_ClipEffect() override;
    // One parameter: the group that holds the clip shape.
    std::vector<UT_String> GetParamList() override;
    void Draw(CGraphicOps& ops, int frame) override;
    void Apply(CGraphicOps& ops, int frame) override;
    bool IsComposite() override { return true; }
    UT_String GetEffectName() override { return GetStaticEffectName(); }
    bool IsEffectDynamic() override { return false; }
    int GetEffectType() override { return kClipType; }
    bool IsClonable() const override { return false; }
};
