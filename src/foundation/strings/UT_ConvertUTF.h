#pragma once

#include <cstdint>

// Streaming conversions between UTF-8, UTF-16 and UCS-4.
//
// Each routine converts from *sourceStart up to sourceEnd into *targetStart up to targetEnd and advances both
// pointers past what it converted. Nothing is rejected: ill-formed input decodes to some value rather than failing,
// and a lone surrogate is carried through as a code point of its own, so any sequence of UTF-16 units survives a
// round trip through UTF-8.
//
// After targetExhausted the source pointer stands at the first character that was not written, so a second call
// with a fresh target continues there. After sourceExhausted the final, incomplete UTF-8 sequence is left unread.

using UT_UTF8 = std::uint8_t;
using UT_UTF16 = char16_t;
using UT_UCS4 = char32_t;

enum UT_ConversionResult
{
    conversionOK = 0,    // the whole source was converted
    sourceExhausted = 1, // the source ends inside a multi-byte sequence
    targetExhausted = 2  // the next character does not fit into the target
};

UT_ConversionResult ConvertUTF8toUTF16(UT_UTF8 const** sourceStart, UT_UTF8 const* sourceEnd, UT_UTF16** targetStart,
                                       UT_UTF16* targetEnd);
UT_ConversionResult ConvertUTF16toUTF8(UT_UTF16 const** sourceStart, UT_UTF16 const* sourceEnd, UT_UTF8** targetStart,
                                       UT_UTF8* targetEnd);

// Values above U+FFFF are written by ConvertUTF8toUCS4 as the two 32-bit values of their surrogate pair, and
// ConvertUCS4toUTF8 joins such a pair back; the UTF-16 pair of routines maps one unit or pair to one value.
UT_ConversionResult ConvertUTF8toUCS4(UT_UTF8 const** sourceStart, UT_UTF8 const* sourceEnd, UT_UCS4** targetStart,
                                      UT_UCS4* targetEnd);
UT_ConversionResult ConvertUCS4toUTF8(UT_UCS4 const** sourceStart, UT_UCS4 const* sourceEnd, UT_UTF8** targetStart,
                                      UT_UTF8* targetEnd);
UT_ConversionResult ConvertUTF16toUCS4(UT_UTF16 const** sourceStart, UT_UTF16 const* sourceEnd, UT_UCS4** targetStart,
                                       UT_UCS4* targetEnd);
UT_ConversionResult ConvertUCS4toUTF16(UT_UCS4 const** sourceStart, UT_UCS4 const* sourceEnd, UT_UTF16** targetStart,
                                       UT_UTF16* targetEnd);
