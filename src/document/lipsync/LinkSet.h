#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

struct Node;

// The successors or predecessors of one or more nodes: nUse nodes share the set (the decoder and the network's
// clean-up negate it for a while to mark a set visited); links[1 ... numLinks] of maxLinks slots; aux is the next
// set of the free list while the set is free, and the set's token in the decoder's link-set mode.
struct LinkSet : LipsyncMemoryManagerObject
{
    int nUse = 0;
    short numLinks = 0;
    short maxLinks = 0;
    Node** links = nullptr;
    void* aux = nullptr;
};

} // namespace LS
