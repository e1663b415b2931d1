#pragma once

#include "foundation/units/UT_Angle.h"
#include "uikit/fields/GUT_NumericalData.h"

#include <array>

// An angle in degrees or radians. Input without a unit word is in the display unit; an unknown word is dropped
// without a message.
class GUT_Angle : public UT_Angle, public GUT_NumericalData
{
public:
    GUT_Angle();

    void InputValue(UT_String const& text) override;
    UT_String OutputValue() const override;
    UT_String GetUnitString() const override;

    // Whether the upper-cased unit part names the unit.
    bool IsUnit(UT_String const& unitPart, Units unit) const;

private:
    std::array<UT_String, 2> m_outputNames;
};
