/*
 * Backs the software renderer's canvas with a QImage in one of two pixel layouts. Create has to
 * succeed first, since BeginDraw and Compose give up without an image. The byte order is known in
 * one place, GetChannelOffsets, from which both writers take their offsets and the step from pixel
 * to pixel.
 */
#include "app/media/MMX_QuickTimeCanvas.h"

#include "graphics/renderer/SR_Sampling.h"

#include <QtEndian>

#include <climits>
#include <cstdint>

MMX_QuickTimeCanvas::MMX_QuickTimeCanvas() = default;

MMX_QuickTimeCanvas::~MMX_QuickTimeCanvas() = default;

void MMX_QuickTimeCanvas::SetDepthMode(bool depth, bool clipping)
{
    m_depthMode = depth;
    m_depthClipping = clipping;
}

bool MMX_QuickTimeCanvas::Create(unsigned width, unsigned height, unsigned depth)
{
    if (width > unsigned(INT_MAX) || height > unsigned(INT_MAX))
        return false;
    // Keep the canvas's size as it was when the image cannot follow it.
    const unsigned oldWidth = GetWidth();
    const unsigned oldHeight = GetHeight();
    const int oldChannels = GetChannelCount();
    // The base class goes first, because the channel count it settles on picks the image format.
    const bool accepted = SR_BitMapCanvas::Create(width, height, depth);
    const QImage::Format format = GetChannelCount() == 3 ? QImage::Format_RGB888 : QImage::Format_ARGB32;
    QImage image = accepted ? QImage(int(width), int(height), format) : QImage();
    // A width or height of zero gives a null image by nature, so a null image is a failure only
    // when both are non-zero.
    if (!accepted || (image.isNull() && width != 0 && height != 0)) {
        SetSize(oldWidth, oldHeight, oldChannels);
        return false;
    }
    // The same image object is re-made, so that whoever holds it sees the new pixels.
    if (m_image)
        *m_image = std::move(image);
    else
        m_image = std::make_unique<QImage>(std::move(image));
    return true;
}

int MMX_QuickTimeCanvas::GetPixDepth() const
{
    return m_image ? m_image->depth() : 0;
}

MMX_QuickTimeCanvas::ChannelOffsets MMX_QuickTimeCanvas::GetChannelOffsets() const
{
    if (m_image && m_image->format() == QImage::Format_RGB888)
        return {0, 1, 2, -1};
    // ARGB32 keeps a pixel as one native word 0xAARRGGBB.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return {2, 1, 0, 3};
    else
        return {1, 2, 3, 0};
}

bool MMX_QuickTimeCanvas::BeginDraw(bool /*backBuffer*/, bool clear)
{
    if (!m_image)
        return false;
    CountDraw();
    if (!clear)
        return true;
    const VS_RGBA background = GetBackground();
    const ChannelOffsets at = GetChannelOffsets();
    const int step = at.alpha < 0 ? 3 : 4;
    for (int y = 0; y < m_image->height(); ++y) {
        // QImage pads its rows to four bytes, so each row is fetched anew: five RGB888 pixels fill
        // 15 bytes, but the next row starts at 16.
        uchar* pixel = m_image->scanLine(y);
        for (int x = 0; x < m_image->width(); ++x, pixel += step) {
            pixel[at.red] = background.r;
            pixel[at.green] = background.g;
            pixel[at.blue] = background.b;
            if (at.alpha >= 0)
                pixel[at.alpha] = background.a;
        }
    }
    return true;
}

void MMX_QuickTimeCanvas::Compose(const SR_Options& options, int row, const SR_Sampling& sampling)
{
    // Samples for a row outside the image, or wider than it, would land beyond the row's pixels.
    if (!m_image || row < 0 || row >= m_image->height() || sampling.GetWidth() > m_image->width())
        return;
    const ChannelOffsets at = GetChannelOffsets();
    const int step = at.alpha < 0 ? 3 : 4;
    const bool copyMode = step == 4 && options.writeAlpha != 0;
    // Without alpha the offset -1 is passed as 0, so no negative index goes out; copyMode is false
    // in that case.
    sampling.Compose(copyMode, m_image->scanLine(row), step, at.red, at.green, at.blue, at.alpha < 0 ? 0 : at.alpha);
}
