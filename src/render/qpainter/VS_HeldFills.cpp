#include "render/qpainter/VS_HeldFills.h"

#include "foundation/threads/UT_SideBySide.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The held path as a path of data of its own that shares the held one's elements. A painter keeps what it makes of a
// path (a vector form of a few kilobytes) in the path's data till the path goes: kept in the held paths, those are
// fresh pages for every one of thousands of fills at every repair; kept in a copy let go after its fill, they are
// the same few blocks for the whole list. Nor do painters on two threads make them in one path's data at once.
QPainterPath FreshCopy(const QPainterPath& path)
{
    QPainterPath copy = path;
    const Qt::FillRule rule = copy.fillRule();
    // Setting another rule detaches the copy's data; its elements stay shared, only read by every band.
    copy.setFillRule(rule == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    copy.setFillRule(rule);
    return copy;
}

} // namespace

void VS_HeldFills::HoldFill(const QPainter& painter, QPainterPath& path, const QColor& color, const QRect& reach,
                            const QRegion& clip)
{
    Held& held = m_held.emplace_back();
    held.path.swap(path);
    held.color = color;
    held.transform = painter.combinedTransform();
    // A transform works out its kind on first use and keeps it: worked out here, before worker threads read it.
    static_cast<void>(held.transform.type());
    held.hints = painter.renderHints();
    held.reach = reach;
    held.clip = clip;
}

void VS_HeldFills::HoldStroke(const QPainter& painter, QPainterPath& path, const QPen& pen, const QRect& reach,
                              const QRegion& clip)
{
    HoldFill(painter, path, QColor(), reach, clip);
    m_held.back().pen = pen;
    m_held.back().kind = Kind::Stroke;
}

void VS_HeldFills::HoldPolyline(const QPainter& painter, const std::vector<QPointF>& points, const QPen& pen,
                                const QRect& reach, const QRegion& clip)
{
    const std::size_t first = m_points.size();
    m_points.insert(m_points.end(), points.begin(), points.end());
    QPainterPath none;
    HoldFill(painter, none, QColor(), reach, clip);
    Held& held = m_held.back();
    held.firstPoint = first;
    held.pointCount = points.size();
    held.pen = pen;
    held.kind = Kind::Polyline;
}

void VS_HeldFills::Draw(QImage& image, const QRect& clip)
{
    const QRect area = clip & image.rect();
    if (m_held.empty() || area.isEmpty()) {
        Clear();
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
            DrawBand(view, QRect(area.left(), top, area.width(), bottom - top));
        }
    };
    try {
        UT_SideBySide::Run(bands - 1, work);
    } catch (...) {
        Clear();
        throw;
    }
    Clear();
}

void VS_HeldFills::Clear()
{
    m_held.clear();
    m_points.clear();
}

void VS_HeldFills::DrawBand(QImage& view, const QRect& band) const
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
        if (held.clip.isEmpty()) {
            DrawHeld(own, held);
            continue;
        }
        // Clipped to a rectangle a primitive gives the pixels it gives unclipped there, and a fill clipped to
        // rectangles those it gives clipped to each; a thin line is cut where it leaves a clip of many.
        const QTransform transform = own.worldTransform();
        const QRegion clip = held.clip.intersected(band);
        own.resetTransform();
        if (held.kind != Kind::Polyline || clip.rectCount() <= 1) {
            own.setClipRegion(clip);
            own.setWorldTransform(transform);
            if (!clip.isEmpty())
                DrawHeld(own, held);
        } else {
            for (const QRect& part : clip) {
                own.resetTransform();
                own.setClipRect(part);
                own.setWorldTransform(transform);
                DrawHeld(own, held);
            }
        }
        own.resetTransform();
        own.setClipRect(band);
        own.setWorldTransform(transform);
    }
}

void VS_HeldFills::DrawHeld(QPainter& own, const Held& held) const
{
    if (held.kind == Kind::Polyline) {
        // The points are only read: every band draws them as they are.
        own.setPen(held.pen);
        own.drawPolyline(m_points.data() + held.firstPoint, static_cast<int>(held.pointCount));
        return;
    }
    const QPainterPath path = FreshCopy(held.path);
    if (held.kind == Kind::Stroke)
        own.strokePath(path, held.pen);
    else
        own.fillPath(path, held.color);
}
