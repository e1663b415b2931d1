#pragma once

#include "foundation/strings/UT_String.h"

// The product's constants: file extensions and names that several subsystems must agree on. Extensions are given
// without the dot.
namespace config {

// The project file inside a project folder.
UT_String GetProjectExtension();
// A vector drawing file of a drawing level.
UT_String GetDrawingExtension();

} // namespace config
