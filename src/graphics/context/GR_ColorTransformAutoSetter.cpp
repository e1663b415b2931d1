/*
 * Swaps a colour transform into a drawing context and, in the destructor, hands back the one that
 * SetColorTransform returned at the swap.
 */
#include "graphics/context/GR_ColorTransformAutoSetter.h"

#include "graphics/context/CGraphicOps.h"

GR_ColorTransformAutoSetter::GR_ColorTransformAutoSetter(CGraphicOps& context) : m_context(&context) {}

GR_ColorTransformAutoSetter::GR_ColorTransformAutoSetter(CGraphicOps& context, GR_GraphicOpsColorTransform* transform)
    : m_context(&context)
{
    Set(transform);
}

GR_ColorTransformAutoSetter::~GR_ColorTransformAutoSetter()
{
    // With nothing saved, the context keeps the transform it has at that moment.
    if (m_saved)
        m_context->SetColorTransform(m_saved);
}

void GR_ColorTransformAutoSetter::Set(GR_GraphicOpsColorTransform* transform)
{
    GR_GraphicOpsColorTransform* const previous = m_context->SetColorTransform(transform);
    // A second Set keeps the transform that was there before the first.
    if (!m_saved)
        m_saved = previous;
}
