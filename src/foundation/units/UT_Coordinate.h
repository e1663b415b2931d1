#pragma once

// A position along one axis of the scene, held in the unit it was given in.
// Besides centimetres, inches and the model's world units, positions are given
// in animation fields, one size per direction: twelve east-west fields span
// 2500 world units (6 inches). The three field directions do not convert into
// one another.
class UT_Coordinate
{
public:
    enum Units : int
    {
        eCentimeters = 0,
        eInches = 1,
        eWorldUnits = 2,
        eFieldsEastWest = 3,
        eFieldsNorthSouth = 4,
        eFieldsFrontBack = 5,
    };

    // Single-precision values (5000 / 12, 2500 / 12 and three quarters of it)
    // kept exactly, as stored drawings were made with them.
    static constexpr double kWorldUnitsPerInch = 416.6666564941406;
    static constexpr double kWorldUnitsPerEastWestField = 208.3333282470703;
    static constexpr double kWorldUnitsPerNorthSouthField = 156.24999618530273;
    static constexpr double kInchesPerEastWestField = 0.5;
    static constexpr double kInchesPerNorthSouthField = 0.375;
    // The front-back field derives from the camera's view angle; computed on
    // first use so that static initialisers elsewhere may already rely on it.
    static double InchesPerFrontBackField();
    static double WorldUnitsPerFrontBackField();

    UT_Coordinate() = default;
    virtual ~UT_Coordinate() = default;

    // The unit the value is to be shown in.
    void SetUnit(Units unit) { m_unit = unit; }
    Units GetUnit() const { return m_unit; }

    void SetValue(double value, Units unit);
    // Throws std::out_of_range for a unit code the class does not have and
    // std::invalid_argument between two different field directions.
    double GetValue(Units unit) const;
    Units GetStoredUnit() const { return m_storedUnit; }

private:
    double m_value = 0.0;
    Units m_unit = eCentimeters;
    Units m_storedUnit = eCentimeters;
};
