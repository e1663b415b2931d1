#include "render/qpainter/VS_LineListLayers.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VS_LineListLayersDetail {

// Layers beyond this many bytes in all are not kept (still drawn through a layer, so a list looks the same whether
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

bool SameLines(const std::vector<QLineF>& a, const std::vector<QLineF>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(QLineF)) == 0;
}

// The device pixels the lines touch, in the painter's device coordinates, within the device.
QRect Footprint(const QPainter& painter, const std::vector<QLineF>& lines, qreal width)
{
    qreal left = lines.front().x1();
    qreal right = left;
    qreal bottom = lines.front().y1();
    qreal top = bottom;
    for (const QLineF& line : lines) {
        left = std::min({left, line.x1(), line.x2()});
        right = std::max({right, line.x1(), line.x2()});
        bottom = std::min({bottom, line.y1(), line.y2()});
        top = std::max({top, line.y1(), line.y2()});
    }
    // Round caps and antialiased edges reach beyond the ends by half the width and a pixel.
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

} // namespace VS_LineListLayersDetail

bool VS_LineListLayers::Draw(QPainter& painter, const std::vector<QLineF>& lines)
{
    namespace detail = VS_LineListLayersDetail;
    if (lines.size() < kMinLines || !painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        !detail::KeepsPixels(painter.worldTransform()) || !painter.device())
        return false;
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    if (!detail::IsWhole(pixelRatio) || pixelRatio < 1.0)
        return false;
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.isCosmetic())
        return false;

    Layer* layer = Find(lines, pen.color(), pen.widthF(), painter.worldTransform(), pixelRatio);
    const bool kept = layer != nullptr;
    if (kept) {
        ++m_reused;
    } else {
        const QRect footprint = detail::Footprint(painter, lines, pen.widthF());
        if (footprint.isEmpty())
            return true;
        Layer made{lines, pen.color(), pen.widthF(), painter.worldTransform(), pixelRatio, footprint.topLeft(), {}, 0};
        made.image = QImage(footprint.size() * static_cast<int>(pixelRatio), detail::LayerFormat(painter.device()));
        if (made.image.isNull())
            return false;
        made.image.setDevicePixelRatio(pixelRatio);
        made.image.fill(Qt::transparent);
        {
            QPainter stroke(&made.image);
            stroke.setRenderHint(QPainter::Antialiasing, true);
            stroke.setTransform(painter.worldTransform() * QTransform::fromTranslate(-footprint.x(), -footprint.y()));
            stroke.setPen(pen);
            stroke.drawLines(lines.data(), static_cast<int>(lines.size()));
        }
        const std::size_t bytes = static_cast<std::size_t>(made.image.sizeInBytes());
        if (Bytes() + bytes > detail::kMaxBytes)
            Evict(m_frame);
        m_layers.push_back(std::move(made));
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

void VS_LineListLayers::EndFrame()
{
    if (m_frame > 0)
        Evict(m_frame - 1);
}

VS_LineListLayers::Layer* VS_LineListLayers::Find(const std::vector<QLineF>& lines, const QColor& color, qreal width,
                                                  const QTransform& transform, qreal pixelRatio)
{
    for (Layer& layer : m_layers) {
        if (layer.color == color && layer.width == width && layer.transform == transform &&
            layer.pixelRatio == pixelRatio && VS_LineListLayersDetail::SameLines(layer.lines, lines))
            return &layer;
    }
    return nullptr;
}

void VS_LineListLayers::Evict(std::uint64_t olderThan)
{
    std::erase_if(m_layers, [olderThan](const Layer& layer) { return layer.lastFrame < olderThan; });
}

std::size_t VS_LineListLayers::Bytes() const
{
    std::size_t bytes = 0;
    for (const Layer& layer : m_layers)
        bytes += static_cast<std::size_t>(layer.image.sizeInBytes());
    return bytes;
}
