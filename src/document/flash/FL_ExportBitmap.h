#pragma once

#include "graphics/vector/VS_Matrix.h"

#include <cstdint>
#include <map>
#include <memory>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class BM_Bitmap;
class FL_SizeReporter;
class GR_BitmapDrawingObj;
class UT_String;
class flaColor;
class flaColorXForm;
class flaFrame;
class flaGeometry;
class flaMatrix;
class flaMovie;
class flaStroke;

// Writes bitmaps into an exported movie: every bitmap once, as a JPEG character (with its alpha channel deflated
// behind the JPEG when it has one), and every bitmap drawing once, as a rectangle shape filled with its bitmap that
// each frame showing the drawing places again.
class FL_ExportBitmap
{
public:
    // jpegQuality: 0 to 100. exportMatrix: model units to the movie's shape coordinates.
    FL_ExportBitmap(flaMovie& movie, unsigned int jpegQuality, VS_Matrix const& exportMatrix,
                    FL_SizeReporter& reporter);
    FL_ExportBitmap(FL_ExportBitmap const&) = delete;
    FL_ExportBitmap& operator=(FL_ExportBitmap const&) = delete;

    // Places the bitmap drawing the level shows at the frame, if it shows one; anything else is left to the
    // other exporters. clip: how many depths from this one the placement masks (0: none).
    void ExportLevel(flaFrame& frame, unsigned int frameIndex, flaMatrix const& matrix, AS_DrawingLevelObj& level,
                     unsigned int reportParent, int depth, flaColorXForm const& colourTransform, int clip);
    // Places the drawing's shape at the depth, making it on first use under a size-report item of that name.
    // Nothing for a drawing without bitmap content.
    void ExportBitmap(flaFrame& frame, int depth, UT_String const& name, AS_DopeSheetDrawingObj const* drawing,
                      flaMatrix const& matrix, unsigned int reportParent, flaColorXForm const& colourTransform,
                      int clip);
    // Fills the shape with the drawing's bitmap rectangle; the shape stays empty when the bitmap cannot be encoded.
    void ExportStroke(flaGeometry& shape, AS_DopeSheetDrawingObj const* drawing,
                      GR_BitmapDrawingObj const& bitmapDrawing, unsigned int costCode);
    // The bitmap's character id, the bitmap added on first use; −1 when it cannot be encoded.
    int AddBitmapToMovie(BM_Bitmap const& bitmap, unsigned int costCode);

private:
    std::map<BM_Bitmap const*, int> m_bitmapIds;
    std::map<AS_DopeSheetDrawingObj const*, flaGeometry*> m_bitmapShapes;
    std::map<AS_DopeSheetDrawingObj const*, flaColor const*> m_bitmapFills;
    flaMovie& m_movie;
    unsigned int m_jpegQuality;
    VS_Matrix m_exportMatrix;
    FL_SizeReporter& m_sizeReporter;
};

// The closed outline of the bitmap drawing's box through the export matrix, and the fill matrix that lays the
// bitmap's pixels over it from its top-left corner, square pixels of (box width / bitmap width) model units.
// frameWidth: the movie's width in pixels.
std::unique_ptr<flaStroke> BuildStroke(GR_BitmapDrawingObj const& bitmapDrawing, VS_Matrix const& exportMatrix,
                                       double frameWidth, flaMatrix& fillMatrix);
