#pragma once

#include "app/timeline/toolkit/TL_MenuItem.h"

// A separator line; every menu uses the one shared instance.
class TL_MenuSeparator : public TL_MenuItem
{
public:
    static const TL_MenuSeparator& GetGlobalInstance() { return m_globalInstance; }

private:
    static const TL_MenuSeparator m_globalInstance;
};
