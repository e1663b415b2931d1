#pragma once

#include "document/scene/AS_CommonDrawingLevel.h"

// The shared data of vector drawing levels: drawing files in the scene's "Drawing" folder with the application's
// drawing file extension.
class AS_CommonVectorDrawingLevel : public AS_CommonDrawingLevel
{
public:
    AS_CommonVectorDrawingLevel() = default;
    AS_CommonVectorDrawingLevel(const UT_String& name, const AS_CommonLevelId& id) : AS_CommonDrawingLevel(name, id) {}

    UT_String GetExtension() const override;
    UT_String GetSubDir() const override;
    GR_DrawingObj* Create() override;
    void Load(GR_DrawingObj* content, const UT_String& name) override;
    void Save(GR_DrawingObj* content, const UT_String& name) override;
    using AS_CommonDrawingLevel::Load;
};
