/*
 * Draws stamps from one shared counter, raised first so 0 stays unused.
 */
#include "graphics/drawing/GR_DrawingObjModif.h"

uint64_t GR_DrawingObjModif::m_globalVal = 0;

GR_DrawingObjModif GR_DrawingObjModif::Fresh()
{
    GR_DrawingObjModif stamp;
    stamp.m_value = ++m_globalVal;
    return stamp;
}
