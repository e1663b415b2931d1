/*
 * Keeps the installed host pointer, initially a host that does nothing.
 */
#include "app/toolbase/DT_ToolHost.h"

UT_Hook<DT_ToolHost*>& DT_ToolHost::Hook()
{
    static DT_ToolHost s_nullHost;
    static UT_Hook<DT_ToolHost*> s_hook(&s_nullHost);
    return s_hook;
}
