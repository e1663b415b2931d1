#pragma once

#include "document/scene/AS_CommonLevel.h"

// The shared data of vector drawing levels. So far the name and id of its base; the drawings come with the drawing
// levels proper.
class AS_CommonVectorDrawingLevel : public AS_CommonLevel
{
public:
    AS_CommonVectorDrawingLevel() = default;
    explicit AS_CommonVectorDrawingLevel(const UT_String& name) : AS_CommonLevel(name) {}
};
