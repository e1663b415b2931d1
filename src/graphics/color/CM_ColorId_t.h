#pragma once

#include "foundation/ids/UT_Id.h"

// The id of a palette colour or texture. Drawings hold only these and look the colour up in the document's palette
// list. Ordered as the signed 64-bit value, so the reserved id -1 sorts first.
using CM_ColorId_t = UT_Id;

// The reserved ids of the built-in colours.
inline constexpr int CM_kNoColorId = -1;     // "NoColor", also what an id that cannot be found falls back to
inline constexpr int CM_kEraserColorId = 1;  // "EraserColor"
inline constexpr int CM_kDefaultColorId = 2; // "DefaultColor"
