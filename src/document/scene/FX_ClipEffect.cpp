/*
 * Supplies the clip effect's texts. Load, store, draw and apply are empty because the effect holds
 * no data and is recognised by its kind and composite flag.
 */
#include "document/scene/FX_ClipEffect.h"

#include "document/scene/FX_Strings.h"

FX_ClipEffect::~FX_ClipEffect() = default;

UT_String FX_ClipEffect::GetStaticEffectName()
{
    return FX_Strings::Load("IDS_FX_CLIP_MASK_DEFAULT");
}

void FX_ClipEffect::Load(CPersistentStore&) {}

void FX_ClipEffect::Store(CPersistentStore&) const {}

std::vector<UT_String> FX_ClipEffect::GetParamList()
{
    return {FX_Strings::Load("IDS_FX_CLIP_PARAM_DEFAULT")};
}

void FX_ClipEffect::Draw(CGraphicOps&, int) {}

void FX_ClipEffect::Apply(CGraphicOps&, int) {}
