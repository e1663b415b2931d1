#pragma once

// An angle held in the unit it was given in and read in any other.
class UT_Angle
{
public:
    enum Units : int
    {
        eDegrees = 0,
        eRadians = 1,
    };

    UT_Angle() = default;
    virtual ~UT_Angle() = default;

    // The unit the value is to be shown in.
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

    void SetValue(double value, Units unit);
    // Throws std::out_of_range for a unit code the class does not have.
    double GetValue(Units unit) const;
    Units GetStoredUnit() const { return m_storedUnit; }

private:
    double m_value = 0.0;
    Units m_unit = eDegrees;
    Units m_storedUnit = eDegrees;
};
