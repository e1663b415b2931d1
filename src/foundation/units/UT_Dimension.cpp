#include "foundation/units/UT_Dimension.h"

#include "foundation/units/UT_UnitConversionTable.h"

namespace {

const UT_UnitConversionTable<3>& DimensionTable()
{
    static const UT_UnitConversionTable<3> s_table({{
        {1.0, 0.01, 0.004},
        {100.0, 1.0, 0.4},
        {250.0, 2.5, 1.0},
    }});
    return s_table;
}

} // namespace

void UT_Dimension::SetValue(double value, Units unit)
{
    m_value = value;
    m_storedUnit = unit;
}

double UT_Dimension::GetValue(Units unit) const
{
    return DimensionTable().Convert(m_value, m_storedUnit, unit);
}
