/*
 * Holds the length factors, row to column; pixel factors do not chain through 2.54.
 */
#include "foundation/units/UT_Dimension.h"

const UT_UnitConversionTable<3>& UT_DimensionConversionTable()
{
    static const UT_UnitConversionTable<3> s_table({{
        {1.0, 0.01, 0.004},
        {100.0, 1.0, 0.39370078740157477},
        {250.0, 2.54, 1.0},
    }});
    return s_table;
}
