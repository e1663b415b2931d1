/*
 * Builds, compares, chains and serialises an eight-term colour transform. Two flags say which half
 * of the terms counts, and comparing, chaining and writing check a flag before using its terms, so
 * a half whose flag is clear may hold stale numbers. Sums and products are made in 32 bits and
 * saturated on the way into storage; the narrower limit of the written record is applied only
 * while writing.
 */
#include "document/swfmodel/flaColorXForm.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

std::int16_t Saturated(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// An 8.8 product: the term times the factor, shifted back by 8 bits.
std::int32_t FixedProduct(std::int32_t factor, std::int32_t term)
{
    // Two 16-bit operands give at most 2^30, so the product fits in 32 bits. The shift rounds
    // down, not toward zero: 128 × 100 gives 50, while 128 × -1 gives -1.
    return (factor * term) >> 8;
}

std::int32_t Written(std::int16_t term)
{
    return std::clamp<std::int32_t>(term, -flaColorXForm::kMaxWrittenTerm, flaColorXForm::kMaxWrittenTerm);
}

} // namespace

flaColorXForm::flaColorXForm(std::int16_t multiplyRed, std::int16_t multiplyGreen, std::int16_t multiplyBlue,
                             std::int16_t multiplyAlpha, std::int16_t addRed, std::int16_t addGreen,
                             std::int16_t addBlue, std::int16_t addAlpha)
    : m_multiply{multiplyRed, multiplyGreen, multiplyBlue, multiplyAlpha}, m_add{addRed, addGreen, addBlue, addAlpha}
{
    m_hasMultiply = std::any_of(m_multiply.begin(), m_multiply.end(), [](std::int16_t term) { return term != 256; });
    m_hasAdd = std::any_of(m_add.begin(), m_add.end(), [](std::int16_t term) { return term != 0; });
}

void flaColorXForm::Reset()
{
    // The terms keep their old values, so code that reads GetMultiply or GetAdd has to check the
    // flag first.
    m_hasMultiply = false;
    m_hasAdd = false;
}

bool flaColorXForm::Equal(flaColorXForm const& other) const
{
    // A flag set over identity terms differs from a clear flag, although both leave colours
    // unchanged.
    if (m_hasMultiply != other.m_hasMultiply || m_hasAdd != other.m_hasAdd)
        return false;
    return (!m_hasMultiply || m_multiply == other.m_multiply) && (!m_hasAdd || m_add == other.m_add);
}

// With own multiply 128 and add 10, and inner multiply 512 and add 100, the add becomes 10 + 50 =
// 60 and the multiply 128 × 512 / 256 = 256.
void flaColorXForm::Compose(flaColorXForm const& inner)
{
    // The add part reads this transform's multiply terms as they were before the multiply part changes them.
    if (inner.m_hasAdd) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            std::int32_t const own = m_hasAdd ? m_add[channel] : 0;
            std::int32_t const added =
                m_hasMultiply ? FixedProduct(m_multiply[channel], inner.m_add[channel]) : inner.m_add[channel];
            m_add[channel] = Saturated(own + added);
        }
        // Set after the loop, which still needs the old flag to tell whether its own add terms
        // count.
        m_hasAdd = true;
    }
    if (inner.m_hasMultiply) {
        for (std::size_t channel = 0; channel < 4; ++channel)
            m_multiply[channel] = m_hasMultiply
                                      ? Saturated(FixedProduct(m_multiply[channel], inner.m_multiply[channel]))
                                      : inner.m_multiply[channel];
        m_hasMultiply = true;
    }
}

void flaColorXForm::DumpInFile(flaDump& writer) const
{
    std::int32_t largest = 0;
    auto widen = [&](Terms const& terms) {
        for (std::int16_t const term : terms)
            largest = std::max(largest, std::abs(Written(term)));
    };
    if (m_hasMultiply)
        widen(m_multiply);
    if (m_hasAdd)
        widen(m_add);
    // All written terms share one width, the largest magnitude's bits plus a sign bit: 256 needs 9
    // + 1 = 10, and the clamp at 16383 gives 15, the most the 4-bit field holds.
    int const bits = flaDump::GetBitNumber(largest) + 1;
    writer.Bit(m_hasAdd);
    writer.Bit(m_hasMultiply);
    writer.Bits(bits, 4);
    if (m_hasMultiply)
        for (std::int16_t const term : m_multiply)
            writer.Bits(Written(term), bits);
    if (m_hasAdd)
        for (std::int16_t const term : m_add)
            writer.Bits(Written(term), bits);
}

void flaColorXForm::ReadFromFile(flaRead& reader, bool alpha)
{
    CXFORM record;
    reader.GetCxform(&record, alpha, m_hasMultiply, m_hasAdd);
    m_multiply = {record.redMultiply, record.greenMultiply, record.blueMultiply, record.alphaMultiply};
    m_add = {record.redAdd, record.greenAdd, record.blueAdd, record.alphaAdd};
}
