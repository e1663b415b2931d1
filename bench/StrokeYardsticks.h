#pragma once

// What the benchmarks of the selection tools share: a view filled with small strokes to select, and the yardsticks
// they run beside a tool's work on those strokes (CGAL's planar arrangement of the moved strokes, Qt's painter
// stroking their paths as a preview frame does).
#include "ToolSceneEditor.h"

#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstddef>
#include <memory>
#include <vector>

namespace bench_support {

// How the strokes of FillViewWithSmallStrokes go into their layer: straight, or committed through the drawing's
// editing interface in one bracket, searched for crossings, as a drawing tool commits what it draws (the layer is then
// known to be planar, as a user's drawing is).
enum class SmallStrokes
{
    Straight,
    Committed
};

// `count` small strokes of three points over the middle of the view (from 20 to 180 pixels across, 15 to 85 down),
// `perRow` to a row, none touching another, in a new layer on top. The one at `gripIndex` (if any) is a small filled
// square, which the pick finds under the pointer; the answer is its middle, in model units.
inline GR_Point2d FillViewWithSmallStrokes(ToolSceneEditor& editor, int count, int perRow, int gripIndex = -1,
                                           SmallStrokes way = SmallStrokes::Straight)
{
    using namespace DrawingTestSupport;
    GR_Point2d const a = editor.Model(UT_Point(20, 15));
    GR_Point2d const b = editor.Model(UT_Point(180, 85));
    double const dx = (b.x - a.x) / perRow;
    double const dy = (b.y - a.y) / (count / perRow);
    std::vector<GR_StrokeData*> strokes;
    GR_Point2d grip;
    for (int i = 0; i < count; ++i) {
        double const x = a.x + (i % perRow) * dx;
        double const y = a.y + (i / perRow) * dy;
        if (i == gripIndex) {
            grip = GR_Point2d(x + 0.4 * dx, y + 0.4 * dy);
            strokes.push_back(new GR_StrokeData(MakeStrokeData(MakeRectanglePath(x, y, x + 0.8 * dx, y + 0.8 * dy), {},
                                                               MakeColor(2), MakeHairLine(1))));
            continue;
        }
        strokes.push_back(new GR_StrokeData(
            MakeStrokeData(MakePolylinePath({{x, y}, {x + 0.4 * dx, y + 0.2 * dy}, {x + 0.2 * dx, y + 0.4 * dy}}), {},
                           {}, MakeHairLine(1))));
    }
    if (way == SmallStrokes::Committed) {
        GR_DrawingAccess access(&editor.Ops());
        access.SetCurrentDrawing(&editor.Drawing());
        // Takes the data over.
        access.CreateLayerAbove(strokes, GR_Layer::PencilLayer, nullptr);
        return grip;
    }
    GR_Layer* layer = AddLayerOnTop(editor.Drawing(), GR_Layer::PencilLayer);
    for (GR_StrokeData* data : strokes) {
        AddStroke(*layer, *data);
        delete data;
    }
    return grip;
}

// The polylines of every stroke of the drawing, in model units.
inline std::vector<std::vector<GR_Point2d>> StrokePoints(GR_VectorDrawingObj const& drawing)
{
    using namespace DrawingTestSupport;
    std::vector<std::vector<GR_Point2d>> strokes;
    for (GR_Layer const* layer : LayersOf(drawing))
        for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
            GR_BezierPath2d const& path = stroke->GetPath();
            std::vector<GR_Point2d> points;
            for (unsigned k = 0; k < path.GetNumPoints(); ++k)
                points.push_back(path.GetPoint(k));
            strokes.push_back(std::move(points));
        }
    return strokes;
}

// CGAL's planar arrangement of a drawing's strokes, each of their segments inserted and crossings looked for: the
// least a planar map of those strokes costs.
class CgalStrokeArrangement
{
public:
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_segment_traits_2<Kernel>;
    using Arrangement = CGAL::Arrangement_2<Traits>;

    explicit CgalStrokeArrangement(GR_VectorDrawingObj const& drawing)
    {
        for (std::vector<GR_Point2d> const& points : StrokePoints(drawing))
            for (std::size_t k = 1; k < points.size(); ++k)
                m_segments.emplace_back(Traits::Point_2(points[k - 1].x, points[k - 1].y),
                                        Traits::Point_2(points[k].x, points[k].y));
    }

    // A new arrangement of the segments; the caller decides when its freeing is timed.
    std::unique_ptr<Arrangement> Build() const
    {
        auto arrangement = std::make_unique<Arrangement>();
        CGAL::insert(*arrangement, m_segments.begin(), m_segments.end());
        return arrangement;
    }
    std::size_t Segments() const { return m_segments.size(); }

private:
    std::vector<Traits::Curve_2> m_segments;
};

// Qt's antialiased painter stroking a drawing's paths one pixel wide on a QImage of the view's size, moved by a
// number of pixels, as a drag-preview frame shows them.
class PainterPreviewFrame
{
public:
    // The drawing's strokes in device pixels, as the editor's view maps them now.
    explicit PainterPreviewFrame(ToolSceneEditor& editor) : m_image(200, 100, QImage::Format_ARGB32_Premultiplied)
    {
        for (std::vector<GR_Point2d> const& points : StrokePoints(editor.Drawing())) {
            QPainterPath path;
            for (std::size_t k = 0; k < points.size(); ++k) {
                GR_Point2d device;
                editor.Ops().ModelToDevice(points[k], device);
                if (k == 0)
                    path.moveTo(device.x, device.y);
                else
                    path.lineTo(device.x, device.y);
            }
            m_paths.push_back(path);
        }
    }

    QImage const& Draw(double dx, double dy)
    {
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 128, 0), 1.0));
        painter.translate(dx, dy);
        for (QPainterPath const& path : m_paths)
            painter.drawPath(path);
        painter.end();
        return m_image;
    }

private:
    std::vector<QPainterPath> m_paths;
    QImage m_image;
};

} // namespace bench_support
