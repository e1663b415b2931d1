/*
 * Checks the number, angle, coordinate and dimension fields from typed text to held value and back
 * to shown text. A field keeps the value in the unit it was entered in and converts only for
 * display, so the two are checked separately. Most rules sit in one table of entries, which a
 * parameterised test runs with a recording message handler installed, so that refused entries can
 * be told apart by their warnings. The remaining tests cover formatting, splitting off the unit,
 * unit names, reading shown text back and the string table that the matching depends on.
 */
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"
#include "uikit/fields/GUT_Dimension.h"
#include "uikit/fields/GUT_Number.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

TEST(GUT_NumericalData, FormatsWithAsFewDecimalsAsTheHundredthsNeed)
{
    struct Case
    {
        double value;
        char const* text;
    };
    // Two decimals are not plain rounding to the nearest hundredth: 4.7244094 gives 4.73, not
    // 4.72, and 2.995 keeps its zeros as 3.00, while 1.001 is cut to 1. Other expected texts in
    // these tests depend on this.
    Case const cases[] = {
        {2.5, "2.5"},        {2.0, "2"},      {0.1, "0.1"},     {1.001, "1"}, {2.345, "2.35"},
        {4.7244094, "4.73"}, {2.995, "3.00"}, {-0.25, "-0.25"}, {0.0, "0"},   {-12.0, "-12"},
    };
    GUT_Number const field;
    for (Case const& c : cases)
        EXPECT_EQ(field.FormatFloatValue(c.value), UT_String(c.text)) << c.value;
}

TEST(GUT_NumericalData, HugeAndEndlessValuesStillFormat)
{
    GUT_Number const field;
    // Written out in full, 1e300 has 301 digits, so the text needs far more room than usual values
    // do. Only the first four are compared, because the nearest double is not exactly that power
    // of ten.
    EXPECT_EQ(field.FormatFloatValue(1e300).substr(0, 4), UT_String("1000"));
    EXPECT_FALSE(field.FormatFloatValue(INFINITY).empty());
    EXPECT_FALSE(field.FormatFloatValue(-1e20).empty());
}

TEST(GUT_NumericalData, UnitPartStartsAfterTheFirstBlankAndKeepsItsEnd)
{
    struct Case
    {
        char const* text;
        char const* unitPart;
    };
    // The first blank decides: "12deg" has none and so no unit, while in " 12" it comes before the
    // number, which then becomes the unit. A run of blanks, tabs and line ends is skipped as one,
    // but a blank after the unit stays, as in "in ".
    Case const cases[] = {
        {"12 cm", "cm"}, {"12deg", ""}, {" 12", "12"}, {"12 \t\r\nin ", "in "}, {"12   ", ""}, {"", ""},
    };
    for (Case const& c : cases) {
        // Filled beforehand so that the rows expecting an empty unit prove that the function
        // clears it.
        UT_String unitPart("stale");
        EXPECT_TRUE(GUT_NumericalData::GetUnitStringEntered(UT_String(c.text), unitPart));
        EXPECT_EQ(unitPart, UT_String(c.unitPart)) << c.text;
    }
}

// One typed entry in a field set up as the owner would, and what the field then holds and shows.
struct FieldCase
{
    char const* name;
    // A factory and not a field, so that each test builds its own and nothing is constructed along
    // with the static table.
    std::function<std::unique_ptr<GUT_NumericalData>()> make;
    char const* input; // null: nothing typed
    char const* shown;
    double heldValue;
    // A plain int, because the field types have different unit enumerations.
    int heldUnit;
    bool warned = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FieldCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(FieldCase const& c, std::ostream* os)
{
    *os << c.name;
}

template <class Field, class Units>
std::function<std::unique_ptr<GUT_NumericalData>()> Make(Units display, bool showUnit, double value = 0.0,
                                                         Units valueUnit = Units(0))
{
    // Captures by value, since the lambda is called long after the arguments of Make are gone.
    return [=] {
        auto field = std::make_unique<Field>();
        field->SetUnit(display);
        field->SetValue(value, valueUnit);
        field->ShowUnit(showUnit);
        return std::unique_ptr<GUT_NumericalData>(std::move(field));
    };
}

std::function<std::unique_ptr<GUT_NumericalData>()> MakeNumber(UT_Number::Units unit, double value)
{
    // Separate from Make because a number's SetValue takes no unit.
    return [=] {
        auto field = std::make_unique<GUT_Number>();
        field->SetUnit(unit);
        field->SetValue(value);
        field->ShowUnit(true);
        return std::unique_ptr<GUT_NumericalData>(std::move(field));
    };
}

// The value and the unit it is held in.
std::pair<double, int> Held(GUT_NumericalData const& field)
{
    // Reads each value in its stored unit, so no conversion can blur the comparison.
    if (auto const* number = dynamic_cast<GUT_Number const*>(&field))
        return {number->GetValue(), number->GetUnit()};
    if (auto const* angle = dynamic_cast<GUT_Angle const*>(&field))
        return {angle->GetValue(angle->GetStoredUnit()), angle->GetStoredUnit()};
    if (auto const* coordinate = dynamic_cast<GUT_Coordinate const*>(&field))
        return {coordinate->GetValue(coordinate->GetStoredUnit()), coordinate->GetStoredUnit()};
    // The last type left is cast as a reference, which throws std::bad_cast for any other field
    // instead of giving null.
    auto const& dimension = dynamic_cast<GUT_Dimension const&>(field);
    return {dimension.GetValue(dimension.GetStoredUnit()), dimension.GetStoredUnit()};
}

using C = UT_Coordinate;
using A = UT_Angle;
using D = UT_Dimension;

// An entry of 12 cm in an inch field stays 12 cm and shows 12 / 2.54 = 4.7244 as 4.73 in. West and
// back are negative, so -3 W turns into 3 E. A refused entry leaves the earlier value and unit in
// place, with a warning from coordinates and dimensions but none from angles. A number has no unit
// name, so its text ends in the separating blank.
FieldCase const kFieldCases[] = {
    {"NumberOneDecimal", MakeNumber(UT_Number::eDecimalNumber, 1.2), nullptr, "1.2 ", 1.2, 1},
    {"NumberRoundsUpToWhole", MakeNumber(UT_Number::eDecimalNumber, 1.999), nullptr, "2 ", 1.999, 1},
    {"NumberTwoDecimals", MakeNumber(UT_Number::eDecimalNumber, 1.25), nullptr, "1.25 ", 1.25, 1},
    {"NumberWhole", MakeNumber(UT_Number::eWholeNumber, 3.7), nullptr, "4 ", 3.7, 0},
    {"NumberReadsCommaAsPoint", MakeNumber(UT_Number::eDecimalNumber, 0.0), "12,5 apples", "12.5 ", 12.5, 1},

    {"PlainNumberIsInTheDisplayUnit", Make<GUT_Coordinate>(C::eInches, true), "12", "12 in", 12.0, C::eInches},
    {"CentimetresShownInInches", Make<GUT_Coordinate>(C::eInches, true), "12 cm", "4.73 in", 12.0, C::eCentimeters},
    {"CentimetresShownWithoutUnit", Make<GUT_Coordinate>(C::eInches, false), "12 cm", "4.73", 12.0, C::eCentimeters},
    {"UnitWordPrefixMatches", Make<GUT_Coordinate>(C::eCentimeters, true), "1 i", "2.54 cm", 1.0, C::eInches},
    {"WorldUnitsNeedBothLetters", Make<GUT_Coordinate>(C::eWorldUnits, true), "1 wu", "1 wu", 1.0, C::eWorldUnits},
    {"InchesShownInWorldUnits", Make<GUT_Coordinate>(C::eWorldUnits, true), "1 in", "416.67 wu", 1.0, C::eInches},
    {"LoneWIsNoWorldUnit", Make<GUT_Coordinate>(C::eInches, true, 5.0, C::eInches), "12 w", "5 in", 5.0, C::eInches,
     true},
    {"LeadingBlankMakesTheNumberTheUnit", Make<GUT_Coordinate>(C::eInches, true, 5.0, C::eInches), " 12", "5 in", 5.0,
     C::eInches, true},
    {"WestIsNegative", Make<GUT_Coordinate>(C::eFieldsEastWest, true), "3 W", "3 W", -3.0, C::eFieldsEastWest},
    {"MinusWestIsEast", Make<GUT_Coordinate>(C::eFieldsEastWest, true), "-3 W", "3 E", 3.0, C::eFieldsEastWest},
    {"TinyEastStillShowsItsDirection", Make<GUT_Coordinate>(C::eFieldsEastWest, true), "0.004 E", "0.01 E", 0.004,
     C::eFieldsEastWest},
    {"WestWithoutUnitsKeepsItsSign", Make<GUT_Coordinate>(C::eFieldsEastWest, false), "3 w", "-3", -3.0,
     C::eFieldsEastWest},
    {"NorthRefusedInAnEastWestField", Make<GUT_Coordinate>(C::eFieldsEastWest, true, 2.0, C::eFieldsEastWest), "3 N",
     "2 E", 2.0, C::eFieldsEastWest, true},
    {"BackIsNegative", Make<GUT_Coordinate>(C::eFieldsFrontBack, true), "2 b", "2 B", -2.0, C::eFieldsFrontBack},

    {"AngleWithoutBlankHasNoUnit", Make<GUT_Angle>(A::eDegrees, true), "12deg", "12 deg", 12.0, A::eDegrees},
    {"AngleSingleLetterUnit", Make<GUT_Angle>(A::eRadians, true), "12 d", "0.21 rad", 12.0, A::eDegrees},
    {"RadiansShownInDegrees", Make<GUT_Angle>(A::eDegrees, false), "3.14159265 RAD", "180", 3.14159265, A::eRadians},
    {"UnknownAngleUnitDroppedSilently", Make<GUT_Angle>(A::eDegrees, true, 7.0, A::eDegrees), "12 x", "7 deg", 7.0,
     A::eDegrees},

    {"TwoPointFiftyFourCentimetresAreAnInch", Make<GUT_Dimension>(D::eInches, true), "2.54 cm", "1 in", 2.54,
     D::eCentimeters},
    {"PixelsShownWhole", Make<GUT_Dimension>(D::ePixels, true), "1 inch", "250 pixels", 1.0, D::eInches},
    {"UnknownDimensionUnitRefused", Make<GUT_Dimension>(D::ePixels, true, 3.0, D::ePixels), "3 W", "3 pixels", 3.0,
     D::ePixels, true},
};

class GUT_ValueFields : public ::testing::TestWithParam<FieldCase>
{
protected:
    UT_RecordingMessageHandler m_handler;
    // Declared after the handler it installs, so it is destroyed first.
    UT_MsgHandlerSetter m_setter{&m_handler};
};

TEST_P(GUT_ValueFields, ReadsTheEntryAndShowsTheValue)
{
    FieldCase const& c = GetParam();
    std::unique_ptr<GUT_NumericalData> field = c.make();
    // Rows without input check only how a value set by the owner is shown.
    if (c.input)
        field->InputValue(UT_String(c.input));
    EXPECT_EQ(field->OutputValue(), UT_String(c.shown));
    auto const [value, unit] = Held(*field);
    EXPECT_NEAR(value, c.heldValue, 1e-12);
    EXPECT_EQ(unit, c.heldUnit);
    // An assertion and not an expectation, because front() below needs a message to be there. Rows
    // without a warning must stay silent.
    ASSERT_EQ(m_handler.GetMessages().size(), c.warned ? 1u : 0u);
    if (c.warned) {
        UT_RecordingMessageHandler::Message const& message = m_handler.GetMessages().front();
        EXPECT_EQ(message.type, UT_MessageHandler::kWarning);
        EXPECT_TRUE(message.caption.empty());
        EXPECT_NE(message.text, UT_String("IDS_GUT_UNKNOWN_FORMAT")) << "the warning has a text";
    }
}

// The row names become part of the test names, so they have to be unique and consist of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Entries, GUT_ValueFields, ::testing::ValuesIn(kFieldCases),
                         [](::testing::TestParamInfo<FieldCase> const& info) { return info.param.name; });

// A plain TEST: despite the shared name it does not use the fixture, so no recording handler is
// installed here.
TEST(GUT_ValueFields, UnitNamesOfTheDisplayUnit)
{
    GUT_Coordinate coordinate;
    coordinate.SetUnit(C::eInches);
    EXPECT_EQ(coordinate.GetUnitString(), UT_String("in"));
    coordinate.SetUnit(C::eFieldsNorthSouth);
    EXPECT_TRUE(coordinate.GetUnitString().empty()) << "field directions show letters, not a unit name";
    EXPECT_TRUE(GUT_Number().GetUnitString().empty());
    GUT_Angle angle;
    angle.SetUnit(A::eRadians);
    EXPECT_EQ(angle.GetUnitString(), UT_String("rad"));
}

TEST(GUT_ValueFields, ShownTextsReadBackAsTheSameValue)
{
    struct Case
    {
        C::Units unit;
        double value;
    };
    // None of the values needs more than two decimals, so showing them loses nothing. For example,
    // -2.5 east-west is shown as 2.5 W and has to read back as -2.5.
    Case const cases[] = {{C::eCentimeters, 4.25},    {C::eInches, -1.5},           {C::eWorldUnits, 300.0},
                          {C::eFieldsEastWest, -2.5}, {C::eFieldsNorthSouth, 1.75}, {C::eFieldsFrontBack, -0.5}};
    for (Case const& c : cases) {
        GUT_Coordinate shown;
        shown.SetUnit(c.unit);
        shown.SetValue(c.value, c.unit);
        shown.ShowUnit(true);
        GUT_Coordinate read;
        // The centimetre text goes into an inch field to show that the unit in the text outweighs
        // that of the field. Direction letters are refused by a field of another axis, so those
        // cases keep their unit.
        read.SetUnit(c.unit == C::eCentimeters ? C::eInches : c.unit);
        read.InputValue(shown.OutputValue());
        EXPECT_NEAR(read.GetValue(c.unit), c.value, 1e-9) << shown.OutputValue();
    }
}

TEST(GUT_ValueFields, UnitWordsAreReadyForMatching)
{
    std::vector<UT_StringTable::ParseError> errors;
    ASSERT_TRUE(UT_StringTable::Load(QStringLiteral(":/strings/GUT_Strings.strings"), &errors));
    EXPECT_TRUE(errors.empty());
    for (char const* key :
         {"IDS_GUT_INPUT_CM", "IDS_GUT_INPUT_INCH", "IDS_GUT_INPUT_WU", "IDS_GUT_INPUT_PIXEL", "IDS_GUT_INPUT_DEG",
          "IDS_GUT_INPUT_RAD", "IDS_GUT_INPUT_EW", "IDS_GUT_INPUT_NS", "IDS_GUT_INPUT_FB"}) {
        UT_String const word = UT_LoadString(UT_String(key), "GUT_Strings");
        // A key missing from the table comes back as itself, so a different text proves that there
        // is an entry.
        EXPECT_NE(word, UT_String(key));
        EXPECT_EQ(word, word.upper()) << key << ": typed units are upper-cased before they are compared";
    }
    // One letter for each direction of the axis, so a longer or shorter word could not be told
    // apart letter by letter.
    for (char const* key : {"IDS_GUT_INPUT_EW", "IDS_GUT_INPUT_NS", "IDS_GUT_INPUT_FB"})
        EXPECT_EQ(UT_LoadString(UT_String(key), "GUT_Strings").size(), 2u) << key;
    // The letters shown for a direction read back as that direction.
    EXPECT_EQ(UT_LoadString(UT_String("IDS_GUT_INPUT_EW"), "GUT_Strings"),
              UT_LoadString(UT_String("IDS_GUT_OUTPUT_E"), "GUT_Strings") +
                  UT_LoadString(UT_String("IDS_GUT_OUTPUT_W"), "GUT_Strings"));
}

} // namespace
