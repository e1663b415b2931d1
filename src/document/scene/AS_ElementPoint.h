#pragma once

#include "document/motion/C3DPoint.h"

class CPersistentStore;

// A position in scene space (x east-west, y north-south, z front-back), stored as three f32 in that order.
using AS_ElementPoint = C3DPoint;

CPersistentStore& operator<<(CPersistentStore& store, const AS_ElementPoint& point);
CPersistentStore& operator>>(CPersistentStore& store, AS_ElementPoint& point);
