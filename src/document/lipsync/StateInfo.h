#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

class SVector;
struct StreamElem;

// The output distribution of one emitting state: per stream a mixture (numbered from 1), the streams' weights
// (present whenever there are several streams) and a duration vector (none without durations).
struct StateInfo : LipsyncMemoryManagerObject
{
    void* hook = nullptr;
    int nUse = 0;
    SVector* weights = nullptr;
    StreamElem* pdf = nullptr; // pdf[1 ... streams]
    SVector* dur = nullptr;
};

} // namespace LS
