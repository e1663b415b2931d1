#pragma once

#include <QColor>
#include <QPixmap>

class AS_DopeSheetDrawingObj;
class CM_PaletteList;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// A small picture of a drawing, rendered off-screen at three times its size and reduced, so its edges stay smooth.
class CThumbnail : public QPixmap
{
public:
    static constexpr int kSupersampling = 3;

    // A colour as pictures take their background: 0x00BBGGRR.
    static unsigned long ToBgr(const QColor& colour);

    // Renders the drawing fitted into this picture of width × height pixels on the background (0x00BBGGRR), with the
    // palettes; the canvas and the renderer are reused from one picture to the next.
    void CreateThumbnail(SR_BitMapCanvasQImage* canvas, SR_BitMapRenderer* renderer, AS_DopeSheetDrawingObj* drawing,
                         unsigned long background, int width, int height, const CM_PaletteList* palettes);
};
