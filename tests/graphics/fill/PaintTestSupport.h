#pragma once

#include "../support/DrawingTestSupport.h"

#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <vector>

// Drawings for the paint fill tests and the benchmark, the area of a filled contour, and a raster reference: the
// strokes painted into an image and the clicked pixel flood-filled.
namespace PaintTestSupport {

using DrawingTestSupport::MakeCirclePath;
using DrawingTestSupport::MakePolylinePath;

// A closed axis-parallel rectangle as one stroke.
inline GR_BezierPath2d MakeRectanglePath(double x0, double y0, double x1, double y1)
{
    return MakePolylinePath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A rectangle whose top side is open in a gap of the given width centred on the side: one open polyline stroke.
inline GR_BezierPath2d MakeRectangleWithTopGap(double x0, double y0, double x1, double y1, double gap)
{
    const double middle = (x0 + x1) / 2.0;
    return MakePolylinePath(
        {{middle + gap / 2.0, y1}, {x1, y1}, {x1, y0}, {x0, y0}, {x0, y1}, {middle - gap / 2.0, y1}});
}

// A new layer on top of the drawing holding one stroke per path, drawn as hair lines (lines without a visible style
// and without colours separate nothing and would be cleaned away); null when no stroke survived.
inline GR_Layer* AddLayer(GR_DrawingAccess& access, const std::vector<GR_BezierPath2d>& paths,
                          GR_Layer::LayerType type = GR_Layer::PencilLayer,
                          const GR_LineStyle& style = GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(1), 1.0f))
{
    std::vector<GR_StrokeData*> data;
    for (const GR_BezierPath2d& path : paths) {
        auto* stroke = new GR_StrokeData();
        stroke->m_path = path;
        stroke->m_lineStyle = style;
        data.push_back(stroke);
    }
    GR_Layer* layer = access.CreateLayerAbove(data, type, nullptr);
    for (GR_StrokeData* left : data)
        delete left;
    return layer;
}

// The points of the walk of a contour, each stroke in the direction the walk runs along it.
inline std::vector<GR_Point2d> ContourPolygon(const GR_Contour& contour)
{
    std::vector<GR_Point2d> points;
    const GR_BezierPathDiscretizer discretizer(4.0, nullptr);
    contour.ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        GR_BezierPath2d path = end.GetStroke()->GetPath();
        if (end.GetExtremity() == GR_StrokeAccess::FirstEnd)
            path.Reverse();
        std::vector<GR_Point2d> piece;
        discretizer.Discretize(path, piece);
        if (!points.empty() && !piece.empty() && points.back() == piece.front())
            points.pop_back();
        points.insert(points.end(), piece.begin(), piece.end());
    });
    return points;
}

inline double PolygonArea(const std::vector<GR_Point2d>& points)
{
    double sum = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const GR_Point2d& a = points[i];
        const GR_Point2d& b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2.0;
}

inline double PolygonPerimeter(const std::vector<GR_Point2d>& points)
{
    double sum = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        sum += std::hypot(points[(i + 1) % n].x - points[i].x, points[(i + 1) % n].y - points[i].y);
    return sum;
}

// The area of the region of an inner contour: its own area less that of the components inside it.
inline double RegionArea(const GR_Contour& contour)
{
    double area = PolygonArea(ContourPolygon(contour));
    for (const GR_Component* child : contour.GetChildren()) {
        if (child->GetOutlineContour())
            area -= PolygonArea(ContourPolygon(*child->GetOutlineContour()));
    }
    return area;
}

// The length of every boundary of the region, holes included.
inline double RegionPerimeter(const GR_Contour& contour)
{
    double length = PolygonPerimeter(ContourPolygon(contour));
    for (const GR_Component* child : contour.GetChildren()) {
        if (child->GetOutlineContour())
            length += PolygonPerimeter(ContourPolygon(*child->GetOutlineContour()));
    }
    return length;
}

// Counts the layers of the drawing, and those of one type.
inline int CountLayers(const GR_VectorDrawingObj& drawing, int type = -1)
{
    int count = 0;
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (type < 0 || node->GetLayer()->GetLayerType() == type)
            ++count;
    }
    return count;
}

inline int CountStrokes(const GR_VectorDrawingObj& drawing)
{
    int count = 0;
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        count += node->GetLayer()->GetStrokeCount();
    return count;
}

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
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.drawPath(line);
    }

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
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                return 0.0;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                const std::size_t index =
                    static_cast<std::size_t>(n[1]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(n[0]);
                if (!seen[index] && IsFree(n[0], n[1])) {
                    seen[index] = 1;
                    stack.push_back({n[0], n[1]});
                }
            }
        }
        return static_cast<double>(filled) / (m_scale * m_scale);
    }

    double GetScale() const { return m_scale; }

private:
    QPointF ToImage(const GR_Point2d& p) const
    {
        return QPointF((p.x - m_origin.x) * m_scale, m_image.height() - (p.y - m_origin.y) * m_scale);
    }
    bool IsFree(int x, int y) const { return m_image.pixel(x, y) == QColor(Qt::white).rgb(); }

    GR_Point2d m_origin;
    double m_scale;
    QImage m_image;
};

} // namespace PaintTestSupport
