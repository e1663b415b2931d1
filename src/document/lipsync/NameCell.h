#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

struct MacroDef;
struct SubNetDef;

// A name interned once in the recogniser's name table; names are compared by their cells. The text and the cell live
// in the recogniser's allocator.
struct NameCell : LipsyncMemoryManagerObject
{
    char* name = nullptr;
    // The macro the name names (set by the model reader).
    MacroDef* macro = nullptr;
    // The sub-network of a grammar variable while its definition exists (set by the grammar parser).
    SubNetDef* subnet = nullptr;
    // The bigram row of the name, 0 when none.
    int aux = 0;
    // The next cell of the same bucket.
    NameCell* next = nullptr;
};

} // namespace LS
