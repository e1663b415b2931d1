/*
 * Reads a plain number and shows it with as few decimals as it needs.
 */
#include "uikit/fields/GUT_Number.h"

#include <cmath>

void GUT_Number::InputValue(UT_String const& text)
{
    SetValue(UT_W2Float(text));
}

UT_String GUT_Number::OutputValue() const
{
    double const value = GetValue();
    if (GetUnit() == eWholeNumber)
        return FormatFixed(value, 0) + u" ";
    // As few decimals as show the value rounded to the hundredth.
    double const magnitude = std::fabs(value);
    // For 2.5 these give 3, 25 and 250: 300 differs from 250 but 25 * 10 matches, so one decimal
    // is shown. For 2.999 they give 3, 30 and 300, which shows "3".
    double const units = std::trunc(magnitude + 0.5);
    double const tenths = std::trunc(magnitude * 10.0 + 0.5);
    double const hundredths = std::trunc(magnitude * 100.0 + 0.5);
    int decimals = 2;
    if (units * 100.0 == hundredths)
        decimals = 0;
    else if (tenths * 10.0 == hundredths)
        decimals = 1;
    return FormatFixed(value, decimals) + u" ";
}
