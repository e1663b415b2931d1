#pragma once

#include "foundation/strings/UT_String.h"

#include <string>

// One face the font system lists: its English family and style names and where FreeType finds it.
struct FM_SystemFace
{
    UT_String m_family;
    UT_String m_style;
    std::string m_file;
    // The face index inside the file; above 0xFFFF it also names an instance of a variable font.
    int m_index = 0;
};
