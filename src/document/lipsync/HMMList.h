#pragma once

namespace LS {

struct HMMDef;
struct NameCell;

// A model of the list: the logical name it is known by, the physical name of its definition, and the model.
struct HMMEntry
{
    NameCell* logical = nullptr;
    NameCell* physical = nullptr;
    HMMDef* hmm = nullptr;
};

// The model set: its entries (numbered from 1) and each distinct physical model once (numbered from 1), in the
// order of first appearance.
struct HMMList
{
    short numLogical = 0;
    short numPhysical = 0;
    HMMEntry* entries = nullptr; // entries[1 ... numLogical]
    HMMDef** pList = nullptr;    // pList[1 ... numPhysical]
};

} // namespace LS
