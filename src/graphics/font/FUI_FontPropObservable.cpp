/*
 * Keeps the shared properties in a function-local static, so the initialisers of other globals can
 * already use them.
 */
#include "graphics/font/FUI_FontPropObservable.h"

FUI_FontPropObservable& FUI_GlobalFontPropObservable()
{
    static FUI_FontPropObservable s_observable;
    return s_observable;
}
