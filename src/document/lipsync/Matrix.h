#pragma once

#include "document/lipsync/LS_MatrixOf.h"
#include "document/lipsync/Vector.h"

namespace LS {

// The recogniser's matrix of single-precision values, rows and columns numbered from 1.
class Matrix : public MatrixOf<Vector>
{
public:
    using MatrixOf<Vector>::MatrixOf;

    // For row i = 1 to n, elements i to n of the row as raw bytes in the machine's order, each mirrored to (j, i);
    // status 8 naming the component and the row that could not be read.
    void ReadSymMatrix(std::istream& in);
    void WriteSymMatrix(std::FILE* out) const { WriteSym(out); }
};

} // namespace LS
