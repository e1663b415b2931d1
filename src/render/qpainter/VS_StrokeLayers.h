#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

// Strokes that come back unchanged redraw after redraw cost the painter the same work every time: a motion path's
// frame ticks (a line list of thousands of short segments) and the small wide outlines of the scene's elements and
// their highlights (each stroked polygon's fill is handed to the painter's worker threads, which under load costs
// more than the fill). Such a stroke is drawn once onto a transparent layer and the layer is laid over the picture;
// while the same stroke comes back (the same points, colour, width and placement, compared in full) the layer is
// laid again without stroking.
//
// A wide polyline is filled as one outline, so its layer gives the very pixels a direct stroke gives. The segments
// of a line list are blended one after the other on the layer as on the picture; where none overlaps another the
// pixels are the same too, where they overlap the shades are rounded once instead of once per segment (a few levels
// apart per channel).
//
// Layers live while they are drawn: a layer not drawn in the last two frames is let go.
class VS_StrokeLayers
{
public:
    enum class Kind
    {
        // Pairs of points, each a segment.
        Lines,
        Polyline
    };
    // Line lists shorter than this are stroked directly: a layer would cost more than the strokes.
    static constexpr std::size_t kMinLines = 128;
    // Polylines are laid as layers when wider than one pixel and within a square of this side (element outlines,
    // not a rubber band that changes every frame).
    static constexpr int kMaxPolylineSide = 128;

    // Draws the points with the painter's pen (solid, one colour) through a layer. False when the stroke is not one
    // for a layer or the painter's state asks for a direct stroke: no antialiasing, a rotated, scaled or
    // fractionally moved transform, another composition mode, opacity, or a fractional device pixel ratio; the
    // caller then strokes it itself.
    bool Draw(QPainter& painter, Kind kind, const std::vector<QPointF>& points);

    // Marks the start and end of a frame, by which the layers' lifetimes are counted.
    void BeginFrame() { ++m_frame; }
    void EndFrame();
    void Clear() { m_layers.clear(); }

    std::size_t LayerCount() const { return m_layers.size(); }
    // How many strokes were drawn by laying a kept layer again.
    std::uint64_t ReuseCount() const { return m_reused; }

private:
    struct Layer
    {
        Kind kind = Kind::Lines;
        std::uint64_t hash = 0;
        std::vector<QPointF> points;
        QColor color;
        qreal width = 0.0;
        QTransform transform;
        qreal pixelRatio = 1.0;
        QPoint origin;
        QImage image;
        std::uint64_t lastFrame = 0;
    };

    Layer* Find(const Layer& wanted, const std::vector<QPointF>& points);
    void Evict(std::uint64_t olderThan);
    std::size_t Bytes() const;

    std::vector<Layer> m_layers;
    std::uint64_t m_frame = 0;
    std::uint64_t m_reused = 0;
};
