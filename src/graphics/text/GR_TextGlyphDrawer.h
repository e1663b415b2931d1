#pragma once

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/font/FM_const_StrokeIterator.h"

#include <vector>

class GR_Layer;
class GR_Matrix2x3;
class GR_StrokeData;

// Turns a glyph's outline records into strokes of a layer: one closed stroke per contour, through a matrix, with
// the fill colour on the side of the glyph's inside (whichever way the font turns its outer contours).
class GR_TextGlyphDrawer
{
public:
    // Walks [begin, end); answers the number of strokes the layer took.
    static int Draw(GR_Layer& layer, FM_const_StrokeIterator begin, const FM_const_StrokeIterator& end,
                    const GR_Matrix2x3& matrix, const CM_ColorId_t& fillColor);
    // The strokes Draw would insert, in its order, appended to contours.
    static void Contours(std::vector<GR_StrokeData>& contours, FM_const_StrokeIterator begin,
                         const FM_const_StrokeIterator& end, const GR_Matrix2x3& matrix, const CM_ColorId_t& fillColor);
};
