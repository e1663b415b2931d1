#pragma once

#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <memory>
#include <vector>

class CAnimationSetObj;
class PL_FileSpec;

namespace DrawingLevelTestSupport {

// A vector drawing of the given number of strokes (short polylines placed by seed).
GR_VectorDrawingObj* MakeVectorContent(int strokes, int seed);
// A bitmap drawing of a small picture whose pixels depend on seed.
GR_BitmapDrawingObj* MakeBitmapContent(int seed);
// The content as a memory stream stores it: what "the same drawing" means across a save and reopen.
std::vector<unsigned char> ContentBytes(const GR_DrawingObj* content);
// Cells from a pattern of drawing names, "-" for an empty cell; each name gets a drawing (created once).
void Expose(AS_DrawingLevelObj& level, const std::vector<const char*>& names);
// The names of the drawings exposed, "-" for empty cells.
std::vector<UT_String> ExposedNames(const AS_DrawingLevelObj& level);
// Stores the project into the folder through the database manager and commits; false when the save failed.
bool SaveProject(CAnimationSetObj& project, const PL_FileSpec& folder);

} // namespace DrawingLevelTestSupport
