/*
 * Exercises value classes that keep a number together with the unit it was given in and convert
 * when it is read in another unit. Tables of known pairs pin the conversion factors for angles,
 * dimensions, coordinates and timing points, while the plain number is checked to come back
 * unchanged. Unit codes or pairs that cannot be converted must throw on reading, not on storing.
 * The display unit is a separate setting that takes no part in conversion.
 */
#include "foundation/units/UT_Angle.h"
#include "foundation/units/UT_Coordinate.h"
#include "foundation/units/UT_Dimension.h"
#include "foundation/units/UT_Number.h"
#include "foundation/units/UT_TimingPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

struct AngleCase
{
    double value;
    UT_Angle::Units from;
    UT_Angle::Units to;
    double expected;
};

TEST(UT_Angle, ConvertsBetweenDegreesAndRadians)
{
    const AngleCase cases[] = {
        {180.0, UT_Angle::eDegrees, UT_Angle::eRadians, 3.14159265358979},
        {M_PI, UT_Angle::eRadians, UT_Angle::eDegrees, 180.0},
        {90.0, UT_Angle::eDegrees, UT_Angle::eDegrees, 90.0},
        {-1.0, UT_Angle::eRadians, UT_Angle::eRadians, -1.0},
    };
    for (const AngleCase& c : cases) {
        UT_Angle angle;
        angle.SetValue(c.value, c.from);
        // The tolerance absorbs the expected value of pi being written to only 14 decimals.
        EXPECT_NEAR(angle.GetValue(c.to), c.expected, 1e-12) << c.value << " from " << c.from << " to " << c.to;
        // Reading in another unit must leave the stored unit as it was set.
        EXPECT_EQ(angle.GetStoredUnit(), c.from);
    }
}

TEST(UT_Angle, DisplayUnitIsIndependentOfStoredUnit)
{
    UT_Angle angle;
    // SetUnit picks only the display unit. The 45 set next is still taken as degrees, and GetUnit
    // goes on answering radians.
    angle.SetUnit(UT_Angle::eRadians);
    angle.SetValue(45.0, UT_Angle::eDegrees);
    EXPECT_EQ(angle.GetUnit(), UT_Angle::eRadians);
    EXPECT_DOUBLE_EQ(angle.GetValue(UT_Angle::eDegrees), 45.0);
}

TEST(UT_Angle, UnknownUnitCodeIsRefused)
{
    UT_Angle angle;
    angle.SetValue(1.0, UT_Angle::eDegrees);
    // The bad code is the target here; below it is the stored unit. SetValue accepts it without
    // complaint, so the error shows up only at the first GetValue, even though that asks for a
    // valid unit.
    EXPECT_THROW(angle.GetValue(static_cast<UT_Angle::Units>(2)), std::out_of_range);
    angle.SetValue(1.0, static_cast<UT_Angle::Units>(-1));
    EXPECT_THROW(angle.GetValue(UT_Angle::eDegrees), std::out_of_range);
}

TEST(UT_Dimension, InchIsTwoHundredFiftyPixelsAndTwoPointFiftyFourCentimetres)
{
    struct Case
    {
        double value;
        UT_Dimension::Units from;
        double pixels, centimetres, inches;
    };
    // Each pair of units has its own factor, and they do not chain: 1 inch reads as 250 pixels,
    // yet 2.54 centimetres, also 1 inch, reads as 254 because a centimetre is 100 pixels. Likewise
    // 50 pixels give 50 / 100 = 0.5 cm and 50 / 250 = 0.2 in. Routing conversions through one
    // common unit would break some of these rows.
    const Case cases[] = {
        {1.0, UT_Dimension::eInches, 250.0, 2.54, 1.0},
        {2.54, UT_Dimension::eCentimeters, 254.0, 2.54, 1.0},
        {1.0, UT_Dimension::eCentimeters, 100.0, 1.0, 0.39370078740157477},
        {50.0, UT_Dimension::ePixels, 50.0, 0.5, 0.2},
    };
    for (const Case& c : cases) {
        UT_Dimension d;
        d.SetValue(c.value, c.from);
        EXPECT_DOUBLE_EQ(d.GetValue(UT_Dimension::ePixels), c.pixels);
        EXPECT_DOUBLE_EQ(d.GetValue(UT_Dimension::eCentimeters), c.centimetres);
        EXPECT_DOUBLE_EQ(d.GetValue(UT_Dimension::eInches), c.inches);
    }
}

struct CoordinateCase
{
    double value;
    UT_Coordinate::Units from;
    UT_Coordinate::Units to;
    double expected;
    // Largest accepted difference; 0.0 demands the exact double.
    double tolerance;
};

// gtest finds this by argument-dependent lookup when it names a failing parameter, so it must stay
// in the same namespace as CoordinateCase.
void PrintTo(const CoordinateCase& c, std::ostream* os)
{
    *os << c.value << " in unit " << c.from << " read in unit " << c.to;
}

class UT_CoordinateConversion : public ::testing::TestWithParam<CoordinateCase>
{
};

TEST_P(UT_CoordinateConversion, ReadsValueInRequestedUnit)
{
    const CoordinateCase& c = GetParam();
    UT_Coordinate coordinate;
    coordinate.SetValue(c.value, c.from);
    EXPECT_NEAR(coordinate.GetValue(c.to), c.expected, c.tolerance);
}

// An east-west field is half an inch and 208.3333282470703 world units, the single-precision
// neighbour of 208.33333. That is why 2500 world units give 12.0000003 fields rather than 12 and
// need a tolerance of 1e-6. For front-back rows the tolerance is half a unit of the last written
// digit, such as 5e-6 for 777.18847.
INSTANTIATE_TEST_SUITE_P(
    Table, UT_CoordinateConversion,
    ::testing::Values(
        CoordinateCase{1.0, UT_Coordinate::eFieldsEastWest, UT_Coordinate::eWorldUnits, 208.3333282470703, 0.0},
        CoordinateCase{1.0, UT_Coordinate::eFieldsEastWest, UT_Coordinate::eInches, 0.5, 0.0},
        CoordinateCase{1.0, UT_Coordinate::eFieldsEastWest, UT_Coordinate::eCentimeters, 1.27, 1e-15},
        CoordinateCase{12.0, UT_Coordinate::eFieldsFrontBack, UT_Coordinate::eWorldUnits, 9326.2617, 5e-5},
        CoordinateCase{1.0, UT_Coordinate::eFieldsFrontBack, UT_Coordinate::eInches, 1.8652524, 5e-8},
        CoordinateCase{1.0, UT_Coordinate::eFieldsFrontBack, UT_Coordinate::eWorldUnits, 777.18847, 5e-6},
        CoordinateCase{416.6666564941406, UT_Coordinate::eWorldUnits, UT_Coordinate::eInches, 1.0, 1e-12},
        CoordinateCase{1.0, UT_Coordinate::eFieldsNorthSouth, UT_Coordinate::eWorldUnits, 156.24999618530273, 0.0},
        CoordinateCase{1.0, UT_Coordinate::eFieldsNorthSouth, UT_Coordinate::eCentimeters, 0.9525, 1e-15},
        CoordinateCase{2.54, UT_Coordinate::eCentimeters, UT_Coordinate::eInches, 1.0, 1e-15},
        CoordinateCase{6.0, UT_Coordinate::eInches, UT_Coordinate::eFieldsEastWest, 12.0, 0.0},
        CoordinateCase{2500.0, UT_Coordinate::eWorldUnits, UT_Coordinate::eFieldsEastWest, 12.0, 1e-6},
        CoordinateCase{1.0, UT_Coordinate::eWorldUnits, UT_Coordinate::eCentimeters, 0.006096000148828129, 0.0},
        CoordinateCase{1.27, UT_Coordinate::eCentimeters, UT_Coordinate::eWorldUnits, 208.3333282470703, 1e-9}));

TEST(UT_Coordinate, FieldDirectionsDoNotConvertIntoOneAnother)
{
    const UT_Coordinate::Units fields[] = {UT_Coordinate::eFieldsEastWest, UT_Coordinate::eFieldsNorthSouth,
                                           UT_Coordinate::eFieldsFrontBack};
    // Nine pairs: the three with equal units return the value untouched, and the six mixed ones
    // throw, although each direction converts to world units on its own.
    for (auto from : fields) {
        for (auto to : fields) {
            UT_Coordinate coordinate;
            coordinate.SetValue(3.0, from);
            if (from == to)
                EXPECT_EQ(coordinate.GetValue(to), 3.0);
            else
                EXPECT_THROW(coordinate.GetValue(to), std::invalid_argument) << from << " to " << to;
        }
    }
}

TEST(UT_Coordinate, NewCoordinateReadsZero)
{
    UT_Coordinate coordinate;
    EXPECT_EQ(coordinate.GetValue(UT_Coordinate::eWorldUnits), 0.0);
}

// The factor is tried both ways, 2 * 21 = 42 and 42 / 21 = 2, so a change that multiplies in both
// directions is caught.
TEST(UT_TimingPoint, OneCoarseUnitIsTwentyOneFine)
{
    UT_TimingPoint t;
    t.SetValue(2.0, UT_TimingPoint::eCoarse);
    EXPECT_DOUBLE_EQ(t.GetValue(UT_TimingPoint::eFine), 42.0);
    t.SetValue(42.0, UT_TimingPoint::eFine);
    EXPECT_DOUBLE_EQ(t.GetValue(UT_TimingPoint::eCoarse), 2.0);
}

TEST(UT_Number, KeepsValueAndDisplayCodeWithoutConversion)
{
    UT_Number number;
    number.SetValue(1.25);
    // Setting the code after the value shows that it does not rescale what is stored.
    number.SetUnit(UT_Number::eDecimalNumber);
    EXPECT_EQ(number.GetValue(), 1.25);
    EXPECT_EQ(number.GetUnit(), UT_Number::eDecimalNumber);
}

} // namespace
