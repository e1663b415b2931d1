#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"
#include "document/lipsync/Network.h"

namespace LS {

struct NameCell;

// The sub-network a grammar variable stands for, while the grammar is parsed.
struct SubNetDef : LipsyncMemoryManagerObject
{
    NameCell* netId = nullptr;
    Network net;
    SubNetDef* next = nullptr;
};

} // namespace LS
