#include "foundation/commands/AS_DopeSheetId.h"

#include "foundation/strings/UT_String.h"

#include <cstdio>

UT_String AS_DopeSheetId::ToString() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%3d", static_cast<int>(m_id));
    return UT_String(text);
}
