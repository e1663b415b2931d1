#pragma once

#include <QPointF>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QColor;
class QPainter;

// Writes one-pixel aliased lines of one opaque colour straight into the image a painter draws on, for the frames drawn
// while an edit follows the pointer: there the painter's set-up of every short line (a path's tick) costs more than
// its pixels. It writes only where the painter's own writing would be a plain store: a raster engine on a 32-bit
// image, a device transform that moves by whole pixels (flips allowed), one clip rectangle, full opacity and a
// composition that replaces with an opaque colour. Anything else gets no writer and goes through the painter.
//
// A segment inks the pixel of each end and, between them, one pixel per step along its longer axis, the other
// coordinate rounded to the nearest pixel (Bresenham's choice), and nothing outside the clip.
//
// A second use writes segments pixel for pixel as the painter draws them with a pen one pixel wide and round caps
// (WritePainterLine), each in a colour of its own: a picking image's ticks, each the colour of its own picking object.
class VS_ImageLineWriter
{
public:
    static std::optional<VS_ImageLineWriter> For(QPainter& painter, const QColor& color);
    // A writer for WritePainterLine, where the painter draws without antialiasing; nothing where it cannot write.
    static std::optional<VS_ImageLineWriter> ForPainterLines(QPainter& painter);

    // Segments of points 2i and 2i + 1, in the painter's logical coordinates. Ends lying so far off that their
    // pixels cannot be stepped in whole numbers are left to the caller: their segments are appended to `far`.
    void Write(const QPointF* ends, std::size_t count, std::vector<QPointF>& far) const;

    // The segment, in the painter's logical coordinates, as the painter draws it with a solid pen one pixel wide and
    // round caps: the same pixels, in the colour. False, with nothing written, for a colour that is not opaque, a
    // point, or a segment that comes within two pixels of the clip's edge, where the painter cuts the segment before
    // stepping it: the caller draws those with the painter.
    bool WritePainterLine(const QPointF& from, const QPointF& to, const QColor& color) const;

private:
    VS_ImageLineWriter() = default;
    static std::optional<VS_ImageLineWriter> ForImageOf(QPainter& painter);
    void StepPainterLine(double x1, double y1, double x2, double y2, std::uint32_t pixel) const;
    void WriteSegment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) const;
    void Plot(std::int64_t x, std::int64_t y) const;

    std::uint8_t* m_bits = nullptr;
    std::int64_t m_stride = 0;
    // Inclusive pixel bounds of the clip, in device pixels.
    QRect m_clip;
    std::uint32_t m_pixel = 0;
    int m_format = 0; // the image's QImage::Format
    // device = (m_scaleX * x + m_dx, m_scaleY * y + m_dy), the scales ±1 and the shifts whole pixels.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_dx = 0.0;
    double m_dy = 0.0;
};
