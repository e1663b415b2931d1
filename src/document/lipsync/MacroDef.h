#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

struct NameCell;

// A named model part shared through the macro list: its type letter ('u' mean, 'v' variance, 'i' inverse
// covariance, 'x' transform, 'd' duration, 'w' stream weights, 'm' mixture density, 's' state, 't' transition
// matrix), its name and the part.
struct MacroDef : LipsyncMemoryManagerObject
{
    char type = 0;
    NameCell* id = nullptr;
    void* structure = nullptr;
    MacroDef* next = nullptr;
};

} // namespace LS
