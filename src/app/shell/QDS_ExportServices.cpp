/*
 * Keeps the one export services hook, constructed at its first use.
 */
#include "app/shell/QDS_ExportServices.h"

UT_Hook<QDS_ExportServices*>& QDS_ExportServices::Hook()
{
    static UT_Hook<QDS_ExportServices*> hook;
    return hook;
}
