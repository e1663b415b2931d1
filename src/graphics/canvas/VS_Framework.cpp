#include "graphics/canvas/VS_Framework.h"

namespace {

constinit VS_Framework s_nullFramework;

} // namespace

constinit VS_Framework* VS_Framework::m_pInst = &s_nullFramework;

VS_Framework::~VS_Framework() = default;

VS_Shader* VS_Framework::CreateGradientShader(CM_Color*)
{
    return nullptr;
}

VS_Shader* VS_Framework::CreateTextureShader(BM_Bitmap const*)
{
    return nullptr;
}

VS_Framework* VS_Framework::GetNullFramework()
{
    return &s_nullFramework;
}
