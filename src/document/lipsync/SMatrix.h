#pragma once

#include "document/lipsync/Matrix.h"
#include "document/lipsync/Shared.h"

namespace LS {

// A matrix that model parts can share, counting its users.
class SMatrix : public Matrix, public Shared
{
public:
    SMatrix(int rows, int cols) : Matrix(rows, cols) {}

    // Both bases live in the recogniser's allocator: one pair of operators for the whole object.
    using Matrix::operator new;
    using Matrix::operator delete;
};

} // namespace LS
