#pragma once

#include "document/scene/AS_CommonLevel.h"

// The shared data of camera levels: the name, last clone number and common id of its base, stored as the base.
class AS_CommonCameraLevel : public AS_CommonLevel
{
public:
    AS_CommonCameraLevel() = default;
    explicit AS_CommonCameraLevel(const UT_String& name) : AS_CommonLevel(name) {}
};
