#pragma once

#include "foundation/units/UT_UnitConversionTable.h"

#include <cstddef>

// A number held in the unit it was given in and read in any unit of its kind.
// `Units` is the kind's enumeration of unit codes (0 .. UnitCount - 1) and
// `ConversionTable` returns the factors between them.
template <class Units, Units DefaultUnit, std::size_t UnitCount,
          const UT_UnitConversionTable<UnitCount>& (*ConversionTable)()>
class UT_ValueWithUnits
{
public:
    UT_ValueWithUnits() = default;
    virtual ~UT_ValueWithUnits() = default;

    // The unit the value is to be shown in.
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

    void SetValue(double value, Units unit)
    {
        m_value = value;
        m_storedUnit = unit;
    }
    // Throws std::out_of_range for a unit code the kind does not have and
    // std::invalid_argument between units that do not convert into one another.
    double GetValue(Units unit) const { return ConversionTable().Convert(m_value, m_storedUnit, unit); }
    Units GetStoredUnit() const { return m_storedUnit; }

private:
    double m_value = 0.0;
    Units m_unit = DefaultUnit;
    Units m_storedUnit = DefaultUnit;
};
