#include "foundation/units/UT_TimingPoint.h"

#include "foundation/units/UT_UnitConversionTable.h"

namespace {

const UT_UnitConversionTable<2>& TimingTable()
{
    static const UT_UnitConversionTable<2> s_table({{
        {1.0, 21.0},
        {1.0 / 21.0, 1.0},
    }});
    return s_table;
}

} // namespace

void UT_TimingPoint::SetValue(double value, Units unit)
{
    m_value = value;
    m_storedUnit = unit;
}

double UT_TimingPoint::GetValue(Units unit) const
{
    return TimingTable().Convert(m_value, m_storedUnit, unit);
}
