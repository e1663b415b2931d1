/*
 * Holds the factors between degrees and radians, from row unit to column unit.
 */
#include "foundation/units/UT_Angle.h"

const UT_UnitConversionTable<2>& UT_AngleConversionTable()
{
    static const UT_UnitConversionTable<2> s_table({{
        {1.0, 0.0174532925199433},
        {57.29577951308232, 1.0},
    }});
    return s_table;
}
