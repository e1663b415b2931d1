#pragma once

#include "foundation/strings/UT_String.h"

#include <string_view>

// Decodes Mac Roman, the 8-bit encoding of the oldest data files. Every byte maps to one character: bytes below
// 0x80 are ASCII, the upper half follows the standard Mac OS Roman table (0xDB is the euro sign, 0xF0 the
// private-use U+F8FF). All given bytes are decoded, NULs included.
UT_String UT_MacRoman2W(std::string_view bytes);
