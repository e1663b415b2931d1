#include "foundation/units/UT_TimingPoint.h"

const UT_UnitConversionTable<2>& UT_TimingPointConversionTable()
{
    static const UT_UnitConversionTable<2> s_table({{
        {1.0, 21.0},
        {1.0 / 21.0, 1.0},
    }});
    return s_table;
}
