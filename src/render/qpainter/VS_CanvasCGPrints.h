#pragma once

#include "foundation/shared/UT_MixBits.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>

#include <cstdint>
#include <cstring>
#include <vector>

// A 64-bit fingerprint of what a primitive draws, for the painter canvas's kept frames: every value added is mixed
// in, in order.
class VS_Fingerprint
{
public:
    VS_Fingerprint& Add(std::uint64_t value)
    {
        m_hash = UT_MixInto(m_hash, value);
        return *this;
    }
    VS_Fingerprint& Add(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Add(bits);
    }
    VS_Fingerprint& Add(const QPointF& point) { return Add(point.x()).Add(point.y()); }
    VS_Fingerprint& Add(const QColor& color) { return Add(static_cast<std::uint64_t>(color.rgba64())); }
    VS_Fingerprint& Add(const std::vector<QPointF>& points)
    {
        Add(static_cast<std::uint64_t>(points.size()));
        for (const QPointF& point : points)
            Add(point);
        return *this;
    }
    VS_Fingerprint& Add(const QPolygonF& polygon)
    {
        Add(static_cast<std::uint64_t>(polygon.size()));
        for (const QPointF& point : polygon)
            Add(point);
        return *this;
    }
    VS_Fingerprint& Add(const QPainterPath& path)
    {
        Add(static_cast<std::uint64_t>(path.fillRule())).Add(static_cast<std::uint64_t>(path.elementCount()));
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            Add(static_cast<std::uint64_t>(element.type)).Add(element.x).Add(element.y);
        }
        return *this;
    }
    VS_Fingerprint& Add(const QPen& pen)
    {
        return Add(pen.color())
            .Add(pen.widthF())
            .Add(static_cast<std::uint64_t>(pen.style()))
            .Add(static_cast<std::uint64_t>(pen.capStyle()))
            .Add(static_cast<std::uint64_t>(pen.joinStyle()))
            .Add(static_cast<std::uint64_t>(pen.isCosmetic()))
            .Add(static_cast<std::uint64_t>(pen.brush().style()));
    }
    VS_Fingerprint& Add(const QTransform& transform)
    {
        return Add(transform.m11())
            .Add(transform.m12())
            .Add(transform.m13())
            .Add(transform.m21())
            .Add(transform.m22())
            .Add(transform.m23())
            .Add(transform.m31())
            .Add(transform.m32())
            .Add(transform.m33());
    }

    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0x6a09e667f3bcc909ull;
};
