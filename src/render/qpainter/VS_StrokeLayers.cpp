#include "render/qpainter/VS_StrokeLayers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VS_StrokeLayersDetail {

// Layers beyond this many bytes in all are not kept (still drawn through a layer, so a stroke looks the same whether
// its layer was kept or not).
constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

bool IsWhole(qreal value)
{
    return value == std::floor(value);
}

// Only a transform that moves by whole pixels and at most flips keeps a layer's pixels where the painter would have
// put them.
bool KeepsPixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxScale && std::abs(transform.m11()) == 1.0 &&
           std::abs(transform.m22()) == 1.0 && IsWhole(transform.dx()) && IsWhole(transform.dy());
}

// The points' bytes folded a word at a time: most strokes a layer is compared with differ here already.
std::uint64_t Hash(const std::vector<QPointF>& points)
{
    std::uint64_t hash = 1469598103934665603ULL ^ points.size();
    for (const QPointF& point : points) {
        for (qreal value : {point.x(), point.y()}) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ULL;
            hash ^= hash >> 29;
        }
    }
    return hash;
}

bool SamePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(QPointF)) == 0;
}

// The device pixels the stroke touches, in the painter's device coordinates, within the device.
QRect Footprint(const QPainter& painter, const std::vector<QPointF>& points, qreal width)
{
    qreal left = points.front().x();
    qreal right = left;
    qreal bottom = points.front().y();
    qreal top = bottom;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        bottom = std::min(bottom, point.y());
        top = std::max(top, point.y());
    }
    // Round caps and joins and antialiased edges reach beyond the points by half the width and a pixel.
    const qreal margin = std::ceil(width / 2.0) + 2.0;
    const QRectF mapped = painter.worldTransform().mapRect(QRectF(QPointF(left, bottom), QPointF(right, top)));
    const QRect touched = mapped.adjusted(-margin, -margin, margin, margin).toAlignedRect();
    const QPaintDevice* device = painter.device();
    return touched.intersected(QRect(0, 0, device->width(), device->height()));
}

// The layer takes the format of an image it is laid on where the two blend directly (a premultiplied one): the
// painter then lays it row by row in one call instead of through its general span blending.
QImage::Format LayerFormat(const QPaintDevice* device)
{
    const auto* image = device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
    if (image && image->format() == QImage::Format_RGBA8888_Premultiplied)
        return QImage::Format_RGBA8888_Premultiplied;
    return QImage::Format_ARGB32_Premultiplied;
}

bool PainterKeepsPixels(const QPainter& painter)
{
    if (!painter.device() || !painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        !KeepsPixels(painter.worldTransform()))
        return false;
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    const QPen& pen = painter.pen();
    return IsWhole(pixelRatio) && pixelRatio >= 1.0 && pen.style() == Qt::SolidLine &&
           pen.brush().style() == Qt::SolidPattern && !pen.isCosmetic();
}

void Stroke(QPainter& painter, VS_StrokeLayers::Kind kind, const std::vector<QPointF>& points)
{
    if (kind == VS_StrokeLayers::Kind::Lines)
        painter.drawLines(points.data(), static_cast<int>(points.size() / 2));
    else
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

} // namespace VS_StrokeLayersDetail

bool VS_StrokeLayers::Draw(QPainter& painter, Kind kind, const std::vector<QPointF>& points)
{
    namespace detail = VS_StrokeLayersDetail;
    const bool lines = kind == Kind::Lines;
    if (lines ? points.size() / 2 < kMinLines : points.size() < 3 || painter.pen().widthF() <= 1.0)
        return false;
    if (!detail::PainterKeepsPixels(painter))
        return false;
    const QPen& pen = painter.pen();
    Layer wanted{kind,
                 detail::Hash(points),
                 {},
                 pen.color(),
                 pen.widthF(),
                 painter.worldTransform(),
                 painter.device()->devicePixelRatio(),
                 {},
                 {},
                 0};
    Layer* layer = Find(wanted, points);
    const bool kept = layer != nullptr;
    if (kept) {
        ++m_reused;
    } else {
        const QRect footprint = detail::Footprint(painter, points, pen.widthF());
        if (!lines && points.size() < kMinLines &&
            (footprint.width() > kMaxPolylineSide || footprint.height() > kMaxPolylineSide))
            return false;
        if (footprint.isEmpty())
            return true;
        wanted.points = points;
        wanted.origin = footprint.topLeft();
        const auto scale = static_cast<int>(wanted.pixelRatio);
        wanted.image = QImage(footprint.size() * scale, detail::LayerFormat(painter.device()));
        if (wanted.image.isNull())
            return false;
        wanted.image.setDevicePixelRatio(wanted.pixelRatio);
        wanted.image.fill(Qt::transparent);
        {
            QPainter stroke(&wanted.image);
            stroke.setRenderHint(QPainter::Antialiasing, true);
            stroke.setTransform(painter.worldTransform() * QTransform::fromTranslate(-footprint.x(), -footprint.y()));
            stroke.setPen(pen);
            detail::Stroke(stroke, kind, points);
        }
        const auto bytes = static_cast<std::size_t>(wanted.image.sizeInBytes());
        if (Bytes() + bytes > detail::kMaxBytes)
            Evict(m_frame);
        m_layers.push_back(std::move(wanted));
        layer = &m_layers.back();
    }
    layer->lastFrame = m_frame;
    painter.save();
    painter.resetTransform();
    painter.drawImage(layer->origin, layer->image);
    painter.restore();
    if (!kept && Bytes() > detail::kMaxBytes)
        m_layers.pop_back();
    return true;
}

void VS_StrokeLayers::EndFrame()
{
    if (m_frame > 0)
        Evict(m_frame - 1);
}

VS_StrokeLayers::Layer* VS_StrokeLayers::Find(const Layer& wanted, const std::vector<QPointF>& points)
{
    for (Layer& layer : m_layers) {
        if (layer.hash == wanted.hash && layer.kind == wanted.kind && layer.color == wanted.color &&
            layer.width == wanted.width && layer.transform == wanted.transform &&
            layer.pixelRatio == wanted.pixelRatio && VS_StrokeLayersDetail::SamePoints(layer.points, points))
            return &layer;
    }
    return nullptr;
}

void VS_StrokeLayers::Evict(std::uint64_t olderThan)
{
    std::erase_if(m_layers, [olderThan](const Layer& layer) { return layer.lastFrame < olderThan; });
}

std::size_t VS_StrokeLayers::Bytes() const
{
    std::size_t bytes = 0;
    for (const Layer& layer : m_layers)
        bytes += static_cast<std::size_t>(layer.image.sizeInBytes());
    return bytes;
}
