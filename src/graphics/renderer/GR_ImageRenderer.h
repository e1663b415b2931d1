#pragma once

class BM_QDTBitmap;
class CGraphicOps;

// Draws the picture of a bitmap drawing onto a drawing context's canvas. The pixels are uploaded once into a texture
// shader kept in the canvas-object cache under the id of the picture's change hook; a draw only plays that shader
// over the picture's rectangle: 5000 model units wide, centred on the origin, as high as the aspect ratio requires.
class GR_ImageRenderer
{
public:
    void Draw(CGraphicOps& ops, BM_QDTBitmap* bitmap);
};
