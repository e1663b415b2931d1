#pragma once

#include "foundation/strings/UT_String.h"

// The text side of a number shown in a line edit: the owner puts OutputValue() into the edit and hands the edited
// text to InputValue() when the user has finished typing. Unit words come from the "GUT_Strings" table; the input
// words are written there in upper case, the direction words as two letters, the positive direction first.
class GUT_NumericalData
{
public:
    GUT_NumericalData() = default;
    virtual ~GUT_NumericalData() = default;

    // Reads a typed text into the value and its unit; a text that cannot be read leaves both as they were.
    virtual void InputValue(UT_String const& text) = 0;
    virtual UT_String OutputValue() const = 0;
    // The shown name of the display unit.
    virtual UT_String GetUnitString() const = 0;

    void ShowUnit(bool show) { m_showUnit = show; }
    bool IsUnitShown() const { return m_showUnit; }

    // The unit part of a typed text: what follows its first blank, tab, line feed or carriage return, with those
    // removed from its start. Empty without such a character. The number is always read from the whole text, so
    // "12deg" has no unit part and " 12" has the unit part "12". Always true.
    static bool GetUnitStringEntered(UT_String const& text, UT_String& unitPart);

    // Two decimals at most, and none or one when the hundredths (or tenths) are 0: 2.5 "2.5", 1.001 "1",
    // 2.345 "2.35", 2.995 "3.00".
    UT_String FormatFloatValue(double value) const;

protected:
    // Whether an upper-cased unit part names the unit of the word: it holds the word's first n characters, n being
    // the shorter of the two lengths ("C" and "CMS" both name "CM").
    static bool MatchesWordPrefix(UT_String const& unitPart, UT_String const& word);
    // The localised text of a key of "GUT_Strings".
    static UT_String LoadUnitWord(char const* key);
    // Tells the user that a typed value could not be read.
    static void ReportUnknownFormat();

    // "%.<decimals>f" of the value, independent of the user's locale.
    static UT_String FormatFixed(double value, int decimals);

private:
    bool m_showUnit = false;
};
