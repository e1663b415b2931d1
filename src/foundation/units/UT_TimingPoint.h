#pragma once

// A time value in one of two units, one of the first making 21 of the second.
class UT_TimingPoint
{
public:
    enum Units : int
    {
        eCoarse = 0,
        eFine = 1,
    };

    UT_TimingPoint() = default;
    virtual ~UT_TimingPoint() = default;

    // The unit the value is to be shown in.
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

    void SetValue(double value, Units unit);
    // Throws std::out_of_range for a unit code the class does not have.
    double GetValue(Units unit) const;
    Units GetStoredUnit() const { return m_storedUnit; }

private:
    double m_value = 0.0;
    Units m_unit = eCoarse;
    Units m_storedUnit = eCoarse;
};
