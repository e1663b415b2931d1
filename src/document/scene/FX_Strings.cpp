/*
 * Wraps UT_LoadString with the table name the effects share.
 */
#include "document/scene/FX_Strings.h"

#include "foundation/strings/UT_LoadString.h"

UT_String FX_Strings::Load(const char* key)
{
    return UT_LoadString(UT_String(key), "DC_Effect_Strings");
}
