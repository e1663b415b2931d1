#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

class AS_MediaObj;

// A named group of names a cell can take, offered for one level: for a drawing level, the level name and its
// drawing names; for a media-link level, a media object's name and its frames.
struct AS_MediaName
{
    UT_String m_name;
    std::vector<UT_String> m_items;
    // The media object named, for media-link levels; not owned.
    AS_MediaObj* m_media = nullptr;
};
