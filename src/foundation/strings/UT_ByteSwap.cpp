/*
 * Reverses the bytes of 32-bit words in place; the three public functions differ just in element
 * type and share one template loop.
 */
#include "foundation/strings/UT_ByteSwap.h"

#include <cstring>

namespace {

std::uint32_t Swapped(std::uint32_t word)
{
    // 0x11223344 becomes 0x44332211: the outer bytes shift straight into place, while the inner
    // two are masked to drop their neighbours.
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

// Works on the bytes, so floats whose swapped pattern is a signalling NaN pass through unchanged.
template <typename Word> void SwapWords(Word* words, std::int32_t count)
{
    static_assert(sizeof(Word) == sizeof(std::uint32_t));
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &words[i], sizeof bits);
        bits = Swapped(bits);
        std::memcpy(&words[i], &bits, sizeof bits);
    }
}

} // namespace

void UT_ByteSwapUlong(std::uint32_t* words, std::int32_t count)
{
    SwapWords(words, count);
}

void UT_ByteSwapFloat(float* words, std::int32_t count)
{
    SwapWords(words, count);
}

void UT_ByteSwapInt(std::int32_t* words, std::int32_t count)
{
    SwapWords(words, count);
}
