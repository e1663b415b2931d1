/*
 * Holds the one hook, built on first use, that GetInstance reads.
 */
#include "graphics/platform/PL_WidgetAccess.h"

PL_WidgetAccess::~PL_WidgetAccess() = default;

UT_Hook<PL_WidgetAccess*>& PL_WidgetAccess::Hook()
{
    static UT_Hook<PL_WidgetAccess*> s_hook;
    return s_hook;
}
