#pragma once

#include "graphics/color/CM_Rgba.h"

#include <functional>

class CM_BaseColorObj;

// Marker i of the destination takes the mapped colour of marker i of the source, for every marker of the source's
// current value that the destination has too; positions, ids, count and type stay the destination's. A pair in which
// either is not a CM_Color is left alone. keep is handed to CM_Color::ModifyColorMarker.
void CM_MapMarkerColors(CM_BaseColorObj* source, CM_BaseColorObj* destination, bool keep,
                        const std::function<CM_Rgba(const CM_Rgba&)>& map);
