#pragma once

#include "document/scene/AS_CommonDrawingLevel.h"

// The shared data of bitmap drawing levels: one TGA picture per drawing in the scene's "Bitmap" folder.
class AS_CommonBitmapDrawingLevel : public AS_CommonDrawingLevel
{
public:
    AS_CommonBitmapDrawingLevel() = default;
    AS_CommonBitmapDrawingLevel(const UT_String& name, const AS_CommonLevelId& id) : AS_CommonDrawingLevel(name, id) {}

    UT_String GetExtension() const override;
    UT_String GetSubDir() const override;
    GR_DrawingObj* Create() override;
    void Load(GR_DrawingObj* content, const UT_String& name) override;
    // A drawing without a picture has nothing to write.
    void Save(GR_DrawingObj* content, const UT_String& name) override;
    using AS_CommonDrawingLevel::Load;
};
