/*
 * Defines the defaulted destructor out of line, in this source file.
 */
#include "graphics/vector/GR_PickableObj.h"

GR_PickableObj::~GR_PickableObj() = default;
