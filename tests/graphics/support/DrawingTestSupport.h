#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <ostream>

// Builders of small vector drawings for tests: shapes as paths, stroke data with side colours, layers on top of a
// drawing and strokes inserted into them.
namespace DrawingTestSupport {

inline UT_SharedPtr<GR_Color> MakeColor(int64_t id)
{
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(id)));
}

// A polyline, every point a boundary.
inline GR_BezierPath2d MakePolylinePath(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    return path;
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

inline GR_StrokeData MakeStrokeData(const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> side0 = {},
                                    UT_SharedPtr<GR_Color> side1 = {})
{
    GR_StrokeData data;
    data.m_path = path;
    data.m_color[0] = side0;
    data.m_color[1] = side1;
    return data;
}

// A new layer node holding a new layer, put on top of the drawing (the last child of the root).
inline GR_Layer* AddLayerOnTop(GR_VectorDrawingObj& drawing, GR_Layer::LayerType type = GR_Layer::GeneralLayer)
{
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(&drawing, type));
    const UT_Node* root = drawing.GetRootnode();
    UT_NodePosition position;
    position.Append(0u);
    position.Append(root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u);
    if (!drawing.InsertNodeAt(position, *node))
        return nullptr;
    return node.release()->GetLayer();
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
