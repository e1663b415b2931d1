/*
 * Builds the factors from row unit to column unit for positions, working out the front-back field
 * from the camera's angle and marking pairs of different field directions as having no factor.
 */
#include "foundation/units/UT_Coordinate.h"

#include <cmath>

namespace {

// Half the camera's field of view, in radians. Twelve front-back fields are the
// distance at which a half-width of 2500 world units is seen under it.
constexpr double kHalfFieldOfView = 0.261903;

} // namespace

const UT_UnitConversionTable<6>& UT_CoordinateConversionTable()
{
    static const UT_UnitConversionTable<6> s_table = [] {
        const double e = UT_Coordinate::s_inchesPerEastWestField;
        const double n = UT_Coordinate::s_inchesPerNorthSouthField;
        const double f = UT_Coordinate::InchesPerFrontBackField();
        // One centimetre, for example, is 208.33 / (0.5 * 2.54), about 164.04 world units.
        const double a = UT_Coordinate::s_worldUnitsPerEastWestField;
        const double b = UT_Coordinate::s_worldUnitsPerNorthSouthField;
        const double c = UT_Coordinate::WorldUnitsPerFrontBackField();
        const double none = UT_UnitConversionTable<6>::s_noFactor;
        return UT_UnitConversionTable<6>({{
            {1.0, 0.39370078740157477, a / (e * 2.54), 1.0 / (e * 2.54), 1.0 / (n * 2.54), 1.0 / (f * 2.54)},
            {2.54, 1.0, a / e, 1.0 / e, 1.0 / n, 1.0 / f},
            {0.006096000148828129, 0.0024000000585937516, 1.0, 1.0 / a, 1.0 / b, 1.0 / c},
            {e * 2.54, e, a, 1.0, none, none},
            {n * 2.54, n, b, none, 1.0, none},
            {f * 2.54, f, c, none, none, 1.0},
        }});
    }();
    return s_table;
}

double UT_Coordinate::InchesPerFrontBackField()
{
    // The distance 2500 / tan(0.261903) is about 9326 world units; a twelfth of it, 777.2, makes
    // about 1.865 inches.
    return 2500.0 / std::tan(kHalfFieldOfView) / 12.0 / s_worldUnitsPerInch;
}

double UT_Coordinate::WorldUnitsPerFrontBackField()
{
    // Twice the east-west field over the units per inch comes to 1, which leaves the same 777.2
    // world units.
    return 2.0 * (2500.0 / std::tan(kHalfFieldOfView)) * s_worldUnitsPerEastWestField / 12.0 / s_worldUnitsPerInch;
}
