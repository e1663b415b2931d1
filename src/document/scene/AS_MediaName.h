#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

// A named group of names a cell can take, offered for one level: for a drawing level, the level name and its
// drawing names.
struct AS_MediaName
{
    UT_String m_name;
    std::vector<UT_String> m_items;
};
