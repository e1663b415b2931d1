#include "render/qpainter/VS_HeldFills.h"

#include "foundation/threads/UT_SideBySide.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// A path of the same elements and fill rule that shares no data with the original: a painter keeps what it makes of
// a path in the path's shared data on first use, which painters on two threads must not do at once.
QPainterPath OwnCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.reserve(path.elementCount());
    copy.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.isMoveTo()) {
            copy.moveTo(element);
        } else if (element.isLineTo()) {
            copy.lineTo(element);
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            copy.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return copy;
}

} // namespace

void VS_HeldFills::HoldFill(const QPainter& painter, QPainterPath& path, const QColor& color, const QRect& reach)
{
    Held& held = m_held.emplace_back();
    held.path.swap(path);
    held.color = color;
    held.transform = painter.combinedTransform();
    // A transform works out its kind on first use and keeps it: worked out here, before worker threads read it.
    static_cast<void>(held.transform.type());
    held.hints = painter.renderHints();
    held.reach = reach;
}

void VS_HeldFills::HoldStroke(const QPainter& painter, QPainterPath& path, const QPen& pen, const QRect& reach)
{
    HoldFill(painter, path, QColor(), reach);
    m_held.back().pen = pen;
    m_held.back().kind = Kind::Stroke;
}

void VS_HeldFills::HoldPolyline(const QPainter& painter, const std::vector<QPointF>& points, const QPen& pen,
                                const QRect& reach)
{
    QPainterPath none;
    HoldFill(painter, none, QColor(), reach);
    Held& held = m_held.back();
    held.points = points;
    held.pen = pen;
    held.kind = Kind::Polyline;
}

void VS_HeldFills::Draw(QImage& image, const QRect& clip)
{
    const QRect area = clip & image.rect();
    if (m_held.empty() || area.isEmpty()) {
        m_held.clear();
        return;
    }
    const int bands =
        m_held.size() < kMinSideBySide ? 1 : std::clamp(area.height() / kMinBandRows, 1, UT_SideBySide::Helpers() + 1);
    // The painters draw into the image's data as it stands, which the repair's painter draws into too.
    auto* const pixels = const_cast<uchar*>(std::as_const(image).constBits());
    std::atomic<int> next{0};
    const auto work = [&] {
        QImage view(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
        for (int band = next++; band < bands; band = next++) {
            const int top = area.top() + area.height() * band / bands;
            const int bottom = area.top() + area.height() * (band + 1) / bands;
            DrawBand(view, QRect(area.left(), top, area.width(), bottom - top), band > 0);
        }
    };
    try {
        UT_SideBySide::Run(bands - 1, work);
    } catch (...) {
        m_held.clear();
        throw;
    }
    m_held.clear();
}

void VS_HeldFills::DrawBand(QImage& view, const QRect& band, bool copies) const
{
    QPainter own(&view);
    own.setClipRect(band);
    const Held* last = nullptr;
    for (const Held& held : m_held) {
        if (!held.reach.intersects(band))
            continue;
        // Runs of thousands share one state: it is set again only when it changed.
        if (!last || held.hints != last->hints) {
            own.setRenderHints(own.renderHints(), false);
            own.setRenderHints(held.hints, true);
        }
        if (!last || held.transform != last->transform)
            own.setWorldTransform(held.transform);
        last = &held;
        if (held.kind == Kind::Polyline) {
            // The points are only read: every band draws them as they are.
            own.setPen(held.pen);
            own.drawPolyline(held.points.data(), static_cast<int>(held.points.size()));
            continue;
        }
        const QPainterPath& path = copies ? OwnCopy(held.path) : held.path;
        if (held.kind == Kind::Stroke)
            own.strokePath(path, held.pen);
        else
            own.fillPath(path, held.color);
    }
}
