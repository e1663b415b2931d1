#pragma once

#include <QString>

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// The string type of the whole system: a sequence of UTF-16 code units in host byte order. Characters beyond U+FFFF
// take a surrogate pair. It is a standard 16-bit string with nothing added to its layout, so the whole standard
// interface (size, indexing, find, rfind, find_first_not_of, replace, append, compare, c_str, ...) is available and
// compares unit by unit on unsigned values.
//
// Text written in the sources is UTF-8: UT_String("Level") decodes it. Decoding never fails: ill-formed bytes decode
// to some value, a value beyond U+10FFFF becomes U+FFFD and a truncated final sequence is dropped. utf8() encodes a
// lone surrogate on its own (ED A0 80 for U+D800), so every unit sequence survives a round trip through UTF-8.
class UT_String : public std::u16string
{
public:
    using std::u16string::basic_string;

    UT_String() = default;
    UT_String(std::u16string const& other) : std::u16string(other) {}
    UT_String(std::u16string&& other) noexcept : std::u16string(std::move(other)) {}
    // A NUL-terminated UTF-8 text; must not be null.
    UT_String(char const* utf8);
    // Copies the Qt string's units one for one.
    UT_String(QString const& text);

    // Decodes exactly the given UTF-8 bytes (embedded NULs included) by the same rules as UT_String(char const*).
    static UT_String FromUTF8(std::string_view utf8);

    QString ToQString() const;
    std::string utf8() const;

    UT_String substr(size_type pos = 0, size_type count = npos) const;

    // Blanks, tabs and line feeds; a carriage return is kept. Each returns the string itself.
    UT_String& TrimLeft();
    UT_String& TrimRight();
    // Removes leading (trailing) units that occur in the set.
    UT_String& TrimLeft(UT_String const& set);
    UT_String& TrimLeft(char16_t const* set);
    UT_String& TrimRight(UT_String const& set);
    UT_String& TrimRight(char16_t const* set);
    // Removes leading (trailing) repetitions of one unit.
    UT_String& TrimLeft(char16_t unit);
    UT_String& TrimRight(char16_t unit);

    // Unicode case mappings, the same in every locale (so a string can grow: "ß" upper-cases to "SS").
    UT_String upper() const;
    UT_String lower() const;
    // -1, 0 or 1; case-insensitive by Unicode case folding, not by the user's language.
    int compare_nocase(UT_String const& other) const;

    using std::u16string::operator+=;
    UT_String& operator+=(UT_String const& other);
    UT_String& operator+=(char16_t const* other);
    UT_String& operator+=(char16_t unit);
    UT_String& operator+=(char const* utf8);

    // Comparisons are unit by unit on unsigned values; a UTF-8 operand is decoded first.
    friend bool operator==(UT_String const& a, UT_String const& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(UT_String const& a, std::u16string const& b) noexcept { return a.View() == b; }
    friend bool operator==(UT_String const& a, char16_t const* b) noexcept { return a.View() == b; }
    friend bool operator==(UT_String const& a, char const* utf8) { return a == UT_String(utf8); }
    friend std::strong_ordering operator<=>(UT_String const& a, UT_String const& b) noexcept
    {
        return a.View() <=> b.View();
    }
    friend std::strong_ordering operator<=>(UT_String const& a, std::u16string const& b) noexcept
    {
        return a.View() <=> b;
    }
    friend std::strong_ordering operator<=>(UT_String const& a, char16_t const* b) noexcept { return a.View() <=> b; }
    friend std::strong_ordering operator<=>(UT_String const& a, char const* utf8) { return a <=> UT_String(utf8); }

private:
    std::u16string_view View() const noexcept { return std::u16string_view(*this); }
};

UT_String operator+(UT_String const& a, UT_String const& b);
UT_String operator+(UT_String&& a, UT_String const& b);
UT_String operator+(UT_String const& a, char16_t const* b);
UT_String operator+(UT_String&& a, char16_t const* b);
UT_String operator+(char16_t const* a, UT_String const& b);
UT_String operator+(UT_String const& a, char16_t b);
UT_String operator+(UT_String&& a, char16_t b);
UT_String operator+(char16_t a, UT_String const& b);
UT_String operator+(UT_String const& a, char const* utf8);
UT_String operator+(UT_String&& a, char const* utf8);
UT_String operator+(char const* utf8, UT_String const& b);

// Writes the UTF-8 form; for logs and test output.
std::ostream& operator<<(std::ostream& stream, UT_String const& text);

// The system's default 8-bit encoding is UTF-8. Decoding it replaces every ill-formed byte with U+FFFD (the same
// as Qt's file-name decoding); encoding it turns a lone surrogate, which UTF-8 cannot hold, into "?".
void UT_A2W(char const* text, UT_String& result);
UT_String UT_A2W(char const* text);
// Reads the 8-bit string up to its first NUL.
void UT_S2W(std::string const& text, UT_String& result);
UT_String UT_S2W(std::string const& text);
void UT_W2S(UT_String const& text, std::string& result);
std::string UT_W2S(UT_String const& text);

// -1, 0 or 1 by the collation rules of the user's language; UT_Compare is case-sensitive, UT_CompareNoCase not.
int UT_Compare(UT_String const& a, UT_String const& b);
int UT_CompareNoCase(UT_String const& a, UT_String const& b);

// Numbers typed by the user. The low byte of every unit forms an 8-bit text that is read like atoi (UT_W2Int) or,
// with every comma taken as the decimal point, like atof in the C locale (UT_W2Float). Leading white space and a
// sign are accepted; reading stops at the first character that cannot continue the number; no number gives 0.
// An integer out of the int range is clamped to the nearest end of it.
int UT_W2Int(UT_String const& text);
double UT_W2Float(UT_String const& text);

template <> struct std::hash<UT_String>
{
    std::size_t operator()(UT_String const& text) const noexcept
    {
        return std::hash<std::u16string_view>()(std::u16string_view(text));
    }
};
