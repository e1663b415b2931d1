#pragma once

#include "app/timeline/toolkit/TL_MenuItem.h"
#include "foundation/strings/UT_String.h"

// One command entry: a command item reaches the window's ExecuteMenuCommand with its id; an action item runs the
// application action of its id, with that action's own text, routing and enabling. The owner sets the text and the
// check flag directly.
class TL_SimpleMenuItem : public TL_MenuItem
{
public:
    explicit TL_SimpleMenuItem(int id) : m_id(id) {}
    explicit TL_SimpleMenuItem(const UT_String& action) : m_id(-1), m_action(action) {}

    int m_id;
    UT_String m_action;
    UT_String m_text;
    bool m_checked = false;
    int m_userData = 0;
};
