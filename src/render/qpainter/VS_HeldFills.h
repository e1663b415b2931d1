#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <cstddef>
#include <vector>

class QImage;

// The fills and strokes of a kept frame's repair, held back and then drawn all at once in horizontal bands of the
// damage by worker threads, each band by a painter of its own on the same picture taking the whole list in order. A
// primitive's pixels inside a clip rectangle are those it gives unclipped, and the bands share no pixel: the picture
// is the one drawing them in turn on the repair's painter gives.
class VS_HeldFills
{
public:
    // Lists shorter than this are drawn on the calling thread.
    static constexpr std::size_t kMinSideBySide = 64;
    // A band has at least this many pixel rows.
    static constexpr int kMinBandRows = 32;

    // The path filled or stroked in the painter's present transform (to the device) and render hints; `reach` is the
    // device pixels it can change.
    // The path's data is taken by swapping, leaving it a new path: a painter path has no move constructor, and one
    // copied shares its data until either changes.
    // A primitive held with a clip (not empty) reaches pixels outside the damage: it is drawn clipped to that part
    // of the damage, a polyline once for each of its rectangles.
    void HoldFill(const QPainter& painter, QPainterPath& path, const QColor& color, const QRect& reach,
                  const QRegion& clip = QRegion());
    void HoldStroke(const QPainter& painter, QPainterPath& path, const QPen& pen, const QRect& reach,
                    const QRegion& clip = QRegion());
    // The polyline through the points (copied), drawn as the painter's drawPolyline draws it with that pen: an
    // outline of every stroke of a drawing is thousands of them.
    void HoldPolyline(const QPainter& painter, const std::vector<QPointF>& points, const QPen& pen, const QRect& reach,
                      const QRegion& clip = QRegion());
    bool IsEmpty() const { return m_held.empty(); }
    // Draws what is held on the image, clipped to the rectangle (the painter's whole clip when the fills were held),
    // and lets it go.
    void Draw(QImage& image, const QRect& clip);

private:
    enum class Kind
    {
        Fill,
        Stroke,
        Polyline
    };
    struct Held
    {
        QPainterPath path;
        // A polyline's points in the list's.
        std::size_t firstPoint = 0;
        std::size_t pointCount = 0;
        QColor color;
        QPen pen;
        Kind kind = Kind::Fill;
        QTransform transform;
        QPainter::RenderHints hints;
        QRect reach;
        QRegion clip;
    };
    void DrawBand(QImage& view, const QRect& band) const;
    void DrawHeld(QPainter& own, const Held& held) const;

    void Clear();

    std::vector<Held> m_held;
    // The points of every held polyline, one after another: one array kept from repair to repair, where a vector of
    // each would be thousands of blocks taken and let go at every repair.
    std::vector<QPointF> m_points;
};
