#pragma once

#include "foundation/units/UT_Coordinate.h"
#include "uikit/fields/GUT_NumericalData.h"

#include <array>

// A position along one axis: centimetres, inches and world units, or animation fields with a direction letter
// ("3 W" is three fields west, -3 east of the centre). Input without a unit word is in the display unit; a field
// direction is accepted only in the direction the field shows; an unknown word is refused with a message.
//
// Output throws std::invalid_argument when the display unit and the held unit are two different field directions,
// which do not convert into one another; the owners never mix them.
class GUT_Coordinate : public UT_Coordinate, public GUT_NumericalData
{
public:
    GUT_Coordinate();

    void InputValue(UT_String const& text) override;
    UT_String OutputValue() const override;
    // Units 0 to 2 only; empty for the field directions, which show their direction letters instead.
    UT_String GetUnitString() const override;

    // Whether the upper-cased unit part names the unit; for a field direction, `negative` tells whether it named
    // the negative direction (its word's second letter).
    bool IsUnit(UT_String const& unitPart, Units unit, bool& negative) const;

    // A value nearer to 0 than 0.01 but not 0 becomes 0.01 with its sign, so that a direction still shows.
    double AdjustZeroValue(double value) const;

private:
    static bool IsDirectionUnit(Units unit) { return unit >= eFieldsEastWest && unit <= eFieldsFrontBack; }

    std::array<UT_String, 3> m_outputNames;
};
