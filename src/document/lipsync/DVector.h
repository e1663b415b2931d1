#pragma once

#include "document/lipsync/LS_VectorOf.h"

namespace LS {

// The recogniser's vector of double-precision values, numbered from 1.
class DVector : public VectorOf<double>
{
public:
    using VectorOf<double>::VectorOf;
};

} // namespace LS
