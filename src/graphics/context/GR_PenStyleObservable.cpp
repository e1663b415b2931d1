/*
 * Hands callers one function-local static, constructed once even when threads race.
 */
#include "graphics/context/GR_PenStyleObservable.h"

GR_PenStyleObservable& GR_GlobalPenStyleObservable()
{
    static GR_PenStyleObservable s_observable;
    return s_observable;
}
