/*
 * Accepts vector, image and text drawings and returns without reading any argument or touching the
 * context.
 */
#include "graphics/context/GR_NullRendererAdaptor.h"

void GR_NullRendererAdaptor::DrawVector(CGraphicOps& /*context*/, const GR_Layer* /*layer*/) {}

void GR_NullRendererAdaptor::DrawImage(CGraphicOps& /*context*/, BM_QDTBitmap* /*bitmap*/) {}

void GR_NullRendererAdaptor::DrawText(CGraphicOps& /*context*/, const GR_TextLayerInterface* /*textLayer*/) {}
