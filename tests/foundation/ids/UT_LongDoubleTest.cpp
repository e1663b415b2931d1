/*
 * Checks that a double is split into class, sign, exponent and four 32-bit mantissa words, and
 * that two such splits compare in numeric order.
 */
#include "foundation/ids/UT_LongDouble.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

struct SplitCase
{
    double value;
    UT_LongDouble::Class kind;
    // 1 for a positive value and 0 for a negative one; zeros and infinities carry it too.
    int sign;
    int exponent;
    std::array<std::uint32_t, 4> mantissa;
};

TEST(UT_LongDoubleTest, SplitsIntoClassSignExponentAndMantissa)
{
    double const inf = std::numeric_limits<double>::infinity();
    // The mantissa's highest bit stands for 1: -2.5 is 1.25 times 2, so exponent 1 and 0xA0000000.
    // The smallest denormal isn't normalized; it keeps exponent -1022 and its single bit sits 52
    // places lower, at 0x800 of the second word.
    SplitCase const cases[] = {
        {1.0, UT_LongDouble::Finite, 1, 0, {0x80000000u, 0, 0, 0}},
        {-2.5, UT_LongDouble::Finite, 0, 1, {0xA0000000u, 0, 0, 0}},
        {0.1, UT_LongDouble::Finite, 1, -4, {0xCCCCCCCCu, 0xCCCCD000u, 0, 0}},
        {0.0, UT_LongDouble::Zero, 1, 0, {0, 0, 0, 0}},
        {-0.0, UT_LongDouble::Zero, 0, 0, {0, 0, 0, 0}},
        {inf, UT_LongDouble::Infinite, 1, 0, {0, 0, 0, 0}},
        {-inf, UT_LongDouble::Infinite, 0, 0, {0, 0, 0, 0}},
        {std::numeric_limits<double>::denorm_min(), UT_LongDouble::Finite, 1, -1022, {0, 0x800u, 0, 0}},
    };
    for (SplitCase const& c : cases) {
        UT_LongDouble const split(c.value);
        EXPECT_EQ(split.GetClass(), c.kind) << c.value;
        EXPECT_EQ(split.GetSign(), c.sign) << c.value;
        EXPECT_EQ(split.GetExponent(), c.exponent) << c.value;
        EXPECT_EQ(split.GetMantissa(), c.mantissa) << c.value;
    }
    EXPECT_EQ(UT_LongDouble(std::numeric_limits<double>::quiet_NaN()).GetClass(), UT_LongDouble::NotANumber);
}

TEST(UT_LongDoubleTest, ComparesInNumericOrder)
{
    double const inf = std::numeric_limits<double>::infinity();
    double const tiny = std::numeric_limits<double>::denorm_min();
    // In ascending order, so the indexes give the expected result; NaN ranks above infinity and
    // equals itself, unlike with the built-in operators.
    double const ordered[] = {
        -inf, -2.5, -1.0, -tiny, 0.0, tiny, 0.1, 1.0, 2.5, inf, std::numeric_limits<double>::quiet_NaN()};
    constexpr int count = sizeof ordered / sizeof ordered[0];
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            int const expected = (i > j) - (i < j);
            EXPECT_EQ(UT_LongDouble(ordered[i]).Compare(UT_LongDouble(ordered[j])), expected) << i << " " << j;
        }
    }
    // Equal although their signs differ.
    EXPECT_EQ(UT_LongDouble(-0.0).Compare(UT_LongDouble(0.0)), 0);
}

} // namespace
