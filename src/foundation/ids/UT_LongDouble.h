#pragma once

#include <array>
#include <cstdint>

// A double taken apart into class, sign, unbiased exponent and a 128-bit mantissa (four 32-bit words, most
// significant first). For normal numbers the leading one is explicit in the top bit of the first word; subnormal
// numbers keep the smallest normal exponent with a leading zero.
class UT_LongDouble
{
public:
    enum Class
    {
        Zero = 0,
        Finite = 1, // finite and not zero
        Infinite = 2,
        NotANumber = 3
    };

    explicit UT_LongDouble(double value);

    Class GetClass() const { return m_class; }
    // 1 when the sign bit is clear.
    int GetSign() const { return m_sign; }
    std::int16_t GetExponent() const { return m_exponent; }
    std::array<std::uint32_t, 4> const& GetMantissa() const { return m_mantissa; }

    // -1 when this value is smaller than other, 0 when equal, 1 when greater. Both zeros are equal; a value that is
    // not a number sorts after every number and equals any other such value.
    int Compare(UT_LongDouble const& other) const;

private:
    Class m_class = Zero;
    int m_sign = 1;
    std::int16_t m_exponent = 0;
    std::array<std::uint32_t, 4> m_mantissa{};
};
