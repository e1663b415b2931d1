#pragma once

#include "foundation/strings/UT_String.h"

// The texts of the effects, from the string table "DC_Effect_Strings".
namespace FX_Strings {

UT_String Load(const char* key);

} // namespace FX_Strings
