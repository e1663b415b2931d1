#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

// The one vocabulary of the graphics tests for building vector drawings: shapes as paths, colours and line styles,
// stroke data, layers on top of a drawing (directly or through an editing interface) and strokes inserted into
// them, and the lists a test checks. Stored records (DrawingRecords.h) and measures of filled regions
// (RegionMeasures.h, RasterReference.h) use the same namespace.
namespace DrawingTestSupport {

inline UT_SharedPtr<GR_Color> MakeColor(int64_t id)
{
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(id)));
}

// The box from min to max, closed on every side.
inline GR_Box2d MakeClosedBox(const GR_Point2d& min, const GR_Point2d& max)
{
    GR_Box2d box;
    box.AddClosed(min);
    box.AddClosed(max);
    return box;
}

// A polyline, every point a boundary.
inline GR_BezierPath2d MakePolylinePath(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    return path;
}

// A closed axis-parallel rectangle, counter-clockwise (y up) from its lower left corner, so that side 0 is the inside.
inline GR_BezierPath2d MakeRectanglePath(double x0, double y0, double x1, double y1)
{
    return MakePolylinePath({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A rectangle whose top side is open in a gap of the given width centred on the side: one open polyline.
inline GR_BezierPath2d MakeRectangleWithTopGap(double x0, double y0, double x1, double y1, double gap)
{
    const double middle = (x0 + x1) / 2.0;
    return MakePolylinePath(
        {{middle + gap / 2.0, y1}, {x1, y1}, {x1, y0}, {x0, y0}, {x0, y1}, {middle - gap / 2.0, y1}});
}

// A closed circle of four cubic arcs starting (and ending) at the given angle; counter-clockwise (y up) unless
// asked otherwise, so that side 0 (left of the direction) is the inside.
inline GR_BezierPath2d MakeCirclePath(const GR_Point2d& centre, double radius, double startAngle = 0.0,
                                      bool counterClockwise = true)
{
    const double kappa = 0.5522847498307936 * radius;
    const double turn = counterClockwise ? 1.0 : -1.0;
    GR_BezierPath2d path;
    auto pointAt = [&](double angle) {
        return GR_Point2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    // The start point is written once and reused as the end, so the circle closes exactly.
    const GR_Point2d start = pointAt(startAngle);
    path.Append(start, true);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double a0 = startAngle + turn * quarter * std::numbers::pi / 2.0;
        const double a1 = a0 + turn * std::numbers::pi / 2.0;
        const GR_Point2d p0 = pointAt(a0);
        const GR_Point2d p3 = quarter == 3 ? start : pointAt(a1);
        // Tangent directions: counter-clockwise (-sin, cos), scaled by the turn.
        const GR_Point2d c1(p0.x - turn * kappa * std::sin(a0), p0.y + turn * kappa * std::cos(a0));
        const GR_Point2d c2(pointAt(a1).x + turn * kappa * std::sin(a1), pointAt(a1).y - turn * kappa * std::cos(a1));
        path.Append(c1, false);
        path.Append(c2, false);
        path.Append(p3, true);
    }
    return path;
}

// An arc of a circle from one angle to another (counter-clockwise when to > from), one cubic per quarter or less.
inline GR_BezierPath2d MakeArcPath(const GR_Point2d& centre, double radius, double from, double to)
{
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / (std::numbers::pi / 2.0))));
    const double step = (to - from) / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
    auto pointAt = [&](double angle) {
        return GR_Point2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    GR_BezierPath2d path;
    path.Append(pointAt(from), true);
    for (int i = 0; i < pieces; ++i) {
        const double a0 = from + i * step;
        const double a1 = a0 + step;
        const GR_Point2d p0 = pointAt(a0);
        const GR_Point2d p3 = pointAt(a1);
        path.Append(GR_Point2d(p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)), false);
        path.Append(GR_Point2d(p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)), false);
        path.Append(p3, true);
    }
    return path;
}

inline GR_LineStyle MakeHairLine(int64_t colorId)
{
    return GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t::FromValue(colorId), 1.0f);
}

inline GR_LineStyle MakeThickLine(int64_t colorId, float thickness)
{
    return GR_LineStyle(GR_LineStyle::ThickLine, CM_ColorId_t::FromValue(colorId), thickness);
}

// Without a style, a boundary line (it draws nothing), as new stroke data has.
inline GR_StrokeData
MakeStrokeData(const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> side0 = {}, UT_SharedPtr<GR_Color> side1 = {},
               const GR_LineStyle& style = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f))
{
    GR_StrokeData data;
    data.m_path = path;
    data.m_color[0] = side0;
    data.m_color[1] = side1;
    data.m_lineStyle = style;
    return data;
}

// The position of the node that would come after the last top-level node of the tree with this root.
inline UT_NodePosition TopPosition(const UT_Node* root)
{
    UT_NodePosition position;
    position.Append(0u);
    position.Append(root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u);
    return position;
}

// A new layer node holding a new layer, put on top of the drawing (the last child of the root), or as the last
// child of the parent node when one is given; null when the drawing refuses it.
inline GR_Layer* AddLayerOnTop(GR_VectorDrawingObj& drawing, GR_Layer::LayerType type = GR_Layer::GeneralLayer,
                               UT_Node* parent = nullptr)
{
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(&drawing, type));
    if (parent)
        parent->AppendChild(*node);
    else if (!drawing.InsertNodeAt(TopPosition(drawing.GetRootnode()), *node))
        return nullptr;
    return node.release()->GetLayer();
}

// A new layer on top of the drawing of the editing interface holding one stroke per path, drawn as hair lines by
// default (lines without a visible style and without colours separate nothing and would be cleaned away); null when
// no stroke survived.
inline GR_Layer* AddLayerOfPaths(GR_DrawingAccess& access, const std::vector<GR_BezierPath2d>& paths,
                                 GR_Layer::LayerType type = GR_Layer::PencilLayer,
                                 const GR_LineStyle& style = MakeHairLine(1))
{
    // The interface takes the data over and empties the list; what it leaves is deleted here.
    std::vector<GR_StrokeData*> data;
    for (const GR_BezierPath2d& path : paths)
        data.push_back(new GR_StrokeData(MakeStrokeData(path, {}, {}, style)));
    GR_Layer* layer = access.CreateLayerAbove(data, type, nullptr);
    for (GR_StrokeData* left : data)
        delete left;
    return layer;
}

// Builds a stroke of the data for the layer and inserts it; null (and nothing left behind) when refused.
inline GR_VectorStroke* AddStroke(GR_Layer& layer, const GR_StrokeData& data)
{
    auto stroke = std::make_unique<GR_VectorStroke>(data, &layer);
    if (!layer.Insert(stroke.get()))
        return nullptr;
    return stroke.release();
}

inline UT_NodePosition Position(std::initializer_list<unsigned> indexes)
{
    UT_NodePosition position;
    for (const unsigned index : indexes)
        position.Append(index);
    return position;
}

// The strokes of the layer, in list order.
inline std::vector<const GR_VectorStroke*> StrokesOf(const GR_Layer& layer)
{
    return std::vector<const GR_VectorStroke*>(layer.GetStrokes().begin(), layer.GetStrokes().end());
}

// The layers of the drawing, bottom to top.
inline std::vector<GR_Layer*> LayersOf(const GR_VectorDrawingObj& drawing)
{
    std::vector<GR_Layer*> layers;
    for (unsigned i = 0; GR_Layer* layer = drawing.GetLayerAt(i); ++i)
        layers.push_back(layer);
    return layers;
}

// The layers of the drawing, or those of one type.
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

// One stroke as text: its points (a boundary marked "|"), side colours, line type and end flags, then a new line.
inline void DescribeStroke(std::ostream& text, const GR_VectorStroke& stroke)
{
    const GR_BezierPath2d& path = stroke.GetPath();
    for (unsigned k = 0; k < path.GetNumPoints(); ++k)
        text << path.GetPoint(k).x << "," << path.GetPoint(k).y << (path.IsBoundary(k) ? "|" : " ");
    for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
        const UT_SharedPtr<GR_Color>& color = stroke.GetColor(side);
        text << " c" << (color ? color->GetColorID().Value() : -2);
    }
    text << " t" << int(stroke.GetLineStyle().GetLineType()) << " f" << stroke.GetEndFlag(GR_StrokeAccess::FirstEnd)
         << stroke.GetEndFlag(GR_StrokeAccess::LastEnd) << "\n";
}

} // namespace DrawingTestSupport

// Lets test failures show positions as index paths.
inline void PrintTo(const UT_NodePosition& position, std::ostream* out)
{
    *out << "[";
    const char* separator = "";
    for (const uint32_t index : position.GetIndexes()) {
        *out << separator << index;
        separator = ",";
    }
    *out << "]";
}
