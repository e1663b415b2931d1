#include "foundation/units/UT_Angle.h"

#include "foundation/units/UT_UnitConversionTable.h"

namespace {

const UT_UnitConversionTable<2>& AngleTable()
{
    static const UT_UnitConversionTable<2> s_table({{
        {1.0, 0.0174532925199433},
        {57.29577951308232, 1.0},
    }});
    return s_table;
}

} // namespace

void UT_Angle::SetValue(double value, Units unit)
{
    m_value = value;
    m_storedUnit = unit;
}

double UT_Angle::GetValue(Units unit) const
{
    return AngleTable().Convert(m_value, m_storedUnit, unit);
}
