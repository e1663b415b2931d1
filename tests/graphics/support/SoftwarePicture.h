#pragma once

#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/PixelProjection.h"

#include <QImage>

// A drawing drawn by the software renderer as thumbnails and exports draw it, anti-aliased, on a white square of
// size × size pixels on which model units are pixels, y up; empty when the canvas cannot be made.
inline QImage SoftwarePicture(GR_VectorDrawingObj& drawing, const GR_PaletteResolver& palettes, int size)
{
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    CGraphicOps ops{&renderer};
    SR_BitMapCanvasQImage canvas;
    if (!canvas.Create(static_cast<unsigned>(size), static_cast<unsigned>(size), 32))
        return {};
    canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
    ops.AttachPalettes(&palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, size, size));
    ops.SetViewMatrix(ModelToNormalisedDevice(size));
    ops.SetVisualCanvas(&canvas);
    canvas.BeginDraw(false, true);
    renderer.StartNewImage();
    drawing.Draw(ops);
    renderer.FinishImage();
    canvas.EndDraw(true);
    ops.SetVisualCanvas(nullptr);
    // A deep copy: the canvas's image lies over pixels that go with the canvas.
    return canvas.GetImage()->copy();
}
