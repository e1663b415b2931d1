#pragma once

#include "document/scene/AS_CommonLevel.h"

// The shared data of a sound level and its clones (and of media-link levels): the name and id of its base.
class AS_CommonSoundLevel : public AS_CommonLevel
{
public:
    AS_CommonSoundLevel() = default;
    explicit AS_CommonSoundLevel(const UT_String& name) : AS_CommonLevel(name) {}
};
