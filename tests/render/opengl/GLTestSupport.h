#pragma once

#include "render/opengl/VS_CanvasGL.h"
#include "render/opengl/VS_CanvasGLQt.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace GLTestSupport {

// A projection in pixels over a viewport of that size: x to the right, y downward, the origin at the top left.
inline VS_Matrix PixelProjection(int width, int height)
{
    VS_Matrix pixels;
    pixels.IdentityMatrix();
    pixels[0] = 2.0f / static_cast<float>(width);
    pixels[5] = -2.0f / static_cast<float>(height);
    pixels[12] = -1.0f;
    pixels[13] = 1.0f;
    return pixels;
}

// An OpenGL widget of the canvases' format, shown on the test's X server, and the widget canvas bound to it with a
// viewport over the whole widget and a projection in pixels: x to the right, y downward, the origin at the top left.
class GLWindow
{
public:
    GLWindow(int width, int height) : m_width(width), m_height(height)
    {
        m_widget.setFormat(VS_CanvasGL::SurfaceFormat());
        m_widget.setFixedSize(width, height);
        m_widget.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_widget);
        m_created = m_canvas.Create(PL_Window(&m_widget));
        m_canvas.SetWindowPos(0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        m_canvas.SetProjectionMatrix(PixelProjection(width, height));
        m_canvas.SetModelMatrix(VS_Matrix());
    }

    bool IsReady() const { return m_exposed && m_created && m_widget.context() && m_widget.context()->isValid(); }

    // The canvas's picture, top row first.
    QImage Read()
    {
        const int rowBytes = (m_width * 3 + 3) & ~3;
        std::vector<unsigned char> bytes(static_cast<size_t>(rowBytes) * m_height);
        m_canvas.GetBuffer(0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), false, bytes.data());
        QImage image(m_width, m_height, QImage::Format_RGB888);
        for (int y = 0; y < m_height; ++y)
            std::copy_n(bytes.data() + static_cast<size_t>(m_height - 1 - y) * rowBytes, m_width * 3,
                        image.scanLine(y));
        return image;
    }

    VS_CanvasGLQt& Canvas() { return m_canvas; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    QOpenGLWidget m_widget;
    VS_CanvasGLQt m_canvas;
    bool m_exposed = false;
    bool m_created = false;
};

// Run outside tests/run-under-xvfb there is no OpenGL: the GL tests skip.
inline bool HasOpenGL()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

struct Comparison
{
    int compared = 0; // pixels away from the reference's edges
    int worst = 0;    // the largest channel difference among them
    int worstX = -1;
    int worstY = -1;
};

// Compares every pixel whose 3 x 3 neighbourhood in the reference is of one colour: edges are rasterised by
// different rules in OpenGL and in the painter, the inside of every shape must match.
inline Comparison CompareAwayFromEdges(const QImage& picture, const QImage& reference)
{
    const QImage a = picture.convertToFormat(QImage::Format_RGB888);
    const QImage b = reference.convertToFormat(QImage::Format_RGB888);
    Comparison result;
    for (int y = 1; y + 1 < b.height(); ++y) {
        for (int x = 1; x + 1 < b.width(); ++x) {
            const QRgb centre = b.pixel(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy) {
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = b.pixel(x + dx, y + dy) == centre;
            }
            if (!uniform)
                continue;
            const QRgb got = a.pixel(x, y);
            const int difference = std::max({std::abs(qRed(got) - qRed(centre)), std::abs(qGreen(got) - qGreen(centre)),
                                             std::abs(qBlue(got) - qBlue(centre))});
            ++result.compared;
            if (difference > result.worst) {
                result.worst = difference;
                result.worstX = x;
                result.worstY = y;
            }
        }
    }
    return result;
}

// The largest channel difference over every pixel, for pictures without rasterised edges (bitmaps drawn on whole
// pixels).
inline int WorstDifference(const QImage& picture, const QImage& reference)
{
    int worst = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QColor a = picture.pixelColor(x, y);
            const QColor b = reference.pixelColor(x, y);
            worst = std::max(
                {worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
    }
    return worst;
}

inline QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace GLTestSupport

#define SKIP_WITHOUT_OPENGL()                                                                                          \
    do {                                                                                                               \
        if (!GLTestSupport::HasOpenGL())                                                                               \
            GTEST_SKIP() << "no OpenGL on the \"" << qPrintable(QGuiApplication::platformName())                       \
                         << "\" platform: run under tests/run-under-xvfb";                                             \
    } while (false)
