/*
 * Marks a drawing as changed and renews its stamp so caches notice.
 */
#include "graphics/drawing/GR_DrawingObj.h"

GR_DrawingObj::GR_DrawingObj() : m_stamp(GR_DrawingObjModif::Fresh()) {}

GR_DrawingObj::~GR_DrawingObj() = default;

void GR_DrawingObj::UpdateModificationFlags()
{
    m_modified = true;
    m_stamp.Renew();
}
