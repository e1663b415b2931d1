/*
 * Builds a message by copying the plain stretches of the format and replacing each conversion with
 * the text of its argument. UT_FormatMessageArgs walks the format from left to right,
 * ParseConversion splits a conversion into its parts, and FormatOne hands it with the next
 * argument to the integer, floating or text formatter. Numbers go through snprintf with a rebuilt
 * format that matches the C type passed, while texts are cut and padded here. An empty optional
 * from the parser or a formatter signals a fault, which is logged and answered by copying the
 * format text.
 */
#include "foundation/strings/UT_FormatMessage.h"

#include "foundation/strings/UT_CNumericLocale.h"

#include <QDebug>
#include <QString>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace {

// Wider fields than this are taken for a typing error in the format text rather than honoured.
constexpr int kMaxField = 4096;

// One parsed conversion. A width or precision of -1 means that none was written, which differs
// from 0: "%.0f" prints no decimals, "%f" prints six.
struct Conversion
{
    std::string flags;
    int width = -1;
    int precision = -1;
    char16_t type = 0;
    std::size_t end = 0; // index just past the conversion in the format
};

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Reads a run of digits; nullopt when the number passes kMaxField.
std::optional<int> ReadNumber(UT_String const& format, std::size_t& pos)
{
    // Stays 0 when no digit stands at pos, which makes "%.f" mean precision 0, as in printf.
    int value = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
        value = value * 10 + (format[pos++] - u'0');
        // Checked after each digit, so value never passes 40969 and cannot overflow, however long
        // the run is.
        if (value > kMaxField)
            return std::nullopt;
    }
    return value;
}

// Parses the conversion that starts at the '%' at start; nullopt when it is malformed or cut short.
std::optional<Conversion> ParseConversion(UT_String const& format, std::size_t start)
{
    Conversion conversion;
    std::size_t pos = start + 1;
    // Flags are read before the width, so a leading zero counts as a flag: "%08x" gives flag 0 and
    // width 8. The narrowing loses nothing, as only these five ASCII characters get through.
    while (pos < format.size() && std::u16string_view(u"-+ 0#").find(format[pos]) != std::u16string_view::npos)
        conversion.flags.push_back(static_cast<char>(format[pos++]));
    if (pos < format.size() && IsDigit(format[pos])) {
        std::optional<int> const width = ReadNumber(format, pos);
        if (!width)
            return std::nullopt;
        conversion.width = *width;
    }
    if (pos < format.size() && format[pos] == u'.') {
        ++pos;
        std::optional<int> const precision = ReadNumber(format, pos);
        if (!precision)
            return std::nullopt;
        conversion.precision = *precision;
    }
    // Length modifiers are dropped; CFormat later adds the one that fits the type really passed.
    while (pos < format.size() && (format[pos] == u'l' || format[pos] == u'h'))
        ++pos;
    // The format ended before a type letter, as in "50%" or "%-5".
    if (pos >= format.size())
        return std::nullopt;
    conversion.type = format[pos];
    conversion.end = pos + 1;
    return conversion;
}

// The printf conversion for one number, built from parts that were all checked, with a matching C type.
std::string CFormat(Conversion const& conversion, char const* length, char type)
{
    // Flag "-", width 8, precision 3, length "ll" and type d give "%-8.3lld".
    std::string cFormat = "%" + conversion.flags;
    if (conversion.width >= 0)
        cFormat += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        cFormat += "." + std::to_string(conversion.precision);
    return cFormat + length + type;
}

// cFormat must name exactly the type of value, because snprintf cannot check it. The callers pair
// "ll" with long long or unsigned long long, and no modifier with double.
template <typename T> UT_String PrintNumber(std::string const& cFormat, T value)
{
    // Formatted texts go into files and onto the clipboard: a decimal comma of the user's locale must not reach them.
    UT_CNumericLocale const cNumbers;
    char buffer[64];
    int const length = std::snprintf(buffer, sizeof buffer, cFormat.c_str(), value);
    if (length < 0)
        return UT_String();
    // snprintf returns the full length without the NUL even when it had to cut, so a length equal
    // to the buffer size already means a lost character.
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return UT_String(buffer);
    // Reached by wide fields and by large values under %f, where 1e300 alone takes 301 digits. The
    // extra place is for the NUL and is removed again below.
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), cFormat.c_str(), value);
    large.resize(static_cast<std::size_t>(length));
    return UT_String(large.c_str());
}

// Cuts to the precision first and pads to the width afterwards, so "%5.2S" with "abc" gives three
// blanks and "ab".
UT_String PadText(UT_String text, Conversion const& conversion)
{
    if (conversion.precision >= 0 && text.size() > static_cast<std::size_t>(conversion.precision))
        text.resize(static_cast<std::size_t>(conversion.precision));
    if (conversion.width >= 0 && text.size() < static_cast<std::size_t>(conversion.width)) {
        UT_String const padding(static_cast<std::size_t>(conversion.width) - text.size(), u' ');
        bool const leftAligned = conversion.flags.find('-') != std::string::npos;
        text = leftAligned ? text + padding : padding + text;
    }
    return text;
}

std::optional<UT_String> FormatInteger(Conversion const& conversion, UT_FormatArgument const& argument)
{
    // FormatOne lets only d, i, u, x and X through to here; i is folded into d so that one test
    // covers both.
    char const type = static_cast<char>(conversion.type == u'i' ? u'd' : conversion.type);
    bool const asSigned = type == 'd';
    // printf leaves '#' undefined for decimal conversions.
    Conversion decimal = conversion;
    if (type == 'd' || type == 'u')
        std::erase(decimal.flags, '#');
    if (argument.GetKind() == UT_FormatArgument::Kind::Signed) {
        std::int64_t const value = argument.Signed();
        if (asSigned)
            return PrintNumber(CFormat(decimal, "ll", type), static_cast<long long>(value));
        // Negative values show as printf shows an int: in 32 bits when they fit.
        bool const fits32 = value >= std::numeric_limits<std::int32_t>::min();
        unsigned long long const bits =
            fits32 ? static_cast<std::uint32_t>(value) : static_cast<unsigned long long>(value);
        return PrintNumber(CFormat(decimal, "ll", type), bits);
    }
    if (argument.GetKind() == UT_FormatArgument::Kind::Unsigned) {
        // Under d, values above the signed range would print as negative, so an unsigned argument
        // is printed with u instead.
        char const unsignedType = asSigned ? 'u' : type;
        return PrintNumber(CFormat(decimal, "ll", unsignedType), static_cast<unsigned long long>(argument.Unsigned()));
    }
    return std::nullopt;
}

std::optional<UT_String> FormatFloating(Conversion const& conversion, UT_FormatArgument const& argument)
{
    double value = 0.0;
    switch (argument.GetKind()) {
    case UT_FormatArgument::Kind::Floating:
        value = argument.Floating();
        break;
    case UT_FormatArgument::Kind::Signed:
        // Whole numbers beyond 2^53 in magnitude may be rounded by this conversion.
        value = static_cast<double>(argument.Signed());
        break;
    case UT_FormatArgument::Kind::Unsigned:
        value = static_cast<double>(argument.Unsigned());
        break;
    default:
        return std::nullopt;
    }
    return PrintNumber(CFormat(conversion, "", static_cast<char>(conversion.type)), value);
}

std::optional<UT_String> FormatText(Conversion const& conversion, UT_FormatArgument const& argument)
{
    // Letter and kind must agree: %S with an 8-bit text, or %s with a 16-bit one, ends in nullopt.
    if (conversion.type == u'S' && argument.GetKind() == UT_FormatArgument::Kind::Text16) {
        std::u16string_view text = argument.Text16();
        // Text ends at the first NUL, as for a C string; without one, find gives npos and substr
        // keeps the whole view.
        text = text.substr(0, text.find(u'\0'));
        return PadText(UT_String(text), conversion);
    }
    if (conversion.type == u's' && argument.GetKind() == UT_FormatArgument::Kind::Text8) {
        std::string_view text = argument.Text8();
        text = text.substr(0, text.find('\0'));
        return PadText(UT_String(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), conversion);
    }
    return std::nullopt;
}

std::optional<UT_String> FormatOne(Conversion const& conversion, UT_FormatArgument const& argument)
{
    switch (conversion.type) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
        return FormatInteger(conversion, argument);
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        return FormatFloating(conversion, argument);
    case u's':
    case u'S':
        return FormatText(conversion, argument);
    default:
        // An unknown letter such as c is handled by the caller like an argument of the wrong kind,
        // so it uses up an argument too.
        return std::nullopt;
    }
}

void ReportFault(UT_String const& format, char const* fault)
{
    qWarning().noquote() << "UT_FormatMessage:" << fault << "in" << format.ToQString();
}

} // namespace

UT_String UT_FormatMessageArgs(UT_String const& format, std::span<UT_FormatArgument const> arguments)
{
    UT_String result;
    result.reserve(format.size());
    // next is the argument to use and pos the first unit of the format not yet handled. Both only
    // move forward, so arguments are taken in order and at most once.
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        std::size_t const percent = format.find(u'%', pos);
        if (percent == UT_String::npos) {
            result.append(format, pos);
            break;
        }
        result.append(format, pos, percent - pos);
        // A doubled percent sign is settled before parsing and takes no argument.
        if (percent + 1 < format.size() && format[percent + 1] == u'%') {
            result.push_back(u'%');
            pos = percent + 2;
            continue;
        }
        std::optional<Conversion> const conversion = ParseConversion(format, percent);
        if (!conversion) {
            ReportFault(format, "malformed conversion");
            // A malformed conversion has no known end to go on from, so the rest is copied as
            // written and later arguments stay unused without a second report.
            result.append(format, percent);
            return result;
        }
        // Stays empty both when the arguments have run out and when FormatOne refuses; next tells
        // the two apart below.
        std::optional<UT_String> formatted;
        if (next < arguments.size())
            formatted = FormatOne(*conversion, arguments[next]);
        if (formatted) {
            result += *formatted;
            ++next;
        } else {
            ReportFault(format, next < arguments.size() ? "argument of the wrong kind" : "missing argument");
            // With "%d %d" and the single argument 5, the result is "5 %d".
            result.append(format, percent, conversion->end - percent);
            // An argument of the wrong kind is used up, so that later conversions keep their arguments.
            if (next < arguments.size())
                ++next;
        }
        pos = conversion->end;
    }
    // Surplus arguments are only logged; the result is complete without them.
    if (next < arguments.size())
        ReportFault(format, "unused arguments");
    return result;
}
