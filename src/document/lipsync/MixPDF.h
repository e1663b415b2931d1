#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

class SVector;
class SMatrix;

// One Gaussian of a mixture: its mean and its covariance in the model set's covariance kind (variances, the inverse
// covariance stored in full and symmetric, or a transform), and its constant; gConst is -1e10 until known.
struct MixPDF : LipsyncMemoryManagerObject
{
    void* hook = nullptr;
    int nUse = 0;
    SVector* mean = nullptr;
    SVector* var = nullptr;   // DIAGC
    SMatrix* inv = nullptr;   // FULLC
    SMatrix* xform = nullptr; // XFORMC
    float gConst = -1.0E10f;
};

} // namespace LS
