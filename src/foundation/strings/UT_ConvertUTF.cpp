/*
 * Converts between the three encodings by moving one character at a time from source to target.
 * Each public routine works on local copies of the two pointers, pairs a way of reading a
 * character with a way of writing it, and stores the pointers back on every exit, including after
 * a break. The Put helpers write nothing when a character does not fit, so the routine can leave
 * the source at the start of that character and report targetExhausted. No state is kept between
 * calls.
 */
#include "foundation/strings/UT_ConvertUTF.h"

#include <cstddef>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxUnicode = 0x10FFFF;
constexpr char32_t kHighSurrogateStart = 0xD800;
constexpr char32_t kHighSurrogateEnd = 0xDBFF;
constexpr char32_t kLowSurrogateStart = 0xDC00;
constexpr char32_t kLowSurrogateEnd = 0xDFFF;
constexpr char32_t kSurrogateBase = 0x10000;

// Marker bits of the first byte, indexed by sequence length. Lengths 5 and 6 matter for decoding
// only, as EncodedLength stops at 4.
constexpr UT_UTF8 kLeadMarkers[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

bool IsHighSurrogate(char32_t value)
{
    return value >= kHighSurrogateStart && value <= kHighSurrogateEnd;
}

bool IsLowSurrogate(char32_t value)
{
    return value >= kLowSurrogateStart && value <= kLowSurrogateEnd;
}

char32_t JoinSurrogates(char32_t high, char32_t low)
{
    // Each half carries ten bits: D83D and DE00 give (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
    return ((high - kHighSurrogateStart) << 10) + (low - kLowSurrogateStart) + kSurrogateBase;
}

// Number of bytes that the lead byte announces. A stray continuation byte counts as a sequence of its own.
std::ptrdiff_t SequenceLength(UT_UTF8 lead)
{
    // Bytes 0x80 to 0xBF land here too and decode to their own value, since the marker for length
    // 1 is 0.
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

// Continuation bytes are taken without checking their form: well-formed input gives its code point, anything else
// some deterministic value. The arithmetic is unsigned 32-bit on purpose, wrapping included.
std::uint32_t DecodeSequence(UT_UTF8 const* sequence, std::ptrdiff_t length)
{
    // The markers are gathered with the same shifts as the bytes and taken off in one step. For C3
    // A9, value is 0x3169 and markers is 0x3080, which leaves 0xE9.
    std::uint32_t value = 0;
    std::uint32_t markers = 0;
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        value = (value << 6) + sequence[i];
        markers = (markers << 6) + (i == 0 ? kLeadMarkers[length] : 0x80u);
    }
    return value - markers;
}

std::ptrdiff_t EncodedLength(char32_t value)
{
    if (value < 0x80)
        return 1;
    if (value < 0x800)
        return 2;
    // Surrogates lie in this range, so a lone one is encoded in three bytes like its neighbours.
    if (value < 0x10000)
        return 3;
    return 4;
}

// value must be at most U+10FFFF; the caller has checked that length bytes are free.
void EncodeSequence(char32_t value, std::ptrdiff_t length, UT_UTF8* target)
{
    // Fills from the last byte backwards, six bits at a time, until the rest of value fits beside
    // the lead marker. U+20AC gives AC, then 82, then E2.
    for (std::ptrdiff_t i = length - 1; i > 0; --i) {
        target[i] = static_cast<UT_UTF8>(0x80 | (value & 0x3F));
        value >>= 6;
    }
    target[0] = static_cast<UT_UTF8>(kLeadMarkers[length] | value);
}

// Writes one code point as UTF-16; false when it does not fit.
bool PutUTF16(char32_t value, UT_UTF16*& target, UT_UTF16* targetEnd)
{
    // Ill-formed UTF-8 can decode to values beyond the Unicode range, which a surrogate pair
    // cannot express.
    if (value > kMaxUnicode)
        value = kReplacementCharacter;
    if (value < kSurrogateBase) {
        if (target >= targetEnd)
            return false;
        *target++ = static_cast<UT_UTF16>(value);
        return true;
    }
    if (targetEnd - target < 2)
        return false;
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
    // DE00.
    value -= kSurrogateBase;
    *target++ = static_cast<UT_UTF16>(kHighSurrogateStart + (value >> 10));
    *target++ = static_cast<UT_UTF16>(kLowSurrogateStart + (value & 0x3FF));
    return true;
}

bool PutUTF8(char32_t value, UT_UTF8*& target, UT_UTF8* targetEnd)
{
    // The replacement must come before the length is chosen, because EncodedLength answers at most
    // 4 and would be too short for larger values.
    if (value > kMaxUnicode)
        value = kReplacementCharacter;
    std::ptrdiff_t const length = EncodedLength(value);
    if (targetEnd - target < length)
        return false;
    EncodeSequence(value, length, target);
    target += length;
    return true;
}

// Writes one code point as UCS-4 values, splitting values beyond the basic plane into their surrogate pair.
bool PutUCS4AsPairs(char32_t value, UT_UCS4*& target, UT_UCS4* targetEnd)
{
    // Two units hold the longest result, so PutUTF16 cannot fail here and its answer is not
    // needed. The detour through the array lets the space for a whole pair be checked before its
    // first half is stored.
    UT_UTF16 units[2];
    UT_UTF16* unitEnd = units;
    PutUTF16(value, unitEnd, units + 2);
    if (targetEnd - target < unitEnd - units)
        return false;
    for (UT_UTF16 const* unit = units; unit != unitEnd; ++unit)
        *target++ = *unit;
    return true;
}

// Reads one character from UTF-8; false when the source ends inside it.
bool TakeUTF8(UT_UTF8 const*& source, UT_UTF8 const* sourceEnd, char32_t& value)
{
    // The caller must make sure that one byte is left, since the lead byte is read before any
    // check. On failure source and value stay as they were.
    std::ptrdiff_t const length = SequenceLength(*source);
    if (sourceEnd - source < length)
        return false;
    value = DecodeSequence(source, length);
    source += length;
    return true;
}

// Reads one character from a run of code units or values, joining a high surrogate with a following low one.
template <typename Unit> char32_t TakeJoined(Unit const*& source, Unit const* sourceEnd)
{
    char32_t value = *source++;
    // A high surrogate that ends the source is returned alone, so a pair split between two calls
    // is not joined.
    if (IsHighSurrogate(value) && source < sourceEnd && IsLowSurrogate(static_cast<char32_t>(*source)))
        value = JoinSurrogates(value, static_cast<char32_t>(*source++));
    return value;
}

} // namespace

UT_ConversionResult ConvertUTF8toUTF16(UT_UTF8 const** sourceStart, UT_UTF8 const* sourceEnd, UT_UTF16** targetStart,
                                       UT_UTF16* targetEnd)
{
    UT_UTF8 const* source = *sourceStart;
    UT_UTF16* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        UT_UTF8 const* const characterStart = source;
        char32_t value = 0;
        // source still stands at the lead byte here, so a later call with the missing bytes can
        // start from it.
        if (!TakeUTF8(source, sourceEnd, value)) {
            result = sourceExhausted;
            break;
        }
        if (!PutUTF16(value, target, targetEnd)) {
            // TakeUTF8 has already moved past the character; stepping back makes the next call
            // read it again.
            source = characterStart;
            result = targetExhausted;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

// Never answers sourceExhausted: a high surrogate at the end of the source is converted as a
// character of its own.
UT_ConversionResult ConvertUTF16toUTF8(UT_UTF16 const** sourceStart, UT_UTF16 const* sourceEnd, UT_UTF8** targetStart,
                                       UT_UTF8* targetEnd)
{
    UT_UTF16 const* source = *sourceStart;
    UT_UTF8* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        UT_UTF16 const* const characterStart = source;
        char32_t const value = TakeJoined(source, sourceEnd);
        if (!PutUTF8(value, target, targetEnd)) {
            source = characterStart;
            result = targetExhausted;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UT_ConversionResult ConvertUTF8toUCS4(UT_UTF8 const** sourceStart, UT_UTF8 const* sourceEnd, UT_UCS4** targetStart,
                                      UT_UCS4* targetEnd)
{
    UT_UTF8 const* source = *sourceStart;
    UT_UCS4* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        UT_UTF8 const* const characterStart = source;
        char32_t value = 0;
        if (!TakeUTF8(source, sourceEnd, value)) {
            result = sourceExhausted;
            break;
        }
        // A value above U+FFFF needs two free places; with one left, neither half is written.
        if (!PutUCS4AsPairs(value, target, targetEnd)) {
            source = characterStart;
            result = targetExhausted;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UT_ConversionResult ConvertUCS4toUTF8(UT_UCS4 const** sourceStart, UT_UCS4 const* sourceEnd, UT_UTF8** targetStart,
                                      UT_UTF8* targetEnd)
{
    UT_UCS4 const* source = *sourceStart;
    UT_UTF8* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        UT_UCS4 const* const characterStart = source;
        char32_t const value = TakeJoined(source, sourceEnd);
        if (!PutUTF8(value, target, targetEnd)) {
            source = characterStart;
            result = targetExhausted;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UT_ConversionResult ConvertUTF16toUCS4(UT_UTF16 const** sourceStart, UT_UTF16 const* sourceEnd, UT_UCS4** targetStart,
                                       UT_UCS4* targetEnd)
{
    UT_UTF16 const* source = *sourceStart;
    UT_UCS4* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        // Each character takes exactly one value here, so the space is checked before reading and
        // source never has to step back.
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        *target++ = TakeJoined(source, sourceEnd);
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UT_ConversionResult ConvertUCS4toUTF16(UT_UCS4 const** sourceStart, UT_UCS4 const* sourceEnd, UT_UTF16** targetStart,
                                       UT_UTF16* targetEnd)
{
    UT_UCS4 const* source = *sourceStart;
    UT_UTF16* target = *targetStart;
    UT_ConversionResult result = conversionOK;
    while (source < sourceEnd) {
        // Values are read singly, without joining: a pair stored as two values comes out as the
        // same two units that the joined value would give.
        if (!PutUTF16(*source, target, targetEnd)) {
            result = targetExhausted;
            break;
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}
