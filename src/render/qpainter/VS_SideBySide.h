#pragma once

class QPainter;

// Drawing that splits into parts sharing no pixel (a fill's tiles, a repair's bands), each part drawn by a worker of
// UT_SideBySide with a painter of its own.
namespace VS_SideBySide {

// Whether painters of their own on the painter's image, given its transform and render hints, draw what it draws: it
// paints on an image, blending over at full opacity.
bool PaintsAsItsImage(const QPainter& painter);

} // namespace VS_SideBySide
