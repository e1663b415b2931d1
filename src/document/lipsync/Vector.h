#pragma once

#include "document/lipsync/LS_VectorOf.h"

namespace LS {

// The recogniser's vector of single-precision values, numbered from 1.
class Vector : public VectorOf<float>
{
public:
    using VectorOf<float>::VectorOf;
};

} // namespace LS
