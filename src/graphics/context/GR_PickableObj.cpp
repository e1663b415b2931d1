/*
 * Gives the base class's virtual destructor its one out-of-line definition.
 */
#include "graphics/context/GR_PickableObj.h"

GR_PickableObj::~GR_PickableObj() = default;
