/*
 * Splits typed text into number and unit, matches unit words and formats numbers for the field
 * classes. Those classes call GetUnitStringEntered, compare the upper-cased result through
 * MatchesWordPrefix, and build their output from FormatFloatValue or FormatFixed.
 */
#include "uikit/fields/GUT_NumericalData.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

constexpr char kStringTable[] = "GUT_Strings";

bool IsSeparator(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

} // namespace

bool GUT_NumericalData::GetUnitStringEntered(UT_String const& text, UT_String& unitPart)
{
    unitPart.clear();
    UT_String::size_type const start = text.find_first_of(u" \t\n\r");
    if (start == UT_String::npos)
        return true;
    // For "12  cm" the first blank is at 2 and the loop stops at 4, leaving "cm"; "12 " leaves an
    // empty unit part.
    UT_String::size_type first = start;
    while (first < text.size() && IsSeparator(text[first]))
        ++first;
    unitPart = text.substr(first);
    return true;
}

UT_String GUT_NumericalData::FormatFloatValue(double value) const
{
    // Rounded to the hundredth a little below the half, so that 2.995 still shows its hundredths ("3.00") while
    // 1.001 shows none. Kept in doubles: a typed 1e300 must not overflow an integer.
    double rounded = (std::fabs(value) * 100.0 + 0.4999) / 100.0;
    // The rounding worked on the magnitude, so the sign is put back here.
    if (value < 0.0)
        rounded = -rounded;
    double const whole = std::trunc(rounded);
    // For 2.5, rounded is 2.504999, whole is 2 and this gives 50; 50 divides by 10, so one decimal
    // is shown.
    double const hundredths = std::trunc(rounded * 100.0 - whole * 100.0);
    if (hundredths == 0.0)
        return FormatFixed(whole, 0);
    if (std::fmod(hundredths, 10.0) == 0.0)
        return FormatFixed(rounded, 1);
    return FormatFixed(rounded, 2);
}

bool GUT_NumericalData::MatchesWordPrefix(UT_String const& unitPart, UT_String const& word)
{
    UT_String::size_type const n = std::min(unitPart.size(), word.size());
    // An empty prefix would be found in any text, so n must be above 0.
    return n > 0 && unitPart.find(word.substr(0, n)) != UT_String::npos;
}

UT_String GUT_NumericalData::LoadUnitWord(char const* key)
{
    return UT_LoadString(UT_String(key), kStringTable);
}

void GUT_NumericalData::ReportUnknownFormat()
{
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), LoadUnitWord("IDS_GUT_UNKNOWN_FORMAT"));
}

UT_String GUT_NumericalData::FormatFixed(double value, int decimals)
{
    // The largest double has 309 digits before the point, so a sign, the point and two decimals
    // still fit.
    char buffer[400];
    std::to_chars_result const result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return UT_String();
    // to_chars writes no terminating zero, so the length is taken from its end pointer.
    return UT_String::FromUTF8(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}
