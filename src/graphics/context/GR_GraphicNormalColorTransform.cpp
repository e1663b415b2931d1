/*
 * Supplies the shared identity transform and the answer without which IsIdentityColorTransform is
 * false.
 */
#include "graphics/context/GR_GraphicNormalColorTransform.h"

bool GR_GraphicNormalColorTransform::IsNormalColorTransform() const
{
    return true;
}

GR_GraphicNormalColorTransform& GR_GraphicNormalColorTransform::GetIdentity()
{
    static GR_GraphicNormalColorTransform s_identity;
    return s_identity;
}
