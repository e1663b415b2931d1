#pragma once

#include "graphics/color/CM_Rgba.h"

#include <QImage>

class CM_BaseColorObj;
class CM_Color;
class QPainter;
class QRect;

// The swatch painters of the colour editor. A swatch shows a colour over a checkerboard of 4 x 4 pixel squares
// (light grey 210 and white) so that its transparency shows: a solid colour as its opaque colour in the upper half
// and blended over the board in the lower half; a gradient sampled per pixel, left to right (t = i / (width - 1)) or
// radially (the distance from the centre over the centre's distance from the corner), blended over the board.
// Every swatch is computed into one image and drawn at once.
class CUI_DrawHelperQt
{
public:
    // Paints a colour or a texture (its 16 x 16 display picture, scaled) into the rectangle, edges included. With
    // forceLinear a radial gradient runs left to right too. Nothing is drawn for null.
    static void DrawColorRect(QRect const& rect, QPainter& painter, CM_BaseColorObj const* color, bool forceLinear);
    static void DrawSolidColorRect(QRect const& rect, QPainter& painter, CM_Rgba color);

    // The pixels the painters draw for a swatch of that size; a null image for an empty size.
    static QImage SolidSwatch(int width, int height, CM_Rgba color);
    static QImage GradientSwatch(int width, int height, CM_Color const& color, bool forceLinear);
};
