/*
 * Reads an angle typed with or without a unit word and writes it back in the display unit. The
 * unit values serve as indexes into the word and name tables, so the order of both must follow the
 * enum.
 */
#include "uikit/fields/GUT_Angle.h"

namespace {

constexpr char const* kAngleWords[] = {"IDS_GUT_INPUT_DEG", "IDS_GUT_INPUT_RAD"};

} // namespace

GUT_Angle::GUT_Angle() : m_outputNames{LoadUnitWord("IDS_GUT_OUTPUT_DEG"), LoadUnitWord("IDS_GUT_OUTPUT_RAD")} {}

bool GUT_Angle::IsUnit(UT_String const& unitPart, Units unit) const
{
    // The table test comes first because it guards the array index.
    return UT_AngleConversionTable().IsUnit(unit) && MatchesWordPrefix(unitPart, LoadUnitWord(kAngleWords[unit]));
}

void GUT_Angle::InputValue(UT_String const& text)
{
    UT_String unitPart;
    GetUnitStringEntered(text, unitPart);
    Units unit = GetUnit();
    if (!unitPart.empty()) {
        UT_String const upper = unitPart.upper();
        // Degrees are tried first and win if a text matches both words.
        if (IsUnit(upper, eDegrees))
            unit = eDegrees;
        else if (IsUnit(upper, eRadians))
            unit = eRadians;
        else
            return;
    }
    SetValue(UT_W2Float(text), unit);
}

UT_String GUT_Angle::OutputValue() const
{
    // GetValue converts to the display unit, so the number and the name added below belong
    // together.
    UT_String text = FormatFloatValue(GetValue(GetUnit()));
    if (IsUnitShown())
        text += u" " + GetUnitString();
    return text;
}

UT_String GUT_Angle::GetUnitString() const
{
    return UT_AngleConversionTable().IsUnit(GetUnit()) ? m_outputNames[static_cast<std::size_t>(GetUnit())]
                                                       : UT_String();
}
