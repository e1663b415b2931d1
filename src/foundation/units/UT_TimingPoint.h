#pragma once

#include "foundation/units/UT_ValueWithUnits.h"

struct UT_TimingPointUnits
{
    enum Units : int
    {
        eCoarse = 0,
        eFine = 1,
    };
};

// The factors between the units of this kind.
const UT_UnitConversionTable<2>& UT_TimingPointConversionTable();

// A time value in one of two units, one of the first making 21 of the second.
class UT_TimingPoint : public UT_TimingPointUnits,
                       public UT_ValueWithUnits<UT_TimingPointUnits::Units, UT_TimingPointUnits::eCoarse, 2,
                                                &UT_TimingPointConversionTable>
{
};
