#pragma once

#include <QImage>

#include <string>

class CM_PaletteList;
class GR_VectorDrawingObj;
class QTemporaryDir;
class VS_Matrix;

// Pictures of imports compared with Ghostscript's pictures of the same PostScript.
namespace ImportPictures {

// Ghostscript's picture of the PostScript at 72 dpi; the size given, or the bounding box's with EPSCrop (size
// empty). Null when Ghostscript is missing or fails.
QImage Ghostscript(const std::string& postscript, const QTemporaryDir& folder, const QSize& size);

// The software renderer's picture of the drawing on white, the view mapping model units onto -1..1 across the
// picture.
QImage Render(GR_VectorDrawingObj& drawing, const CM_PaletteList* palettes, const QSize& size, const VS_Matrix& view);

// How many pixels away from the reference's edges (2 pixels on every side) were compared and how many agreed.
struct Agreement
{
    int compared = 0;
    int agreeing = 0;
};
Agreement Compare(const QImage& reference, const QImage& picture);

} // namespace ImportPictures
