#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"
#include "document/lipsync/Streams.h"

namespace LS {

class SMatrix;
struct StateElem;

// One hidden Markov model: numStates states, the first (entry) and the last (exit) without output; the emitting
// states are svec[2 ... numStates - 1]; the transition matrix holds natural logarithms, LOG_ZERO for impossible
// transitions, and an exit row of LOG_ZERO. nUse is 0 for a model of one list entry, else the number of entries that
// share it.
struct HMMDef : LipsyncMemoryManagerObject
{
    short numStates = 0;
    short vecSize = 0;
    short swidth[Streams::kMaxStreams + 1] = {}; // swidth[0] streams, swidth[1 ...] their widths
    short sampKind = 0;
    short covKind = 0;
    short durKind = 0;
    StateElem* svec = nullptr;
    SMatrix* transP = nullptr;
    int nUse = 0;
    void* hook = nullptr;
};

} // namespace LS
