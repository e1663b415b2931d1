#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class UT_String;

// One argument of UT_FormatMessage, captured with its kind so that the formatter can check it against the
// conversion that consumes it. Only numbers, 8-bit texts and 16-bit texts convert; anything else fails to compile.
// Texts are held as views: an argument lives only for the call that formats it.
class UT_FormatArgument
{
public:
    enum class Kind
    {
        Signed,
        Unsigned,
        Floating,
        Text8,
        Text16
    };

    template <std::integral T> UT_FormatArgument(T value) noexcept
    {
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_signed = value;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = value;
        }
    }
    template <typename T>
    requires std::is_enum_v<T> UT_FormatArgument(T value)
    noexcept : UT_FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
    template <std::floating_point T>
    UT_FormatArgument(T value) noexcept : m_kind(Kind::Floating), m_floating(static_cast<double>(value))
    {
    }
    // A null pointer formats as an empty text.
    UT_FormatArgument(char const* text) noexcept : m_kind(Kind::Text8), m_text8(text ? text : "") {}
    UT_FormatArgument(std::string const& text) noexcept : m_kind(Kind::Text8), m_text8(text) {}
    UT_FormatArgument(std::string_view text) noexcept : m_kind(Kind::Text8), m_text8(text) {}
    UT_FormatArgument(char16_t const* text) noexcept : m_kind(Kind::Text16), m_text16(text ? text : u"") {}
    UT_FormatArgument(std::u16string const& text) noexcept : m_kind(Kind::Text16), m_text16(text) {}
    UT_FormatArgument(std::u16string_view text) noexcept : m_kind(Kind::Text16), m_text16(text) {}

    Kind GetKind() const noexcept { return m_kind; }
    std::int64_t Signed() const noexcept { return m_signed; }
    std::uint64_t Unsigned() const noexcept { return m_unsigned; }
    double Floating() const noexcept { return m_floating; }
    std::string_view Text8() const noexcept { return m_text8; }
    std::u16string_view Text16() const noexcept { return m_text16; }

private:
    Kind m_kind;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_floating = 0.0;
    std::string_view m_text8;
    std::u16string_view m_text16;
};
