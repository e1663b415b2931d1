#include "render/qpainter/VS_TiledFill.h"

#include "foundation/threads/UT_SideBySide.h"
#include "render/qpainter/VS_SideBySide.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Beyond this the painter clips a path's outline to its coordinate limits before rasterizing it, and a tile's
// contours would be clipped otherwise than the whole path's.
constexpr qreal kDeviceLimit = 16384;
// A contour reaching within this many pixels of a tile may change its pixels.
constexpr int kReach = 1;
// How far beyond its tile the rectangle standing for a contour around it lies.
constexpr int kAroundMargin = 4;
// A large contour of more points than this is taken whole into every tile it comes near: finding the tiles it
// winds around would cost more than it saves.
constexpr int kMaxAroundPoints = 4096;
// Tiles that would hand the rasterizer more than this many times the path's elements fill it whole instead.
constexpr std::size_t kMaxTiledElementsShare = 4;

struct Box
{
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;

    void Add(const QPointF& p)
    {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    bool Meets(const QRect& tile, int reach) const
    {
        return right >= tile.left() - reach && left < tile.right() + 1 + reach && bottom >= tile.top() - reach &&
               top < tile.bottom() + 1 + reach;
    }
};

struct Contour
{
    int first = 0;
    int end = 0;
    Box box;
    // For a contour larger than a tile: its control points on the device and the box of each piece (a line or a
    // curve with its control points), the last closing it.
    std::vector<QPointF> points;
    std::vector<Box> pieces;
    // Of each tile, whether a piece comes near it; empty for a contour always taken whole.
    std::vector<bool> met;
};

struct Tiling
{
    std::vector<Contour> contours;
    Box box;
};

Box BoxAt(const QPointF& p)
{
    return {p.x(), p.y(), p.x(), p.y()};
}

// The path's contours with their boxes on the device; none when a point lies out of the limits.
Tiling DeviceContours(const QPainterPath& path, const QTransform& toDevice)
{
    Tiling tiling;
    std::vector<Contour>& contours = tiling.contours;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF at = toDevice.map(QPointF(element.x, element.y));
        if (!(std::abs(at.x()) < kDeviceLimit && std::abs(at.y()) < kDeviceLimit))
            return {};
        if (element.isMoveTo() || contours.empty()) {
            if (!contours.empty())
                contours.back().end = i;
            contours.push_back({i, count, BoxAt(at), {}, {}, {}});
        }
        contours.back().box.Add(at);
        if (i == 0)
            tiling.box = BoxAt(at);
        tiling.box.Add(at);
    }
    return tiling;
}

// The pieces of a large contour, from its control points: a line from the end of the previous piece, or a curve
// from there through its two control points to its end, which lies within the box of all four; the last piece
// closes the contour back to its first point.
void FindPieces(const QPainterPath& path, const QTransform& toDevice, Contour& contour)
{
    for (int i = contour.first; i < contour.end; ++i)
        contour.points.push_back(toDevice.map(QPointF(path.elementAt(i).x, path.elementAt(i).y)));
    const std::size_t n = contour.points.size();
    // A curve's first control point is a CurveToElement and the rest CurveToDataElements: its piece ends at the
    // last of them.
    const auto endsPiece = [&](std::size_t i) {
        if (i == n)
            return true;
        const QPainterPath::ElementType type = path.elementAt(contour.first + int(i)).type;
        if (type == QPainterPath::CurveToElement)
            return false;
        return type != QPainterPath::CurveToDataElement || i + 1 == n ||
               path.elementAt(contour.first + int(i) + 1).type != QPainterPath::CurveToDataElement;
    };
    std::size_t from = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (!endsPiece(i))
            continue;
        Box piece = BoxAt(contour.points[from]);
        for (std::size_t k = from + 1; k <= i; ++k)
            piece.Add(contour.points[k % n]);
        contour.pieces.push_back(piece);
        from = i;
    }
}

// The tiles of kTileSide pixels over the device box of a path, with a pixel of reach around it.
class Grid
{
public:
    explicit Grid(const Box& box)
        : m_left(int(std::floor(box.left)) - kReach), m_top(int(std::floor(box.top)) - kReach),
          m_right(int(std::ceil(box.right)) + kReach + 1), m_bottom(int(std::ceil(box.bottom)) + kReach + 1),
          m_columns((m_right - m_left + VS_TiledFill::kTileSide - 1) / VS_TiledFill::kTileSide),
          m_rows((m_bottom - m_top + VS_TiledFill::kTileSide - 1) / VS_TiledFill::kTileSide)
    {
    }

    int Count() const { return m_columns * m_rows; }
    QRect Tile(int index) const
    {
        const int x = m_left + index % m_columns * VS_TiledFill::kTileSide;
        const int y = m_top + index / m_columns * VS_TiledFill::kTileSide;
        return {x, y, std::min(VS_TiledFill::kTileSide, m_right - x), std::min(VS_TiledFill::kTileSide, m_bottom - y)};
    }
    // Each tile the box comes within reach of.
    template <typename Visit> void ForEachTile(const Box& box, int reach, Visit&& visit) const
    {
        const int firstColumn = Clamp(Column(box.left - reach - 1), m_columns);
        const int lastColumn = Clamp(Column(box.right + reach + 1), m_columns);
        const int firstRow = Clamp(Row(box.top - reach - 1), m_rows);
        const int lastRow = Clamp(Row(box.bottom + reach + 1), m_rows);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                if (box.Meets(Tile(row * m_columns + column), reach))
                    visit(row * m_columns + column);
    }

private:
    int Column(qreal x) const { return int(std::floor((x - m_left) / VS_TiledFill::kTileSide)); }
    int Row(qreal y) const { return int(std::floor((y - m_top) / VS_TiledFill::kTileSide)); }
    static int Clamp(int value, int count) { return std::clamp(value, 0, count - 1); }

    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
    int m_columns;
    int m_rows;
};

// How many times the closed polygon of the points winds around p, counterclockwise on the device positive.
int WindingAround(const std::vector<QPointF>& points, const QPointF& p)
{
    int winding = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % n];
        const qreal side = (b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y());
        if (a.y() <= p.y()) {
            if (b.y() > p.y() && side > 0)
                ++winding;
        } else if (b.y() <= p.y() && side < 0) {
            --winding;
        }
    }
    return winding;
}

void AppendContour(QPainterPath& to, const QPainterPath& from, const Contour& contour)
{
    for (int i = contour.first; i < contour.end; ++i) {
        const QPainterPath::Element& element = from.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            to.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            to.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < contour.end) {
                to.cubicTo(element, from.elementAt(i + 1), from.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// A rectangle around the tile, wound as many times and the same way as a contour none of whose pieces comes near
// it: along every pixel row of the tile it adds the same winding to the left of each pixel.
void AppendAround(QPainterPath& to, const QTransform& fromDevice, const QRect& tile, int winding)
{
    const QRect around = tile.adjusted(-kAroundMargin, -kAroundMargin, kAroundMargin, kAroundMargin);
    std::vector<QPointF> corners{QPointF(around.left(), around.top()), QPointF(around.right(), around.top()),
                                 QPointF(around.right(), around.bottom()), QPointF(around.left(), around.bottom())};
    if ((WindingAround(corners, QRectF(tile).center()) > 0) != (winding > 0))
        std::reverse(corners.begin(), corners.end());
    for (int turn = 0; turn < std::abs(winding); ++turn) {
        to.moveTo(fromDevice.map(corners[0]));
        for (std::size_t i = 1; i < corners.size(); ++i)
            to.lineTo(fromDevice.map(corners[i]));
        to.closeSubpath();
    }
}

// Whether the tiles, all told, hand the rasterizer few elements more than the path has: a long contour taken whole
// into many tiles is rasterized once for each.
bool TilesAreWorthIt(const std::vector<Contour>& contours, const std::vector<std::vector<int>>& members, int elements)
{
    const std::size_t limit = kMaxTiledElementsShare * std::size_t(elements);
    std::size_t handed = 0;
    for (std::size_t t = 0; t < members.size(); ++t) {
        for (int c : members[t]) {
            const Contour& contour = contours[std::size_t(c)];
            const bool whole = contour.met.empty() || contour.met[t];
            handed += whole ? std::size_t(contour.end - contour.first) : 4;
            if (handed > limit)
                return false;
        }
    }
    return true;
}

// The painter's state lets device pixels be clipped exactly: one device pixel to a unit, and a transform that
// keeps a curve within the box of its control points on the device.
bool TilesAreExact(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device && device->devicePixelRatioF() == 1.0 && painter.combinedTransform().type() <= QTransform::TxShear;
}

void FillTile(QPainter& painter, const QTransform& toDevice, const QRect& tile, const QPainterPath& part,
              const QColor& color)
{
    painter.save();
    painter.resetTransform();
    painter.setClipRect(tile, Qt::IntersectClip);
    painter.setWorldTransform(toDevice);
    painter.fillPath(part, color);
    painter.restore();
}

// The tiles of a path and, for each, the contours that reach into it; no tiles when the path is better filled whole.
struct TiledPath
{
    Tiling tiling;
    std::optional<Grid> grid;
    std::vector<std::vector<int>> members;
    QTransform toDevice;
    QTransform fromDevice;
};

TiledPath Tile(const QPainter& painter, const QPainterPath& path)
{
    TiledPath tiled;
    if (std::size_t(path.elementCount()) < VS_TiledFill::kMinContours || !TilesAreExact(painter))
        return tiled;
    tiled.toDevice = painter.combinedTransform();
    tiled.tiling = DeviceContours(path, tiled.toDevice);
    std::vector<Contour>& contours = tiled.tiling.contours;
    if (contours.size() < VS_TiledFill::kMinContours)
        return tiled;
    const Grid& grid = tiled.grid.emplace(tiled.tiling.box);
    tiled.members.resize(std::size_t(grid.Count()));
    for (std::size_t c = 0; c < contours.size(); ++c) {
        Contour& contour = contours[c];
        const bool large = contour.box.right - contour.box.left > VS_TiledFill::kTileSide ||
                           contour.box.bottom - contour.box.top > VS_TiledFill::kTileSide;
        if (large && contour.end - contour.first <= kMaxAroundPoints) {
            FindPieces(path, tiled.toDevice, contour);
            contour.met.assign(std::size_t(grid.Count()), false);
            for (const Box& piece : contour.pieces)
                grid.ForEachTile(piece, kAroundMargin, [&](int tile) { contour.met[std::size_t(tile)] = true; });
        }
        grid.ForEachTile(contour.box, kReach, [&](int tile) { tiled.members[std::size_t(tile)].push_back(int(c)); });
    }
    if (!TilesAreWorthIt(contours, tiled.members, path.elementCount())) {
        tiled.grid.reset();
        return tiled;
    }
    tiled.fromDevice = tiled.toDevice.inverted();
    // A transform works out its kind on first use and keeps it: worked out here, before worker threads read them.
    static_cast<void>(tiled.toDevice.type());
    static_cast<void>(tiled.fromDevice.type());
    return tiled;
}

// What of the path reaches into the tile.
QPainterPath TilePart(const TiledPath& tiled, const QPainterPath& path, int t)
{
    const QRect tile = tiled.grid->Tile(t);
    QPainterPath part;
    part.setFillRule(path.fillRule());
    for (int c : tiled.members[std::size_t(t)]) {
        const Contour& contour = tiled.tiling.contours[std::size_t(c)];
        if (contour.met.empty() || contour.met[std::size_t(t)])
            AppendContour(part, path, contour);
        else if (const int winding = WindingAround(contour.points, QRectF(tile).center()))
            AppendAround(part, tiled.fromDevice, tile, winding);
    }
    return part;
}

// Worker threads draw on an image through painters of their own: the painter to copy must draw as a fresh one would
// but for its transform and render hints.
bool CanFillSideBySide(const QPainter& painter, const QRect& deviceClip)
{
    return VS_SideBySide::PaintsAsItsImage(painter) &&
           static_cast<const QImage*>(painter.device())->rect().contains(deviceClip) && UT_SideBySide::Helpers() > 0;
}

} // namespace

void VS_TiledFill::Fill(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    const TiledPath tiled = Tile(painter, path);
    if (!tiled.grid) {
        painter.fillPath(path, color);
        return;
    }
    for (int t = 0; t < tiled.grid->Count(); ++t) {
        const QPainterPath part = TilePart(tiled, path, t);
        if (!part.isEmpty())
            FillTile(painter, tiled.toDevice, tiled.grid->Tile(t), part, color);
    }
}

void VS_TiledFill::FillSideBySide(QPainter& painter, const QPainterPath& path, const QColor& color,
                                  const QRect& deviceClip, const QRegion* parts)
{
    // Most fills are of a few contours: they are not asked about the workers.
    if (std::size_t(path.elementCount()) < kMinContours || !CanFillSideBySide(painter, deviceClip)) {
        Fill(painter, path, color);
        return;
    }
    const TiledPath tiled = Tile(painter, path);
    if (!tiled.grid) {
        painter.fillPath(path, color);
        return;
    }
    // The same pixels as the painter's own: its image's data as it stands, which the painter draws into.
    const auto* image = static_cast<const QImage*>(painter.device());
    auto* const pixels = const_cast<uchar*>(image->constBits());
    const QPainter::RenderHints hints = painter.renderHints();
    std::atomic<int> next{0};
    const std::function<void()> work = [&] {
        QImage view(pixels, image->width(), image->height(), image->bytesPerLine(), image->format());
        QPainter own(&view);
        own.setRenderHints(hints);
        for (int t = next++; t < tiled.grid->Count(); t = next++) {
            const QRect clip = tiled.grid->Tile(t) & deviceClip;
            if (clip.isEmpty())
                continue;
            const QPainterPath part = TilePart(tiled, path, t);
            if (part.isEmpty())
                continue;
            if (!parts) {
                own.resetTransform();
                own.setClipRect(clip);
                own.setWorldTransform(tiled.toDevice);
                own.fillPath(part, color);
                continue;
            }
            for (const QRect& piece : *parts) {
                const QRect pieceClip = piece & clip;
                if (pieceClip.isEmpty())
                    continue;
                own.resetTransform();
                own.setClipRect(pieceClip);
                own.setWorldTransform(tiled.toDevice);
                own.fillPath(part, color);
            }
        }
    };
    UT_SideBySide::Run(std::min(UT_SideBySide::Helpers(), tiled.grid->Count() - 1), work);
}
