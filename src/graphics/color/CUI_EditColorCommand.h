#pragma once

#include "graphics/color/CM_EditColorCommand.h"

// The colour panel's name for the command that puts a colour back to a saved state.
using CUI_EditColorCommand = CM_EditColorCommand;
