/*
 * Raises one shared counter before returning it, leaving 0 free.
 */
#include "graphics/drawing/GR_CreationSerial.h"

uint64_t GR_CreationSerial::s_last = 0;

uint64_t GR_CreationSerial::Next()
{
    return ++s_last;
}
