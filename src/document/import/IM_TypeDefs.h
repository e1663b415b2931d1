#pragma once

#include "foundation/strings/UT_String.h"

// File-dialog filters of the built-in drawing readers.
class IM_TypeDefs
{
public:
    static void ObtainIllustratorFilter(UT_String& filter);
    static void ObtainVellmarkFilter(UT_String& filter);
};
