#pragma once

#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/PixelProjection.h"

#include <QImage>

// A drawing drawn by the software renderer as thumbnails and exports draw it, anti-aliased, on a white canvas of
// width × height pixels through the view (model to normalised device coordinates, y up); empty when the canvas
// cannot be made.
inline QImage SoftwarePicture(GR_DrawingObj& drawing, const GR_PaletteResolver& palettes, int width, int height,
                              const VS_Matrix& view)
{
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    CGraphicOps ops{&renderer};
    SR_BitMapCanvasQImage canvas;
    if (!canvas.Create(static_cast<unsigned>(width), static_cast<unsigned>(height), 32))
        return {};
    canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
    ops.AttachPalettes(&palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, width, height));
    ops.SetViewMatrix(view);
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

// The same on a square of size × size pixels on which model units are pixels, y up.
inline QImage SoftwarePicture(GR_VectorDrawingObj& drawing, const GR_PaletteResolver& palettes, int size)
{
    return SoftwarePicture(drawing, palettes, size, size, ModelToNormalisedDevice(size));
}
