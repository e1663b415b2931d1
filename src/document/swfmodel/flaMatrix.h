#pragma once

#include "document/swfmodel/flaPoint.h"

class flaDump;
class flaRead;

// The 2D affine matrix that places characters and maps gradient and bitmap fills: (x, y) maps to
// (x·a + y·c + tx, x·b + y·d + ty); a, b, c, d are SWF's ScaleX, RotateSkew0, RotateSkew1, ScaleY. New matrices are
// the identity.
class flaMatrix
{
public:
    flaMatrix() = default;
    flaMatrix(float aValue, float bValue, float cValue, float dValue, float txValue, float tyValue)
        : a(aValue), b(bValue), c(cValue), d(dValue), tx(txValue), ty(tyValue)
    {
    }

    void Identity() { *this = flaMatrix(); }
    // This becomes A applied first, then B. Neither may be this matrix itself: pass a copy to compose in place.
    void Multiply(flaMatrix const& first, flaMatrix const& second);
    flaPoint Transform(flaPoint const& point) const;
    void TransformInPlace(flaPoint& point) const { point = Transform(point); }

    // The six floats compared as bytes: 0 and −0 differ.
    bool operator==(flaMatrix const& other) const;
    bool operator!=(flaMatrix const& other) const { return !(*this == other); }

    // A MATRIX record, padded to a byte. Scale is left out only when both scales are exactly 1 in 16.16, rotation
    // when both skews are 0; terms are truncated toward zero (16.16 and twips) and clamped to ±(2^30 − 1). Throws
    // std::invalid_argument for a term that is not finite, before anything is written.
    void DumpInFile(flaDump& writer) const;
    // A MATRIX record: 16.16 terms over 65536, translations in twips times the reader's unit scale.
    void ReadFromFile(flaRead& reader);

    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;
};
