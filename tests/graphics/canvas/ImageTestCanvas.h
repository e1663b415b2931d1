/*
 * Gives canvas tests real pixels without a graphics device. Drawing code calls BeginDraw, fills
 * rectangles straight into the image and calls EndDraw, after which GetPixel reads the result
 * back. The same object can refuse frames, so that callers' handling of a failed BeginDraw can be
 * tested.
 */
#pragma once

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

// A software canvas over a QImage for tests: frames clear to the background, rectangles are filled in one colour,
// pixels read back. It keeps the matrices it was sent and counts the sends.
class ImageTestCanvas : public VS_Canvas
{
public:
    ImageTestCanvas(int width, int height) : m_image(width, height, QImage::Format_RGBA8888)
    {
        // QImage leaves the pixels of a new image uninitialised, so they are cleared here.
        m_image.fill(Qt::transparent);
    }

    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override
    {
        x = 0;
        y = 0;
        width = static_cast<unsigned>(m_image.width());
        height = static_cast<unsigned>(m_image.height());
    }

    bool BeginDraw(bool /*backBuffer*/, bool clear) override
    {
        // Counted before the refusal, so refused frames count as well.
        CountDraw();
        if (m_refuseFrames)
            return false;
        // Without clear the pixels of the previous frame stay.
        if (clear)
            m_image.fill(QColor(m_background.r, m_background.g, m_background.b, m_background.a));
        m_inFrame = true;
        return true;
    }
    void EndDraw(bool /*backBuffer*/) override { m_inFrame = false; }
    void SetBackground(const VS_RGBA& background) override { m_background = background; }
    VS_RGBA GetBackground() override { return m_background; }

    // Outside the image: opaque black, which names no object in a picking image.
    VS_RGBA GetPixel(unsigned x, unsigned y) override
    {
        // The coordinates are unsigned, so a negative value passed by a caller wraps to a huge one
        // and ends up here too.
        if (x >= static_cast<unsigned>(m_image.width()) || y >= static_cast<unsigned>(m_image.height()))
            return VS_RGBA(0, 0, 0, 255);
        // Format_RGBA8888 stores the bytes as red, green, blue, alpha on any host, four per pixel.
        const uchar* p = m_image.constScanLine(static_cast<int>(y)) + 4 * x;
        return VS_RGBA(p[0], p[1], p[2], p[3]);
    }

    // Pixels x0..x1, y0..y1 inclusive, clipped to the image.
    void FillRect(int x0, int y0, int x1, int y1, VS_RGBA color)
    {
        // Both ends count: 2..4 fills three rows. A rectangle wholly outside leaves the loop
        // without a pass.
        for (int y = std::max(y0, 0); y <= std::min(y1, m_image.height() - 1); ++y) {
            uchar* row = m_image.scanLine(y);
            for (int x = std::max(x0, 0); x <= std::min(x1, m_image.width() - 1); ++x) {
                uchar* p = row + 4 * x;
                p[0] = color.r;
                p[1] = color.g;
                p[2] = color.b;
                p[3] = color.a;
            }
        }
    }

    double GetZProjected() override { return 0.0; }

    void RefuseFrames(bool refuse) { m_refuseFrames = refuse; }
    bool IsInFrame() const { return m_inFrame; }

    VS_Matrix m_projection;
    VS_Matrix m_model;
    int m_projectionSends = 0;
    int m_modelSends = 0;

protected:
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override
    {
        // The latest matrix replaces the earlier one, while the counter shows how many arrived.
        m_projection = matrix;
        ++m_projectionSends;
    }
    void SetModelMatrixImpl(const VS_Matrix& matrix) override
    {
        m_model = matrix;
        ++m_modelSends;
    }
    void SetSmoothingImpl(bool smoothing) override { StoreSmoothing(smoothing); }
    void SetTransparencyImpl(bool transparency) override { StoreTransparency(transparency); }
    QImage& Image() { return m_image; }

private:
    QImage m_image;
    VS_RGBA m_background{0, 0, 0, 255};
    bool m_refuseFrames = false;
    bool m_inFrame = false;
};
