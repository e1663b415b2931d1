#pragma once

#include "render/opengl/GLTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QImage>

#include <functional>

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

// The same drawing on an OpenGL window and on a painter bitmap canvas of one size, each in a frame cleared to the
// background with the pixel projection. False when the OpenGL window is not ready.
inline bool DrawOnBoth(int width, int height, VS_RGBA background, const std::function<void(VS_Canvas&)>& draw,
                       QImage& opengl, QImage& painter)
{
    GLTestSupport::GLWindow window(width, height);
    if (!window.IsReady())
        return false;
    window.Canvas().SetBackground(background);
    if (!window.Canvas().BeginDraw(true, true))
        return false;
    draw(window.Canvas());
    opengl = window.Read();
    window.Canvas().EndDraw(true);

    VS_CanvasCG canvas(0, 0, true);
    SetUpPixelCanvas(canvas, width, height);
    canvas.SetBackground(background);
    if (!canvas.BeginDraw(true, true))
        return false;
    draw(canvas);
    canvas.EndDraw(true);
    painter = Picture(canvas, width, height);
    return true;
}

} // namespace PainterTestSupport
