/*
 * Gives the class's virtual destructor its one out-of-line definition.
 */
#include "graphics/context/GR_ManipulableObj.h"

GR_ManipulableObj::~GR_ManipulableObj() = default;
