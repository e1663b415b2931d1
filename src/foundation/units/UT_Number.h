#pragma once

#include <cstdint>

// A plain number without conversion. Its unit is a display code read by the
// number entry fields: 0 shows a whole number, the other codes up to two
// decimals.
class UT_Number
{
public:
    enum Units : int32_t
    {
        eWholeNumber = 0,
        eDecimalNumber = 1,
        eDecimalNumberAlternate = 2,
    };

    UT_Number() = default;
    virtual ~UT_Number() = default;

    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

private:
    double m_value = 0.0;
    Units m_unit = eWholeNumber;
};
