#pragma once

#include "foundation/units/UT_ValueWithUnits.h"

struct UT_AngleUnits
{
    enum Units : int
    {
        eDegrees = 0,
        eRadians = 1,
    };
};

// The factors between the units of this kind.
const UT_UnitConversionTable<2>& UT_AngleConversionTable();

// An angle held in the unit it was given in and read in any other.
class UT_Angle : public UT_AngleUnits,
                 public UT_ValueWithUnits<UT_AngleUnits::Units, UT_AngleUnits::eDegrees, 2, &UT_AngleConversionTable>
{
};
