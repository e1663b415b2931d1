#pragma once

#include "document/scene/AS_CommonLevel.h"

// The shared data of peg levels. So far the name and id of its base; the motion functions come with the peg level
// proper.
class AS_CommonPegLevel : public AS_CommonLevel
{
public:
    AS_CommonPegLevel() = default;
    explicit AS_CommonPegLevel(const UT_String& name) : AS_CommonLevel(name) {}
};
