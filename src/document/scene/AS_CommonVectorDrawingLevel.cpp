/*
 * Supplies the vector-specific parts of a drawing level: the file extension, the folder name, an
 * empty drawing object, and reading and writing through the database manager. Loading and saving
 * both resolve the name with RequireFileSpec and pass the level's palettes along.
 */
#include "document/scene/AS_CommonVectorDrawingLevel.h"

#include "foundation/config/config.h"
#include "foundation/database/CDatabaseManager.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

UT_String AS_CommonVectorDrawingLevel::GetExtension() const
{
    return config::GetDrawingExtension();
}

UT_String AS_CommonVectorDrawingLevel::GetSubDir() const
{
    return UT_String("Drawing");
}

GR_DrawingObj* AS_CommonVectorDrawingLevel::Create()
{
    return new GR_VectorDrawingObj();
}

void AS_CommonVectorDrawingLevel::Load(GR_DrawingObj* content, const UT_String& name)
{
    CDatabaseManager::LoadVectorObj(RequireFileSpec(name), content, GetPalettes());
}

void AS_CommonVectorDrawingLevel::Save(GR_DrawingObj* content, const UT_String& name)
{
    CDatabaseManager::StoreVectorObj(RequireFileSpec(name), content, GetPalettes());
}
