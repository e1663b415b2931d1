#pragma once

#include "foundation/strings/UT_FormatArgument.h"
#include "foundation/strings/UT_String.h"

#include <initializer_list>
#include <span>

// printf-style formatting into a UT_String.
//
// Conversions: %d %i %u (integers), %x %X (integers in hexadecimal; a negative value that fits 32 bits shows as its
// 32-bit two's complement), %f %e %g (floating point, integers accepted), %s (8-bit text in the system encoding),
// %S (16-bit text: a UT_String, std::u16string or NUL-terminated char16_t array) and %%. Flags - + blank 0 #, a width
// and a precision work as in printf; the length modifiers l, ll and h are accepted and ignored, since every argument
// carries its own type ("%ld" and "%d" print the same value).
//
// Format texts usually come from string tables, so a mismatch is a resource fault rather than a programming error:
// a conversion without a fitting argument is copied into the result as written, and the fault is logged.
UT_String UT_FormatMessageArgs(UT_String const& format, std::span<UT_FormatArgument const> arguments);

template <typename... Args> UT_String UT_FormatMessage(char16_t const* format, Args const&... args)
{
    std::initializer_list<UT_FormatArgument> const arguments{UT_FormatArgument(args)...};
    return UT_FormatMessageArgs(UT_String(format ? format : u""),
                                std::span<UT_FormatArgument const>(arguments.begin(), arguments.size()));
}

// The format as UTF-8 text.
template <typename... Args> UT_String UT_FormatMessage(char const* format, Args const&... args)
{
    std::initializer_list<UT_FormatArgument> const arguments{UT_FormatArgument(args)...};
    return UT_FormatMessageArgs(UT_String(format ? format : ""),
                                std::span<UT_FormatArgument const>(arguments.begin(), arguments.size()));
}

template <typename... Args> UT_String UT_FormatMessage(UT_String const& format, Args const&... args)
{
    std::initializer_list<UT_FormatArgument> const arguments{UT_FormatArgument(args)...};
    return UT_FormatMessageArgs(format, std::span<UT_FormatArgument const>(arguments.begin(), arguments.size()));
}
