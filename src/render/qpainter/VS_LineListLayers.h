#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

// Long antialiased line lists (a motion path's frame ticks: thousands of short segments) cost the painter a stroke
// each, every frame, although they rarely change between two frames. A list of at least kMinLines segments is
// stroked once onto a transparent layer in its own colour and the layer is laid over the picture; while the same
// list comes back (the same segments, colour, width and placement, compared in full) the layer is laid again without
// stroking. Where segments do not overlap the layer gives the very pixels a direct stroke gives; where they do, the
// shades of the overlap are rounded once instead of once per segment (a level or two apart per channel).
//
// Layers live while they are drawn: a layer not drawn in the last two frames is dropped.
class VS_LineListLayers
{
public:
    static constexpr std::size_t kMinLines = 128;

    // Draws `lines` with the painter's pen (solid, one colour) through a layer. False when the painter's state asks
    // for a direct stroke: no antialiasing, a rotated, scaled or fractionally moved transform, another composition
    // mode, opacity, or a fractional device pixel ratio; the caller then strokes the lines itself.
    bool Draw(QPainter& painter, const std::vector<QLineF>& lines);

    // Marks the start and end of a frame, by which the layers' lifetimes are counted.
    void BeginFrame() { ++m_frame; }
    void EndFrame();
    void Clear() { m_layers.clear(); }

    std::size_t LayerCount() const { return m_layers.size(); }
    // How many lists were drawn by laying a kept layer again.
    std::uint64_t ReuseCount() const { return m_reused; }

private:
    struct Layer
    {
        std::vector<QLineF> lines;
        QColor color;
        qreal width = 0.0;
        QTransform transform;
        qreal pixelRatio = 1.0;
        QPoint origin;
        QImage image;
        std::uint64_t lastFrame = 0;
    };

    Layer* Find(const std::vector<QLineF>& lines, const QColor& color, qreal width, const QTransform& transform,
                qreal pixelRatio);
    void Evict(std::uint64_t olderThan);
    std::size_t Bytes() const;

    std::vector<Layer> m_layers;
    std::uint64_t m_frame = 0;
    std::uint64_t m_reused = 0;
};
