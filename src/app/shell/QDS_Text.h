#pragma once

#include "foundation/strings/UT_LoadString.h"

// The text of a key of the application's default string table (the key itself when the table lacks it).
inline UT_String QDS_Text(char const* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}
