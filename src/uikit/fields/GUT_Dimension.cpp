/*
 * Reads a length with an optional unit word and shows it in the display unit. The unit's value
 * indexes both the input words and the shown names, so these lists must keep the enum's order.
 */
#include "uikit/fields/GUT_Dimension.h"

namespace {

constexpr char const* kDimensionWords[] = {"IDS_GUT_INPUT_PIXEL", "IDS_GUT_INPUT_CM", "IDS_GUT_INPUT_INCH"};

} // namespace

GUT_Dimension::GUT_Dimension()
    : m_outputNames{LoadUnitWord("IDS_GUT_OUTPUT_PIXEL"), LoadUnitWord("IDS_GUT_OUTPUT_CM"),
                    LoadUnitWord("IDS_GUT_OUTPUT_INCH")}
{
}

bool GUT_Dimension::IsUnit(UT_String const& unitPart, Units unit) const
{
    // A unit outside the table stops here, before it can index the words.
    return UT_DimensionConversionTable().IsUnit(unit) &&
           MatchesWordPrefix(unitPart, LoadUnitWord(kDimensionWords[unit]));
}

void GUT_Dimension::InputValue(UT_String const& text)
{
    UT_String unitPart;
    GetUnitStringEntered(text, unitPart);
    Units unit = GetUnit();
    if (!unitPart.empty()) {
        UT_String const upper = unitPart.upper();
        // The first match wins, so the order of the tests matters for a text that fits more than
        // one word.
        if (IsUnit(upper, ePixels)) {
            unit = ePixels;
        } else if (IsUnit(upper, eCentimeters)) {
            unit = eCentimeters;
        } else if (IsUnit(upper, eInches)) {
            unit = eInches;
        } else {
            // Leaves before SetValue, so the old value and unit remain.
            ReportUnknownFormat();
            return;
        }
    }
    SetValue(UT_W2Float(text), unit);
}

UT_String GUT_Dimension::OutputValue() const
{
    double const value = GetValue(GetUnit());
    // A length of 12.6 pixels reads "13"; the held value is not changed by this.
    UT_String text = GetUnit() == ePixels ? FormatFixed(value, 0) : FormatFloatValue(value);
    if (IsUnitShown())
        text += u" " + GetUnitString();
    return text;
}

UT_String GUT_Dimension::GetUnitString() const
{
    return UT_DimensionConversionTable().IsUnit(GetUnit()) ? m_outputNames[static_cast<std::size_t>(GetUnit())]
                                                           : UT_String();
}
