#pragma once

#include <cstdint>

// The key of a built drawable in the canvas-object cache. Ids are handed out from 1 by the cache itself, so 0 never
// names an object.
using VS_CanvasObjId = std::uint32_t;
