/*
 * Passes the stencil calls on to whichever canvas Attach last set, testing the pointer each time
 * because an adaptor starts out with none.
 */
#include "graphics/context/GR_RendererAdaptor.h"

#include "graphics/canvas/VS_Canvas.h"

GR_RendererAdaptor::~GR_RendererAdaptor() = default;

void GR_RendererAdaptor::BeginStencil(bool inverted)
{
    if (m_canvas)
        m_canvas->BeginStencil(inverted, nullptr, VS_Vector(), VS_Vector());
}

void GR_RendererAdaptor::EndStencil()
{
    if (m_canvas)
        m_canvas->EndStencil();
}

void GR_RendererAdaptor::ClearStencil()
{
    if (m_canvas)
        m_canvas->ClearStencil();
}
