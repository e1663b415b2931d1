#pragma once

#include "document/scene/AS_CommonLevel.h"

// The shared data of camera levels. So far the name and id of its base; the camera's functions come with the camera
// level proper.
class AS_CommonCameraLevel : public AS_CommonLevel
{
public:
    AS_CommonCameraLevel() = default;
    explicit AS_CommonCameraLevel(const UT_String& name) : AS_CommonLevel(name) {}
};
