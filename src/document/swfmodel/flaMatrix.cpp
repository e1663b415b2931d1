/*
 * Combines, applies, compares and serializes 2D affine matrices that act on row vectors. In a tag,
 * scales and skews are 16.16 fixed point and translations are whole twips. DumpInFile and
 * ReadFromFile convert between those integers and floats in model units, taking the unit scale
 * from the writer or reader.
 */
#include "document/swfmodel/flaMatrix.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFixedPoint.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

constexpr float kFixedOne = 65536.0f;

// A pair of terms in one bit count: 5 bits of count, then both values.
void DumpPair(flaDump& writer, std::int32_t first, std::int32_t second)
{
    // The extra bit holds the sign: a scale of 2 is 131072, which needs 18 bits, so both values
    // take 19.
    int const bits = flaDump::GetBitNumber(std::max(std::abs(first), std::abs(second))) + 1;
    writer.Bits(bits, 5);
    writer.Bits(first, bits);
    writer.Bits(second, bits);
}

// A flag bit, then the pair unless both terms are the value that goes without saying.
void DumpOptionalPair(flaDump& writer, std::int32_t first, std::int32_t second, std::int32_t absent)
{
    bool const present = first != absent || second != absent;
    writer.Bit(present);
    if (present)
        DumpPair(writer, first, second);
}

} // namespace

// The result applies `first`, then `second`: a move by (10, 0) followed by a doubling gives tx =
// 20. Terms are stored while the arguments are still being read, so neither argument may be this
// matrix.
void flaMatrix::Multiply(flaMatrix const& first, flaMatrix const& second)
{
    a = first.a * second.a + first.b * second.c;
    b = first.a * second.b + first.b * second.d;
    c = first.c * second.a + first.d * second.c;
    d = first.c * second.b + first.d * second.d;
    tx = first.tx * second.a + first.ty * second.c + second.tx;
    ty = first.tx * second.b + first.ty * second.d + second.ty;
}

flaPoint flaMatrix::Transform(flaPoint const& point) const
{
    return flaPoint(point.x * a + point.y * c + tx, point.x * b + point.y * d + ty);
}

// Comparing bytes makes 0.0 and -0.0 differ, and a NaN equal to one with the same bits.
bool flaMatrix::operator==(flaMatrix const& other) const
{
    float const mine[] = {a, b, c, d, tx, ty};
    float const theirs[] = {other.a, other.b, other.c, other.d, other.tx, other.ty};
    return std::memcmp(mine, theirs, sizeof mine) == 0;
}

void flaMatrix::DumpInFile(flaDump& writer) const
{
    // Checked before the first bit is written, so a throw leaves the writer as it was.
    for (float const term : {a, b, c, d, tx, ty})
        if (!std::isfinite(term))
            throw std::invalid_argument("a matrix term is not a finite number");
    float const twips = writer.GetTwipsPerUnit();

    // Scale is left out only when both scales are exactly 1, rotation when both skews are 0.
    DumpOptionalPair(writer, flaFixedPoint::Truncate(a * kFixedOne), flaFixedPoint::Truncate(d * kFixedOne), 0x10000);
    // The skews go out as b, then c, matching rotateSkew0 and rotateSkew1 in ReadFromFile.
    DumpOptionalPair(writer, flaFixedPoint::Truncate(b * kFixedOne), flaFixedPoint::Truncate(c * kFixedOne), 0);
    // The translation has no flag bit and is written even when it is zero.
    DumpPair(writer, flaFixedPoint::Truncate(tx * twips), flaFixedPoint::Truncate(ty * twips));
    writer.PadLastByte();
}

void flaMatrix::ReadFromFile(flaRead& reader)
{
    MATRIX record;
    reader.GetMatrix(&record);
    float const scale = reader.GetUnitScale();
    // Undoes the fixed-point scaling: a stored 98304 becomes 1.5.
    a = static_cast<float>(record.scaleX) / kFixedOne;
    b = static_cast<float>(record.rotateSkew0) / kFixedOne;
    c = static_cast<float>(record.rotateSkew1) / kFixedOne;
    d = static_cast<float>(record.scaleY) / kFixedOne;
    tx = static_cast<float>(record.translateX) * scale;
    ty = static_cast<float>(record.translateY) * scale;
}
