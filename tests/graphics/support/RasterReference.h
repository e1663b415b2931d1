/*
 * Draws discretised paths into a bitmap and measures the region around a point by counting the
 * pixels a fill reaches, giving region areas that don't depend on the layer topology. Both steps
 * map model points to pixels through the same conversion and share one image. Draw every path
 * before asking for an area, since the fill sees just what is in the image at that moment.
 */
#pragma once

#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace DrawingTestSupport {

// The raster reference: every path drawn as a one-pixel line into a white image at `scale` pixels per model unit
// (y up, the model origin `origin` at the image's lower left), then the pixel under the click flood-filled. Returns
// the filled area in model units, 0 when the fill leaks out to the image border (the region is not closed).
class RasterReference
{
public:
    RasterReference(const GR_Point2d& origin, double size, double scale)
        : m_origin(origin), m_scale(scale), m_image(static_cast<int>(std::ceil(size * scale)),
                                                    static_cast<int>(std::ceil(size * scale)), QImage::Format_RGB32)
    {
        // A QImage starts with undefined pixels, and IsFree takes exact white for open ground, so
        // the fill has to come before any drawing.
        m_image.fill(Qt::white);
    }

    void Draw(const GR_BezierPath2d& path)
    {
        std::vector<GR_Point2d> points;
        const GR_BezierPathDiscretizer discretizer(m_scale, nullptr);
        discretizer.Discretize(path, points);
        if (points.empty())
            return;
        QPainterPath line;
        line.moveTo(ToImage(points.front()));
        for (std::size_t i = 1; i < points.size(); ++i)
            line.lineTo(ToImage(points[i]));
        QPainter painter(&m_image);
        // Anti-aliasing would leave grey pixels beside the line; IsFree counts those as wall, so
        // lines would thicken and areas shrink.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.drawPath(line);
    }

    // Also 0 when the click is outside the image or on a line pixel. Line pixels are not counted,
    // so the result falls a little short of the exact area, less so at a larger scale.
    double FloodFillArea(const GR_Point2d& click) const
    {
        const QPointF start = ToImage(click);
        const int width = m_image.width();
        const int height = m_image.height();
        const int x0 = static_cast<int>(std::floor(start.x()));
        const int y0 = static_cast<int>(std::floor(start.y()));
        if (x0 < 0 || y0 < 0 || x0 >= width || y0 >= height || !IsFree(x0, y0))
            return 0.0;
        std::vector<uint8_t> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        std::vector<std::pair<int, int>> stack{{x0, y0}};
        seen[static_cast<std::size_t>(y0) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0)] = 1;
        long filled = 0;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            ++filled;
            // Tested before the neighbours are formed, so their indexes cannot leave the image.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                return 0.0;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                const std::size_t index =
                    static_cast<std::size_t>(n[1]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(n[0]);
                if (!seen[index] && IsFree(n[0], n[1])) {
                    // Marked when pushed, not when popped; otherwise a pixel reached from two
                    // neighbours would be counted twice.
                    seen[index] = 1;
                    stack.push_back({n[0], n[1]});
                }
            }
        }
        // At scale 10, 2500 filled pixels make 25 square units.
        return static_cast<double>(filled) / (m_scale * m_scale);
    }

    double GetScale() const { return m_scale; }

private:
    QPointF ToImage(const GR_Point2d& p) const
    {
        // Image rows run downwards, hence the flip: with origin (0, 0), scale 10 and height 100,
        // model (2, 3) lands on (20, 70).
        return QPointF((p.x - m_origin.x) * m_scale, m_image.height() - (p.y - m_origin.y) * m_scale);
    }
    bool IsFree(int x, int y) const { return m_image.pixel(x, y) == QColor(Qt::white).rgb(); }

    GR_Point2d m_origin;
    double m_scale;
    QImage m_image;
};

} // namespace DrawingTestSupport
