#pragma once

#include "foundation/units/UT_Dimension.h"
#include "uikit/fields/GUT_NumericalData.h"

#include <array>

// A length in pixels, centimetres or inches. Input without a unit word is in the display unit; an unknown word is
// refused with a message.
class GUT_Dimension : public UT_Dimension, public GUT_NumericalData
{
public:
    GUT_Dimension();

    void InputValue(UT_String const& text) override;
    // Pixels are shown whole.
    UT_String OutputValue() const override;
    UT_String GetUnitString() const override;

    bool IsUnit(UT_String const& unitPart, Units unit) const;

private:
    std::array<UT_String, 3> m_outputNames;
};
