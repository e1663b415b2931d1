#pragma once

#include <cstdint>

// Reverse the byte order of each of count consecutive 32-bit words in place; nothing happens when count is 0 or
// negative.
void UT_ByteSwapUlong(std::uint32_t* words, std::int32_t count);
void UT_ByteSwapFloat(float* words, std::int32_t count);
void UT_ByteSwapInt(std::int32_t* words, std::int32_t count);
