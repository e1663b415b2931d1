#include "foundation/strings/UT_String.h"

#include "foundation/strings/UT_CNumericLocale.h"
#include "foundation/strings/UT_ConvertUTF.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

constexpr char16_t kTrimmedByDefault[] = u" \t\n";

bool IsHighSurrogateUnit(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogateUnit(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Each UTF-8 byte yields at most one unit, so the byte count bounds the result.
UT_String DecodeUTF8(char const* bytes, std::size_t length)
{
    UT_String result(length, u'\0');
    auto const* source = reinterpret_cast<UT_UTF8 const*>(bytes);
    UT_UTF16* target = result.data();
    ConvertUTF8toUTF16(&source, source + length, &target, result.data() + result.size());
    result.resize(static_cast<std::size_t>(target - result.data()));
    return result;
}

int SignOf(int value)
{
    return (value > 0) - (value < 0);
}

std::string LowBytes(UT_String const& text, bool commaIsDecimalPoint)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        char byte = static_cast<char>(unit & 0xFF);
        if (byte == '\0')
            break;
        if (commaIsDecimalPoint && byte == ',')
            byte = '.';
        bytes.push_back(byte);
    }
    return bytes;
}

// Collators are costly to build; keep one per thread and rebuild it when the user's language changes.
QCollator const& Collator(Qt::CaseSensitivity sensitivity)
{
    struct Cache
    {
        QLocale locale;
        QCollator collator;
    };
    thread_local Cache s_caches[2];
    Cache& cache = s_caches[sensitivity == Qt::CaseSensitive ? 1 : 0];
    QLocale const current;
    if (cache.collator.locale() != current || cache.collator.caseSensitivity() != sensitivity) {
        cache.collator = QCollator(current);
        cache.collator.setCaseSensitivity(sensitivity);
    }
    return cache.collator;
}

} // namespace

UT_String::UT_String(char const* utf8) : UT_String(DecodeUTF8(utf8, std::strlen(utf8))) {}

UT_String::UT_String(QString const& text)
    : std::u16string(reinterpret_cast<char16_t const*>(text.constData()), static_cast<std::size_t>(text.size()))
{
}

UT_String UT_String::FromUTF8(std::string_view utf8)
{
    return DecodeUTF8(utf8.data(), utf8.size());
}

QString UT_String::ToQString() const
{
    return QString::fromUtf16(data(), static_cast<qsizetype>(size()));
}

std::string UT_String::utf8() const
{
    // A unit takes at most three bytes: four-byte characters come from two units.
    std::string result(size() * 3, '\0');
    UT_UTF16 const* source = data();
    auto* target = reinterpret_cast<UT_UTF8*>(result.data());
    ConvertUTF16toUTF8(&source, source + size(), &target, target + result.size());
    result.resize(static_cast<std::size_t>(target - reinterpret_cast<UT_UTF8*>(result.data())));
    return result;
}

UT_String UT_String::substr(size_type pos, size_type count) const
{
    return UT_String(std::u16string::substr(pos, count));
}

UT_String& UT_String::TrimLeft()
{
    return TrimLeft(kTrimmedByDefault);
}

UT_String& UT_String::TrimRight()
{
    return TrimRight(kTrimmedByDefault);
}

UT_String& UT_String::TrimLeft(UT_String const& set)
{
    erase(0, std::min(find_first_not_of(set), size()));
    return *this;
}

UT_String& UT_String::TrimLeft(char16_t const* set)
{
    return TrimLeft(UT_String(set));
}

UT_String& UT_String::TrimRight(UT_String const& set)
{
    size_type const last = find_last_not_of(set);
    erase(last == npos ? 0 : last + 1);
    return *this;
}

UT_String& UT_String::TrimRight(char16_t const* set)
{
    return TrimRight(UT_String(set));
}

UT_String& UT_String::TrimLeft(char16_t unit)
{
    return TrimLeft(UT_String(1, unit));
}

UT_String& UT_String::TrimRight(char16_t unit)
{
    return TrimRight(UT_String(1, unit));
}

UT_String UT_String::upper() const
{
    return UT_String(ToQString().toUpper());
}

UT_String UT_String::lower() const
{
    return UT_String(ToQString().toLower());
}

int UT_String::compare_nocase(UT_String const& other) const
{
    return SignOf(ToQString().compare(other.ToQString(), Qt::CaseInsensitive));
}

UT_String& UT_String::operator+=(UT_String const& other)
{
    append(other);
    return *this;
}

UT_String& UT_String::operator+=(char16_t const* other)
{
    append(other);
    return *this;
}

UT_String& UT_String::operator+=(char16_t unit)
{
    push_back(unit);
    return *this;
}

UT_String& UT_String::operator+=(char const* utf8)
{
    append(UT_String(utf8));
    return *this;
}

UT_String operator+(UT_String const& a, UT_String const& b)
{
    UT_String result(a);
    result += b;
    return result;
}

UT_String operator+(UT_String&& a, UT_String const& b)
{
    a += b;
    return std::move(a);
}

UT_String operator+(UT_String const& a, char16_t const* b)
{
    UT_String result(a);
    result += b;
    return result;
}

UT_String operator+(UT_String&& a, char16_t const* b)
{
    a += b;
    return std::move(a);
}

UT_String operator+(char16_t const* a, UT_String const& b)
{
    UT_String result(a);
    result += b;
    return result;
}

UT_String operator+(UT_String const& a, char16_t b)
{
    UT_String result(a);
    result += b;
    return result;
}

UT_String operator+(UT_String&& a, char16_t b)
{
    a += b;
    return std::move(a);
}

UT_String operator+(char16_t a, UT_String const& b)
{
    UT_String result(1, a);
    result += b;
    return result;
}

UT_String operator+(UT_String const& a, char const* utf8)
{
    UT_String result(a);
    result += utf8;
    return result;
}

UT_String operator+(UT_String&& a, char const* utf8)
{
    a += utf8;
    return std::move(a);
}

UT_String operator+(char const* utf8, UT_String const& b)
{
    UT_String result(utf8);
    result += b;
    return result;
}

std::ostream& operator<<(std::ostream& stream, UT_String const& text)
{
    return stream << text.utf8();
}

void UT_A2W(char const* text, UT_String& result)
{
    result = UT_String(QString::fromUtf8(text));
}

UT_String UT_A2W(char const* text)
{
    return UT_String(QString::fromUtf8(text));
}

void UT_S2W(std::string const& text, UT_String& result)
{
    result = UT_A2W(text.c_str());
}

UT_String UT_S2W(std::string const& text)
{
    return UT_A2W(text.c_str());
}

void UT_W2S(UT_String const& text, std::string& result)
{
    result = UT_W2S(text);
}

std::string UT_W2S(UT_String const& text)
{
    // Strict UTF-8 cannot hold a lone surrogate: it becomes "?", everything else encodes as usual.
    UT_String checked(text);
    for (std::size_t pos = 0; pos < checked.size(); ++pos) {
        char16_t const unit = checked[pos];
        if (IsHighSurrogateUnit(unit) && pos + 1 < checked.size() && IsLowSurrogateUnit(checked[pos + 1]))
            ++pos;
        else if (IsHighSurrogateUnit(unit) || IsLowSurrogateUnit(unit))
            checked[pos] = u'?';
    }
    return checked.utf8();
}

// The collator reads the text in place: a copy of each side into a QString cost four times the comparison.
QStringView ViewOf(UT_String const& text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

int UT_Compare(UT_String const& a, UT_String const& b)
{
    return SignOf(Collator(Qt::CaseSensitive).compare(ViewOf(a), ViewOf(b)));
}

int UT_CompareNoCase(UT_String const& a, UT_String const& b)
{
    return SignOf(Collator(Qt::CaseInsensitive).compare(ViewOf(a), ViewOf(b)));
}

int UT_W2Int(UT_String const& text)
{
    std::string const bytes = LowBytes(text, false);
    long const value = strtol_l(bytes.c_str(), nullptr, 10, UT_CNumericLocale::Handle());
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

double UT_W2Float(UT_String const& text)
{
    std::string const bytes = LowBytes(text, true);
    return strtod_l(bytes.c_str(), nullptr, UT_CNumericLocale::Handle());
}
