/*
 * Holds the single hook, created on first call.
 */
#include "document/scene/AS_MediaLinkComposition.h"

UT_Hook<AS_MediaLinkComposition*>& AS_MediaLinkComposition::Hook()
{
    static UT_Hook<AS_MediaLinkComposition*> s_hook;
    return s_hook;
}
