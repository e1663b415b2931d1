#pragma once

// A length on paper or screen: 100 pixels to the centimetre, 2.5 centimetres
// (250 pixels) to the inch.
class UT_Dimension
{
public:
    enum Units : int
    {
        ePixels = 0,
        eCentimeters = 1,
        eInches = 2,
    };

    static constexpr double kPixelsPerCentimeter = 100.0;

    UT_Dimension() = default;
    virtual ~UT_Dimension() = default;

    // The unit the value is to be shown in.
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

    void SetValue(double value, Units unit);
    // Throws std::out_of_range for a unit code the class does not have.
    double GetValue(Units unit) const;
    Units GetStoredUnit() const { return m_storedUnit; }

private:
    double m_value = 0.0;
    Units m_unit = ePixels;
    Units m_storedUnit = ePixels;
};
