#pragma once

#include "foundation/units/UT_ValueWithUnits.h"

struct UT_CoordinateUnits
{
    enum Units : int
    {
        eCentimeters = 0,
        eInches = 1,
        eWorldUnits = 2,
        eFieldsEastWest = 3,
        eFieldsNorthSouth = 4,
        eFieldsFrontBack = 5,
    };
};

// The factors between the units of this kind.
const UT_UnitConversionTable<6>& UT_CoordinateConversionTable();

// A position along one axis of the scene, held in the unit it was given in.
// Besides centimetres, inches and the model's world units, positions are given
// in animation fields, one size per direction: twelve east-west fields span
// 2500 world units (6 inches). The three field directions do not convert into
// one another.
class UT_Coordinate : public UT_CoordinateUnits,
                      public UT_ValueWithUnits<UT_CoordinateUnits::Units, UT_CoordinateUnits::eCentimeters, 6,
                                               &UT_CoordinateConversionTable>
{
public:
    // Single-precision values (5000 / 12, 2500 / 12 and three quarters of it)
    // kept exactly, as stored drawings were made with them.
    static constexpr double s_worldUnitsPerInch = 416.6666564941406;
    static constexpr double s_worldUnitsPerEastWestField = 208.3333282470703;
    static constexpr double s_worldUnitsPerNorthSouthField = 156.24999618530273;
    static constexpr double s_inchesPerEastWestField = 0.5;
    static constexpr double s_inchesPerNorthSouthField = 0.375;
    // The front-back field derives from the camera's view angle; computed on
    // first use so that static initialisers elsewhere may already rely on it.
    static double InchesPerFrontBackField();
    static double WorldUnitsPerFrontBackField();
};
