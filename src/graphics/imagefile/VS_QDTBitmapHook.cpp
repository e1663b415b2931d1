/*
 * Takes a unique cache id on construction and marks that id's canvas objects dirty on each change
 * and on destruction.
 */
#include "graphics/imagefile/VS_QDTBitmapHook.h"

#include "graphics/canvas/VS_CanvasObjManager.h"

VS_QDTBitmapHook::VS_QDTBitmapHook() : m_id(VS_CanvasObjManager::Instance()->GetUniqueId()) {}

VS_QDTBitmapHook::~VS_QDTBitmapHook()
{
    VS_CanvasObjManager::Instance()->MarkAllCanvasObjAsDirty(m_id);
}

void VS_QDTBitmapHook::NotifyChange()
{
    VS_CanvasObjManager::Instance()->MarkAllCanvasObjAsDirty(m_id);
}
