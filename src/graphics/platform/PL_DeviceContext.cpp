/*
 * Draws lines, boxes, polygons and text through a QPainter that is either borrowed or created and
 * owned here. Coordinates are shifted by the context's origin in 64 bits, then brought into the
 * range from s_minCoord to s_maxCoord before they reach Qt: box edges are clamped, lines are
 * clipped along their slope, and points, text and polygons outside it are dropped. A painter has
 * to be active before pens, brushes or modes are set, because those calls are ignored without one
 * and nothing is remembered for later.
 */
#include "graphics/platform/PL_DeviceContext.h"

#include "graphics/platform/PL_Bitmap.h"
#include "graphics/platform/PL_WidgetAccess.h"
#include "graphics/platform/PL_Window.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <utility>

namespace {

QColor ToQColor(std::uint32_t color)
{
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored and the colour is opaque.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool IsOutside(std::int64_t value)
{
    return value < PL_DeviceContext::s_minCoord || value > PL_DeviceContext::s_maxCoord;
}

int Limit(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, PL_DeviceContext::s_minCoord, PL_DeviceContext::s_maxCoord));
}

struct LinePoint
{
    std::int64_t x;
    std::int64_t y;
};

// Moves the end points of a line along it until both lie within the coordinate range. The slope is single
// precision and a moved coordinate is cut toward zero, so that lines are clipped the same way on every platform.
// A and B select the axes: first x (adjusting y), then y (adjusting x). False when nothing is left to draw.
template <std::int64_t LinePoint::*A, std::int64_t LinePoint::*B> bool ClipAxis(LinePoint& p0, LinePoint& p1)
{
    constexpr std::int64_t low = PL_DeviceContext::s_minCoord;
    constexpr std::int64_t high = PL_DeviceContext::s_maxCoord;
    // Ordering the points leaves one end to test against each limit. They may come back exchanged,
    // which makes no difference to the line drawn.
    if (p1.*A < p0.*A)
        std::swap(p0, p1);
    if (p0.*A < low) {
        if (p1.*A < low)
            return false;
        // The divisor cannot be 0, since p0 lies below the limit and p1 does not. If low were
        // -100, a line from (-200, 0) to (0, 100) would have slope 0.5, and p0 would move to
        // (-100, 50).
        float const slope = static_cast<float>(p1.*B - p0.*B) / static_cast<float>(p1.*A - p0.*A);
        p0.*B = static_cast<std::int64_t>(static_cast<float>(p0.*B) + slope * static_cast<float>(low - p0.*A));
        p0.*A = low;
    }
    if (p1.*A > high) {
        if (p0.*A > high)
            return false;
        float const slope = static_cast<float>(p1.*B - p0.*B) / static_cast<float>(p1.*A - p0.*A);
        // B has to be adjusted before A is set to the limit, because the distance moved is taken
        // from the old A.
        p1.*B = static_cast<std::int64_t>(static_cast<float>(p1.*B) - slope * static_cast<float>(p1.*A - high));
        p1.*A = high;
    }
    return true;
}

} // namespace

PL_DeviceContext::PL_DeviceContext() = default;

PL_DeviceContext::PL_DeviceContext(QPainter* painter) : m_painter(painter) {}

PL_DeviceContext::PL_DeviceContext(PL_Window const& window)
{
    Create(window);
}

PL_DeviceContext::~PL_DeviceContext() = default;

void PL_DeviceContext::StartPainter(QPaintDevice* device)
{
    // The first painter stays: a later Create does nothing until SetPainter has cleared the
    // current one.
    if (m_painter)
        return;
    // Without a device the painter is created but inactive, so CanDraw is false and the drawing
    // calls do nothing.
    m_ownedPainter = device ? std::make_unique<QPainter>(device) : std::make_unique<QPainter>();
    m_painter = m_ownedPainter.get();
}

void PL_DeviceContext::Create(PL_Window const& window)
{
    QPaintDevice* device = nullptr;
    if (window.GetQWidget())
        if (PL_WidgetAccess* access = PL_WidgetAccess::GetInstance())
            device = access->GetPaintDevice(window.GetQWidget());
    StartPainter(device);
}

void PL_DeviceContext::Create(PL_Bitmap const& bitmap)
{
    StartPainter(bitmap.GetQPixmap());
}

void PL_DeviceContext::SetPainter(QPainter* painter)
{
    // A painter created here is destroyed when it is replaced, whereas a borrowed one is left to
    // its owner.
    if (m_ownedPainter && m_painter == m_ownedPainter.get())
        m_ownedPainter.reset();
    m_painter = painter;
}

int PL_DeviceContext::ClipCoord(int value)
{
    return std::clamp(value, s_minCoord, s_maxCoord);
}

bool PL_DeviceContext::ShouldClipCoord(int value)
{
    return IsOutside(value);
}

bool PL_DeviceContext::CanDraw() const
{
    return m_painter && m_painter->isActive();
}

void PL_DeviceContext::ChangeBrush(std::uint32_t color)
{
    if (CanDraw())
        m_painter->setBrush(QBrush(ToQColor(color), Qt::SolidPattern));
}

void PL_DeviceContext::ChangePen(std::uint32_t color, int width)
{
    if (CanDraw())
        m_painter->setPen(QPen(ToQColor(color), width, Qt::SolidLine));
}

void PL_DeviceContext::ChangeFont(Font const&) {}

void PL_DeviceContext::SetAntiAliasing(bool) {}

bool PL_DeviceContext::SetROP2(DrawMode mode)
{
    if (!CanDraw())
        return false;
    // The result tells whether XOR was on before, so that a caller can put the former mode back.
    // It is also false when there is no active painter.
    bool const wasXor = m_painter->compositionMode() == QPainter::RasterOp_SourceXorDestination;
    m_painter->setCompositionMode(mode == kXor ? QPainter::RasterOp_SourceXorDestination
                                               : QPainter::CompositionMode_SourceOver);
    return wasXor;
}

void PL_DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (!CanDraw())
        return;
    // Each edge is clamped on its own, so an ellipse that reaches out of range changes its shape
    // instead of vanishing.
    int const l = Limit(OffsetX(left));
    int const t = Limit(OffsetY(top));
    int const r = Limit(OffsetX(right));
    int const b = Limit(OffsetY(bottom));
    // The outline of a Qt ellipse reaches one pixel past its rectangle's width and height.
    m_painter->drawEllipse(QRect(l, t, r - l, b - t));
}

void PL_DeviceContext::DrawPoint(UT_Point const& point, std::uint32_t color)
{
    std::int64_t const x = OffsetX(point.x);
    std::int64_t const y = OffsetY(point.y);
    if (!CanDraw() || IsOutside(x) || IsOutside(y))
        return;
    // The pen is put back afterwards, so the point's colour does not carry over to later lines and
    // outlines.
    QPen const saved = m_painter->pen();
    m_painter->setPen(QPen(ToQColor(color), 1, Qt::SolidLine));
    m_painter->drawPoint(static_cast<int>(x), static_cast<int>(y));
    m_painter->setPen(saved);
}

void PL_DeviceContext::MoveTo(UT_Point const& point)
{
    m_currentPosition = point;
}

void PL_DeviceContext::LineTo(UT_Point const& point)
{
    LinePoint p0{OffsetX(m_currentPosition.x), OffsetY(m_currentPosition.y)};
    LinePoint p1{OffsetX(point.x), OffsetY(point.y)};
    // Updated before any early return, so that a chain of LineTo calls continues from the right
    // point even when a segment is not drawn.
    m_currentPosition = point;
    if (!CanDraw())
        return;
    if (!ClipAxis<&LinePoint::x, &LinePoint::y>(p0, p1) || !ClipAxis<&LinePoint::y, &LinePoint::x>(p0, p1))
        return;
    m_painter->drawLine(QPoint(static_cast<int>(p0.x), static_cast<int>(p0.y)),
                        QPoint(static_cast<int>(p1.x), static_cast<int>(p1.y)));
}

bool PL_DeviceContext::RectIsVisible(UT_Rect const& rect) const
{
    if (!m_painter)
        return false;
    // A QRect made from two corner points includes both: left 2 and right 5 cover four columns.
    QRect const box(QPoint(Limit(OffsetX(rect.Left())), Limit(OffsetY(rect.Top()))),
                    QPoint(Limit(OffsetX(rect.Right())), Limit(OffsetY(rect.Bottom()))));
    return box.intersects(m_painter->viewport());
}

bool PL_DeviceContext::GetClipRect(UT_Rect& rect) const
{
    if (!m_painter)
        return false;
    QRect const viewport = m_painter->viewport();
    // An empty viewport has its right edge left of its left edge; rect is then untouched.
    if (viewport.right() < viewport.left() || viewport.bottom() < viewport.top())
        return false;
    // Taking the origin off returns to the caller's coordinates: a viewport from 0 to 99 with
    // origin 10 becomes -10 to 89.
    rect = UT_Rect(viewport.left() - m_origin.x, viewport.top() - m_origin.y, viewport.right() - m_origin.x,
                   viewport.bottom() - m_origin.y);
    return true;
}

void PL_DeviceContext::FillRect(UT_Rect const& rect)
{
    if (!CanDraw())
        return;
    QRect const box(QPoint(Limit(OffsetX(rect.Left())), Limit(OffsetY(rect.Top()))),
                    QPoint(Limit(OffsetX(rect.Right())), Limit(OffsetY(rect.Bottom()))));
    // Filled with the current brush and without an outline, unlike FrameRect, which draws with the
    // pen as well.
    m_painter->fillRect(box, m_painter->brush());
}

void PL_DeviceContext::FrameRect(UT_Rect const& rect)
{
    if (!CanDraw())
        return;
    int const l = Limit(OffsetX(rect.Left()));
    int const t = Limit(OffsetY(rect.Top()));
    int const r = Limit(OffsetX(rect.Right()));
    int const b = Limit(OffsetY(rect.Bottom()));
    // Qt's outline reaches one pixel past the rectangle's width and height: this keeps it on the inclusive box.
    m_painter->drawRect(QRect(l, t, r - l, b - t));
}

void PL_DeviceContext::FillPolygon(std::vector<UT_Point> const& points)
{
    if (!CanDraw())
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (UT_Point const& point : points) {
        std::int64_t const x = OffsetX(point.x);
        std::int64_t const y = OffsetY(point.y);
        // One point out of range drops the whole polygon, since moving that point alone would bend
        // the shape.
        if (IsOutside(x) || IsOutside(y))
            return;
        polygon.append(QPoint(static_cast<int>(x), static_cast<int>(y)));
    }
    m_painter->drawPolygon(polygon, Qt::OddEvenFill);
}

void PL_DeviceContext::GetFontInfo(int& height, int& descent) const
{
    // Falls back to the application's font, so that text can be measured before there is a
    // painter.
    QFontMetrics const metrics(m_painter ? m_painter->font() : QGuiApplication::font());
    height = metrics.height();
    descent = metrics.descent();
}

int PL_DeviceContext::GetTextSize(UT_String const& text) const
{
    QFontMetrics const metrics(m_painter ? m_painter->font() : QGuiApplication::font());
    return metrics.horizontalAdvance(text.ToQString());
}

void PL_DeviceContext::DrawText(UT_String const& text, UT_Point const& point, std::uint32_t)
{
    std::int64_t const x = OffsetX(point.x);
    std::int64_t const y = OffsetY(point.y);
    if (!CanDraw() || IsOutside(x) || IsOutside(y))
        return;
    // Qt takes the point as the left end of the text's baseline, not as its top left corner.
    m_painter->drawText(QPoint(static_cast<int>(x), static_cast<int>(y)), text.ToQString());
}

void PL_DeviceContext::GetSize(int& width, int& height) const
{
    // A default QRect has its right edge at -1 and its left at 0, so without a painter both sizes
    // come out as 0.
    QRect const viewport = m_painter ? m_painter->viewport() : QRect();
    width = viewport.right() - viewport.left() + 1;
    height = viewport.bottom() - viewport.top() + 1;
}

void PL_DeviceContext::BitBlt(UT_Point const&, UT_Point const&, PL_DeviceContext const&, UT_Point const&) {}
