#pragma once

#include "render/opengl/GLTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QImage>

namespace PainterTestSupport {

// A bitmap canvas over its whole size with the pixel projection of the OpenGL test windows.
inline void SetUpPixelCanvas(VS_CanvasCG& canvas, int width, int height)
{
    canvas.Create(static_cast<unsigned>(width), static_cast<unsigned>(height), 32);
    canvas.SetProjectionMatrix(GLTestSupport::PixelProjection(width, height));
    canvas.SetModelMatrix(VS_Matrix());
}

// The canvas's bitmap, top row first (opaque pictures: the premultiplied pixels are the colours).
inline QImage Picture(VS_CanvasCG& canvas, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const VS_RGBA p = canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            image.setPixelColor(x, y, QColor(p.r, p.g, p.b));
        }
    }
    return image;
}

} // namespace PainterTestSupport
