/*
 * Reads and writes a position as a length or as fields with a direction letter. On input the
 * letter becomes a sign on the value; on output the sign becomes a letter again and the number is
 * shown without it. InputValue tries the three length units first and then the direction on show,
 * with IsUnit deciding each match.
 */
#include "uikit/fields/GUT_Coordinate.h"

#include <cmath>
#include <initializer_list>

namespace {

// Indexed by the unit's value, so the order must follow the enum.
constexpr char const* kCoordinateWords[] = {"IDS_GUT_INPUT_CM", "IDS_GUT_INPUT_INCH", "IDS_GUT_INPUT_WU",
                                            "IDS_GUT_INPUT_EW", "IDS_GUT_INPUT_NS",   "IDS_GUT_INPUT_FB"};

// Positive, then negative letter of each field direction.
constexpr char const* kDirectionLetters[3][2] = {
    {"IDS_GUT_OUTPUT_E", "IDS_GUT_OUTPUT_W"},
    {"IDS_GUT_OUTPUT_N", "IDS_GUT_OUTPUT_S"},
    {"IDS_GUT_OUTPUT_F", "IDS_GUT_OUTPUT_B"},
};

} // namespace

GUT_Coordinate::GUT_Coordinate()
    : m_outputNames{LoadUnitWord("IDS_GUT_OUTPUT_CM"), LoadUnitWord("IDS_GUT_OUTPUT_INCH"),
                    LoadUnitWord("IDS_GUT_OUTPUT_WU")}
{
}

bool GUT_Coordinate::IsUnit(UT_String const& unitPart, Units unit, bool& negative) const
{
    // Cleared on entry, so a failed match does not leave an old sign behind.
    negative = false;
    if (!UT_CoordinateConversionTable().IsUnit(unit) || unitPart.empty())
        return false;
    UT_String const word = LoadUnitWord(kCoordinateWords[unit]);
    switch (unit) {
    case eCentimeters:
    case eInches:
        return MatchesWordPrefix(unitPart, word);
    case eWorldUnits:
        // A lone "W" is the west letter, never world units.
        return unitPart.size() == 2 && unitPart.find(word) != UT_String::npos;
    case eFieldsEastWest:
    case eFieldsNorthSouth:
    case eFieldsFrontBack: {
        bool const lengthFits = unit == eFieldsFrontBack ? unitPart.size() <= 2 : unitPart.size() == 1;
        if (!lengthFits || word.find(unitPart[0]) == UT_String::npos)
            return false;
        // The first character decides: the word's first letter is the positive direction, its
        // second the negative one.
        negative = word.size() >= 2 && unitPart[0] == word[1];
        return true;
    }
    }
    return false;
}

void GUT_Coordinate::InputValue(UT_String const& text)
{
    UT_String unitPart;
    GetUnitStringEntered(text, unitPart);
    Units unit = GetUnit();
    double sign = 1.0;
    if (!unitPart.empty()) {
        UT_String const upper = unitPart.upper();
        bool negative = false;
        bool found = false;
        for (Units candidate : {eCentimeters, eInches, eWorldUnits}) {
            if (IsUnit(upper, candidate, negative)) {
                unit = candidate;
                found = true;
                break;
            }
        }
        // A direction letter only counts for the direction the field shows.
        if (!found && IsDirectionUnit(GetUnit()) && IsUnit(upper, GetUnit(), negative)) {
            found = true;
            // The letter multiplies the typed sign: in an east-west field "3 W" gives -3, and "-3
            // W" gives 3, three fields east.
            sign = negative ? -1.0 : 1.0;
        }
        if (!found) {
            // Returns before SetValue, so the value and its unit stay as they were.
            ReportUnknownFormat();
            return;
        }
    }
    SetValue(UT_W2Float(text) * sign, unit);
}

UT_String GUT_Coordinate::OutputValue() const
{
    double const shown = GetValue(GetUnit());
    if (!IsUnitShown())
        return FormatFloatValue(shown);
    if (IsDirectionUnit(GetUnit())) {
        // The distance from the first direction picks the row, so the rows must follow the enum's
        // order.
        char const* const* letters = kDirectionLetters[GetUnit() - eFieldsEastWest];
        // The letter comes from the held value, not from the rounded text. A held and shown -0.004
        // becomes -0.01 and reads "0.01" with the negative letter; exactly 0 takes the positive
        // letter.
        bool const positive = GetValue(GetStoredUnit()) >= 0.0;
        return FormatFloatValue(std::fabs(AdjustZeroValue(shown))) + u" " + LoadUnitWord(letters[positive ? 0 : 1]);
    }
    return FormatFloatValue(shown) + u" " + GetUnitString();
}

UT_String GUT_Coordinate::GetUnitString() const
{
    if (GetUnit() < eCentimeters || GetUnit() > eWorldUnits)
        return UT_String();
    return m_outputNames[static_cast<std::size_t>(GetUnit())];
}

double GUT_Coordinate::AdjustZeroValue(double value) const
{
    if (value != 0.0 && std::fabs(value) < 0.01)
        return std::copysign(0.01, value);
    return value;
}
