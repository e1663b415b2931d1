#pragma once

#include <cstddef>

class QColor;
class QPainter;
class QPainterPath;
class QRect;
class QRegion;

// A path of thousands of contours side by side (a paint fill around the strokes it leaves out) costs the painter's
// antialiasing rasterizer the square of the contours a pixel row crosses: it keeps each row's cells in a list
// sorted by column and walks it for every new cell, and goes over the whole outline again for each band of rows.
// Such a path is filled in square tiles of the device, each clipped to its pixels and given only the contours that
// reach into it. The tile's pixels are exactly those the whole path gives:
// - a closed contour wholly beside a tile adds as much winding as it takes away along each of the tile's rows;
// - a contour around a tile, none of whose pieces (a line, or a curve within the box of its control points) comes
//   near it, adds the same winding left of each of the tile's pixels as a rectangle just around the tile wound the
//   same number of times, which stands for it.
namespace VS_TiledFill {

// Paths of fewer contours are filled whole.
constexpr std::size_t kMinContours = 256;
// The side of a tile, in device pixels.
constexpr int kTileSide = 64;

// Fills the path with the painter's current state and the colour, in tiles when it has many contours and the
// painter's transform keeps straight lines parallel; otherwise as QPainter::fillPath does.
void Fill(QPainter& painter, const QPainterPath& path, const QColor& color);

// As Fill, for a painter on an image whose whole clip is the device rectangle given: the tiles, which share no
// pixel, are filled side by side by worker threads, each with a painter of its own on the same pixels, in the same
// state (transform, render hints, source-over at full opacity) and clipped to its tile within that rectangle.
// With `parts` (rectangles within that one, sharing no pixel), each tile is filled once for each part it meets,
// clipped to it.
void FillSideBySide(QPainter& painter, const QPainterPath& path, const QColor& color, const QRect& deviceClip,
                    const QRegion* parts = nullptr);

} // namespace VS_TiledFill
