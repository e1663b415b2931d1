/*
 * Takes a double apart once, in the constructor, and from then on compares values by the stored
 * parts alone. Compare settles values that are not numbers, differing signs and infinities first,
 * so CompareMagnitude meets just zeros and finite numbers.
 */
#include "foundation/ids/UT_LongDouble.h"

#include <bit>

namespace {

constexpr int kExponentBias = 1023;
constexpr std::uint64_t kFractionMask = (std::uint64_t(1) << 52) - 1;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Orders two non-negative magnitudes of finite numbers.
int CompareMagnitude(UT_LongDouble const& a, UT_LongDouble const& b)
{
    // A zero keeps exponent 0 and would rank above 0.5, whose exponent is -1, so the class has to
    // decide before the exponents are looked at.
    if (a.GetClass() == UT_LongDouble::Zero || b.GetClass() == UT_LongDouble::Zero)
        return (a.GetClass() != UT_LongDouble::Zero) - (b.GetClass() != UT_LongDouble::Zero);
    // Subnormals share the smallest exponent with a leading zero, so exponent then mantissa orders every value.
    if (a.GetExponent() != b.GetExponent())
        return Sign(a.GetExponent() - b.GetExponent());
    for (std::size_t i = 0; i < 4; ++i) {
        if (a.GetMantissa()[i] != b.GetMantissa()[i])
            return a.GetMantissa()[i] < b.GetMantissa()[i] ? -1 : 1;
    }
    return 0;
}

} // namespace

UT_LongDouble::UT_LongDouble(double value)
{
    auto const bits = std::bit_cast<std::uint64_t>(value);
    m_sign = (bits >> 63) == 0 ? 1 : 0;
    int const biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t const fraction = bits & kFractionMask;
    // The shift by 11 puts the 52 fraction bits right below bit 63, the place of the leading one.
    // For 1.5 the fraction's top bit moves from 51 to 62, and with the leading one the first word
    // is 0xC0000000 at exponent 0.
    std::uint64_t significand = fraction << 11;
    if (biased == 0x7FF) {
        m_class = fraction == 0 ? Infinite : NotANumber;
    } else if (biased == 0 && fraction == 0) {
        m_class = Zero;
    } else {
        m_class = Finite;
        m_exponent = static_cast<std::int16_t>(biased == 0 ? 1 - kExponentBias : biased - kExponentBias);
        if (biased != 0)
            significand |= kIntegerBit;
    }
    if (m_class == Zero)
        significand = 0;
    m_mantissa[0] = static_cast<std::uint32_t>(significand >> 32);
    m_mantissa[1] = static_cast<std::uint32_t>(significand);
}

int UT_LongDouble::Compare(UT_LongDouble const& other) const
{
    if (m_class == NotANumber || other.m_class == NotANumber)
        return (m_class == NotANumber) - (other.m_class == NotANumber);
    bool const zeros = m_class == Zero && other.m_class == Zero;
    // -0.0 has sign 0 and 0.0 has sign 1, so without the exception for zeros they would differ.
    if (m_sign != other.m_sign && !zeros)
        return m_sign > other.m_sign ? 1 : -1;
    int magnitude = 0;
    if (m_class == Infinite || other.m_class == Infinite)
        magnitude = (m_class == Infinite) - (other.m_class == Infinite);
    else
        magnitude = CompareMagnitude(*this, other);
    // Among negative values the larger magnitude is the smaller number: -2 against -1 gives
    // magnitude 1 and the result -1.
    return m_sign ? magnitude : -magnitude;
}
