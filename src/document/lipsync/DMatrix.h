#pragma once

#include "document/lipsync/DVector.h"
#include "document/lipsync/LS_MatrixOf.h"

namespace LS {

// The recogniser's matrix of double-precision values, rows and columns numbered from 1.
class DMatrix : public MatrixOf<DVector>
{
public:
    using MatrixOf<DVector>::MatrixOf;

    // The upper triangle as text, one "%le" per element, mirrored below the diagonal; status 8 naming the component
    // and the row that could not be read.
    void ReadSymDMatrix(std::FILE* in);
    void WriteSymDMatrix(std::FILE* out) const { WriteSym(out); }
};

} // namespace LS
