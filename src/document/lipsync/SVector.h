#pragma once

#include "document/lipsync/Shared.h"
#include "document/lipsync/Vector.h"

namespace LS {

// A vector that model parts can share, counting its users.
class SVector : public Vector, public Shared
{
public:
    explicit SVector(int size) : Vector(size) {}

    // Both bases live in the recogniser's allocator: one pair of operators for the whole object.
    using Vector::operator new;
    using Vector::operator delete;
};

} // namespace LS
