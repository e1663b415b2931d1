#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

struct LinkSet;
struct NameCell;

// A node of a recognition network: a model (null for a glue node, which only joins others), the label the decoder
// outputs for it (null for none), its successors and predecessors (sets that several nodes may share), the next
// node of the chain that holds every node of a network, and a pointer for the node's users (its clone while
// cloning, its model instance in the decoder).
struct Node : LipsyncMemoryManagerObject
{
    NameCell* model = nullptr;
    NameCell* label = nullptr;
    LinkSet* succ = nullptr;
    LinkSet* pred = nullptr;
    Node* chain = nullptr;
    void* aux = nullptr;
};

} // namespace LS
