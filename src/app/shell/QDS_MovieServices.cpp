/*
 * Keeps the program's single movie services hook, built on first call.
 */
#include "app/shell/QDS_MovieServices.h"

UT_Hook<QDS_MovieServices*>& QDS_MovieServices::Hook()
{
    static UT_Hook<QDS_MovieServices*> hook;
    return hook;
}
