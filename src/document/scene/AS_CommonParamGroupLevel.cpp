/*
 * Puts only the shared level block into a drag and reads past that same block on a drop.
 */
#include "document/scene/AS_CommonParamGroupLevel.h"

#include "document/dragdrop/DD_DragDataStore.h"

void AS_CommonParamGroupLevel::CreateLevelProperties(DD_DragDataStore* data) const
{
    StoreLevelProperties(data->GetStore());
}

void AS_CommonParamGroupLevel::DropLevelProperties(DD_DragDataStore* data)
{
    LoadLevelProperties(data->GetStore());
}
