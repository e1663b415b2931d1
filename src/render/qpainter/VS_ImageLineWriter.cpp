#include "render/qpainter/VS_ImageLineWriter.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Pixel coordinates beyond this are not stepped: twice the product of two segment extents stays inside 64 bits.
constexpr double kLineWriterFarthestPixel = 268435456.0;
// How far inside the clip a segment's ends must lie for the painter to step it uncut.
constexpr int kPainterLineMargin = 2;

bool LineWriterIsUnit(qreal scale)
{
    return scale == 1.0 || scale == -1.0;
}

bool LineWriterIsWhole(qreal shift)
{
    return std::isfinite(shift) && std::floor(shift) == shift;
}

// The stored value of an opaque colour in the formats whose pixels are one 32-bit word.
std::optional<std::uint32_t> LineWriterPixel(QImage::Format format, const QColor& color)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return color.rgba();
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: {
        // Bytes in memory order, whatever the machine's word order.
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                                       static_cast<std::uint8_t>(color.blue()), 255};
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, bytes, sizeof pixel);
        return pixel;
    }
    default:
        return std::nullopt;
    }
}

// Where the painter's drawing can land, in device pixels; nothing when that is not one rectangle.
std::optional<QRect> LineWriterClip(QPainter& painter, QPaintEngine& engine, const QImage& image)
{
    QRegion clip(image.rect());
    if (painter.hasClipping())
        clip &= painter.deviceTransform().map(painter.clipRegion());
    const QRegion system = engine.systemClip();
    if (!system.isEmpty())
        clip &= system;
    if (clip.rectCount() > 1)
        return std::nullopt;
    return clip.boundingRect();
}

} // namespace

std::optional<VS_ImageLineWriter> VS_ImageLineWriter::For(QPainter& painter, const QColor& color)
{
    if (color.alpha() != 255)
        return std::nullopt;
    std::optional<VS_ImageLineWriter> writer = ForImageOf(painter);
    if (!writer)
        return std::nullopt;
    const std::optional<std::uint32_t> pixel = LineWriterPixel(static_cast<QImage::Format>(writer->m_format), color);
    if (!pixel)
        return std::nullopt;
    writer->m_pixel = *pixel;
    return writer;
}

std::optional<VS_ImageLineWriter> VS_ImageLineWriter::ForPainterLines(QPainter& painter)
{
    // With antialiasing the painter covers pixels in part.
    if (painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    return ForImageOf(painter);
}

std::optional<VS_ImageLineWriter> VS_ImageLineWriter::ForImageOf(QPainter& painter)
{
    if (!painter.isActive() || painter.opacity() != 1.0)
        return std::nullopt;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return std::nullopt;
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    const QImage& image = *static_cast<QImage*>(device);
    const QTransform& toDevice = painter.deviceTransform();
    if (!LineWriterPixel(image.format(), Qt::black) || toDevice.type() > QTransform::TxScale ||
        !LineWriterIsUnit(toDevice.m11()) || !LineWriterIsUnit(toDevice.m22()) || !LineWriterIsWhole(toDevice.dx()) ||
        !LineWriterIsWhole(toDevice.dy()))
        return std::nullopt;
    const std::optional<QRect> clip = LineWriterClip(painter, *engine, image);
    if (!clip)
        return std::nullopt;
    VS_ImageLineWriter writer;
    // The painter's engine writes into this very buffer; reading it as const keeps the image from detaching.
    writer.m_bits = const_cast<std::uint8_t*>(image.constBits());
    writer.m_stride = image.bytesPerLine();
    writer.m_clip = *clip;
    writer.m_format = image.format();
    writer.m_scaleX = toDevice.m11();
    writer.m_scaleY = toDevice.m22();
    writer.m_dx = toDevice.dx();
    writer.m_dy = toDevice.dy();
    return writer;
}

void VS_ImageLineWriter::Write(const QPointF* ends, std::size_t count, std::vector<QPointF>& far) const
{
    const auto pixelOf = [](double coordinate, std::int64_t& pixel) {
        const double floored = std::floor(coordinate);
        if (!(std::abs(floored) <= kLineWriterFarthestPixel))
            return false;
        pixel = static_cast<std::int64_t>(floored);
        return true;
    };
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const QPointF& a = ends[i];
        const QPointF& b = ends[i + 1];
        std::int64_t ax = 0;
        std::int64_t ay = 0;
        std::int64_t bx = 0;
        std::int64_t by = 0;
        if (pixelOf(m_scaleX * a.x() + m_dx, ax) && pixelOf(m_scaleY * a.y() + m_dy, ay) &&
            pixelOf(m_scaleX * b.x() + m_dx, bx) && pixelOf(m_scaleY * b.y() + m_dy, by)) {
            WriteSegment(ax, ay, bx, by);
        } else {
            far.push_back(a);
            far.push_back(b);
        }
    }
}

// Step i along the longer axis (n steps in all) takes the shorter axis's coordinate start + round(i * rise / n),
// halves rounded up: as numerator 2 i rise + n over 2 n, whose quotient and remainder advance by whole steps. Only
// the steps whose longer-axis coordinate lies within the clip are walked, so a long segment costs no more than the
// clip is wide; the pixel's place in the image advances with the steps.
void VS_ImageLineWriter::WriteSegment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) const
{
    const std::int64_t dx = bx - ax;
    const std::int64_t dy = by - ay;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const std::int64_t n = alongX ? std::abs(dx) : std::abs(dy);
    if (n == 0) {
        Plot(ax, ay);
        return;
    }
    const std::int64_t majorStart = alongX ? ax : ay;
    const std::int64_t majorStep = (alongX ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t rise = std::abs(alongX ? dy : dx);
    const std::int64_t minorStep = (alongX ? dy : dx) >= 0 ? 1 : -1;
    const std::int64_t low = alongX ? m_clip.left() : m_clip.top();
    const std::int64_t high = alongX ? m_clip.right() : m_clip.bottom();
    const std::int64_t minorLow = alongX ? m_clip.top() : m_clip.left();
    const std::int64_t minorHigh = alongX ? m_clip.bottom() : m_clip.right();
    const std::int64_t first = std::max<std::int64_t>(majorStep > 0 ? low - majorStart : majorStart - high, 0);
    const std::int64_t last = std::min(majorStep > 0 ? high - majorStart : majorStart - low, n);
    if (first > last)
        return;
    const std::int64_t twoN = 2 * n;
    const std::int64_t twoRise = 2 * rise;
    const std::int64_t numerator = first * twoRise + n;
    std::int64_t minor = (alongX ? ay : ax) + minorStep * (numerator / twoN);
    std::int64_t remainder = numerator % twoN;
    const std::int64_t major = majorStart + majorStep * first;
    const std::int64_t xStep = 4;
    std::int64_t offset = alongX ? minor * m_stride + major * xStep : major * m_stride + minor * xStep;
    const std::int64_t majorOffset = majorStep * (alongX ? xStep : m_stride);
    const std::int64_t minorOffset = minorStep * (alongX ? m_stride : xStep);
    for (std::int64_t i = first; i <= last; ++i) {
        if (minor >= minorLow && minor <= minorHigh)
            std::memcpy(m_bits + offset, &m_pixel, sizeof m_pixel);
        offset += majorOffset;
        remainder += twoRise;
        if (remainder >= twoN) {
            remainder -= twoN;
            minor += minorStep;
            offset += minorOffset;
        }
    }
}

void VS_ImageLineWriter::Plot(std::int64_t x, std::int64_t y) const
{
    if (x < m_clip.left() || x > m_clip.right() || y < m_clip.top() || y > m_clip.bottom())
        return;
    std::uint8_t* row = m_bits + y * m_stride;
    std::memcpy(row + 4 * x, &m_pixel, sizeof m_pixel);
}

bool VS_ImageLineWriter::WritePainterLine(const QPointF& from, const QPointF& to, const QColor& color) const
{
    const std::optional<std::uint32_t> pixel =
        color.alpha() == 255 ? LineWriterPixel(static_cast<QImage::Format>(m_format), color) : std::nullopt;
    const double x1 = m_scaleX * from.x() + m_dx;
    const double y1 = m_scaleY * from.y() + m_dy;
    const double x2 = m_scaleX * to.x() + m_dx;
    const double y2 = m_scaleY * to.y() + m_dy;
    const auto inside = [](double coordinate, int low, int high) {
        return coordinate >= low + kPainterLineMargin && coordinate <= high + 1 - kPainterLineMargin;
    };
    if (!pixel || (x1 == x2 && y1 == y2) || !inside(x1, m_clip.left(), m_clip.right()) ||
        !inside(x2, m_clip.left(), m_clip.right()) || !inside(y1, m_clip.top(), m_clip.bottom()) ||
        !inside(y2, m_clip.top(), m_clip.bottom()))
        return false;
    StepPainterLine(x1, y1, x2, y2, *pixel);
    return true;
}

// The painter's stepping of a thin line: the ends in 64ths of a pixel (cut toward zero), the slope along the longer
// axis in 65536ths, both ends pushed out half a pixel along that axis for the caps, then one pixel in each row (or
// column) whose centre the segment spans, at the other coordinate the slope reaches at that centre.
void VS_ImageLineWriter::StepPainterLine(double x1, double y1, double x2, double y2, std::uint32_t pixel) const
{
    std::int64_t ax = static_cast<std::int64_t>(x1 * 64.0);
    std::int64_t ay = static_cast<std::int64_t>(y1 * 64.0);
    std::int64_t bx = static_cast<std::int64_t>(x2 * 64.0);
    std::int64_t by = static_cast<std::int64_t>(y2 * 64.0);
    const bool alongY = std::abs(bx - ax) < std::abs(by - ay);
    if (alongY) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    // Now along the first coordinate ("major"), from the lower end up.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const std::int64_t slope = (by - ay) * 65536 / (bx - ax);
    std::int64_t minor = ay * 1024 - (slope >> 1);
    const std::int64_t start = ax - 32;
    const std::int64_t end = bx + 32;
    std::int64_t major = (start + 32) >> 6;
    const std::int64_t stop = (end + 32) >> 6;
    if (major == stop)
        return;
    const std::int64_t toCentre = slope > 0 ? 32 : 0;
    minor += (major * 64 + toCentre - start) * slope >> 6;
    for (; major < stop; ++major, minor += slope) {
        const std::int64_t x = alongY ? minor >> 16 : major;
        const std::int64_t y = alongY ? major : minor >> 16;
        std::memcpy(m_bits + y * m_stride + 4 * x, &pixel, sizeof pixel);
    }
}
