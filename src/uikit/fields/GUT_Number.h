#pragma once

#include "foundation/units/UT_Number.h"
#include "uikit/fields/GUT_NumericalData.h"

// A plain number: unit 0 shows it whole, the other units with up to two decimals. It has no unit word.
class GUT_Number : public UT_Number, public GUT_NumericalData
{
public:
    void InputValue(UT_String const& text) override;
    // Ends with one blank, whatever the show-unit flag says.
    UT_String OutputValue() const override;
    UT_String GetUnitString() const override { return UT_String(); }
};
