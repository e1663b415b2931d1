#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_TiledFill.h"

#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/canvas/VS_Shader.h"
#include "render/qpainter/VS_CanvasCGPrints.h"
#include "render/qpainter/VS_ImageLineWriter.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Colour references fill with shaders only when the playback mask asks for them.
constexpr unsigned kShaderFillMask = 0x10;

// What kind of primitive a kept frame's fingerprint is of.
enum PrintKind : std::uint64_t
{
    kBackgroundPrint = 1,
    kPolygonPrint,
    kPolylinePrint,
    kLivePolylinePrint,
    kLinePrint,
    kLinesPrint,
    kThinLinesPrint,
    kFillPathPrint,
    kStrokePathPrint,
    kFillAndStrokePathPrint
};

// y upward from the bottom of a device of that height.
QTransform BottomUp(int deviceHeight)
{
    return QTransform(1.0, 0.0, 0.0, -1.0, 0.0, deviceHeight);
}

// The painter hands every blend of more than about a hundred spans to its thread pool and waits for the threads;
// an aliased stroke gives about a span per pixel along it, so a long polyline drawn in one call is blended on the
// pool a few hundred pixels at a time, and the threads' wake-ups cost more than the pixels. No piece of a polyline
// drawn while an edit follows the pointer reaches further than this along its longer axis.
constexpr qreal kLivePieceReach = 64.0;

qreal Reach(const QPointF& from, const QPointF& to)
{
    return std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
}

// The polyline with a point added wherever a segment reaches further than a piece may.
std::vector<QPointF> SplitLongSegments(const std::vector<QPointF>& points)
{
    std::vector<QPointF> split;
    split.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const QPointF& from = points[i - 1];
            const int steps = static_cast<int>(std::ceil(Reach(from, points[i]) / kLivePieceReach));
            for (int step = 1; step < steps; ++step)
                split.push_back(from + (points[i] - from) * (static_cast<qreal>(step) / steps));
        }
        split.push_back(points[i]);
    }
    return split;
}

// Consecutive pieces share their end points: an opaque aliased stroke draws a shared pixel twice in the same colour.
void DrawPolylineInPieces(QPainter& painter, const std::vector<QPointF>& polyline)
{
    const std::vector<QPointF> points = SplitLongSegments(polyline);
    std::size_t start = 0;
    qreal reach = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        reach += Reach(points[i - 1], points[i]);
        const bool last = i + 1 == points.size();
        if (last || reach + Reach(points[i], points[i + 1]) > kLivePieceReach) {
            painter.drawPolyline(points.data() + start, static_cast<int>(i - start + 1));
            start = i;
            reach = 0.0;
        }
    }
}

} // namespace

// Where the vertices of a primitive come from: the vertex array from an element on, or through indices.
class VS_CanvasCG::PointSource
{
public:
    PointSource(const VS_Vector* vertices, const uint32_t* indices) : m_vertices(vertices), m_indices(indices) {}
    const VS_Vector& operator[](unsigned i) const { return m_vertices[m_indices ? m_indices[i] : i]; }

private:
    const VS_Vector* m_vertices;
    const uint32_t* m_indices;
};

QPainter* VS_CanvasCG::s_context = nullptr;
int32_t SetCurrentCGContext::s_success = 0;

namespace {

int s_fixedRendererType = -1;

} // namespace

VS_CanvasCG::VS_CanvasCG() = default;

VS_CanvasCG::VS_CanvasCG(unsigned width, unsigned height, bool antiAlias) : m_antiAlias(antiAlias)
{
    // Sized and mapped as Create does: a picking canvas is drawn and read without a further call.
    Create(width, height, 32);
}

VS_CanvasCG::~VS_CanvasCG()
{
    ReleaseBitmapContext();
}

void VS_CanvasCG::MakeBitmapContext(unsigned width, unsigned height)
{
    // Rows kept of the image this one replaces mean nothing for it.
    m_rowKeeping = false;
    m_rowKept.clear();
    // Red, green, blue, alpha bytes with premultiplied alpha; the pixels start undefined until a frame clears them.
    m_image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    if (m_image.isNull())
        return;
    m_ownContext = std::make_unique<QPainter>(&m_image);
    m_ownContext->setTransform(BottomUp(m_image.height()));
    m_ownContext->setRenderHint(QPainter::Antialiasing, m_antiAlias);
    m_ownContext->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_context = m_ownContext.get();
}

void VS_CanvasCG::ReleaseBitmapContext()
{
    m_rowKeeping = false;
    m_rowKept.clear();
    if (m_context == m_ownContext.get())
        m_context = nullptr;
    m_ownContext.reset();
    m_image = QImage();
}

bool VS_CanvasCG::Create(const PL_Window& window)
{
    m_widget = window.GetQWidget();
    BindWindow(window);
    return true;
}

bool VS_CanvasCG::Create(unsigned width, unsigned height, unsigned /*depth*/)
{
    ReleaseBitmapContext();
    MakeBitmapContext(width, height);
    m_width = width;
    m_height = height;
    m_viewport.IdentityMatrix();
    m_viewport.Scale(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, 1.0f);
    m_viewport.Translate(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, 0.0f);
    return true;
}

void VS_CanvasCG::SetWindowPos(int x, int y, unsigned width, unsigned height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The window context is the widget's own painter, so the widget's bottom is the context's bottom: the widget
    // lies no height above it.
    if (m_widget)
        m_y = 0;
    m_viewport.IdentityMatrix();
    m_viewport.Scale(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, 1.0f);
    m_viewport.Translate(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, 0.0f);
    m_viewport.Translate(0.0f, static_cast<float>(m_y), 0.0f);
}

void VS_CanvasCG::GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const
{
    x = m_x;
    y = m_y;
    width = m_width;
    height = m_height;
}

bool VS_CanvasCG::BeginDraw(bool /*backBuffer*/, bool clear)
{
    if (!m_context) {
        m_context = s_context;
        if (m_context)
            m_context->setClipRect(QRectF(m_x, m_y, m_width, m_height), Qt::IntersectClip);
    }
    if (m_drawing || !m_context)
        return false;
    CountDraw();
    if (clear)
        ClearToBackground();
    m_drawing = true;
    m_strokeLayers.BeginFrame();
    BeginLiveFrame();
    return true;
}

// The background replaces what was there with its own alpha, whatever the transparency flag says. The rectangle
// covers whole pixels, so aliased and replacing it is the painter's plain rectangle fill; clearing and then blending
// antialiased gave the same pixels through two span blends of the whole canvas, each handed to the painter's threads.
void VS_CanvasCG::ClearToBackground()
{
    const QRectF rect(m_x, m_y, m_width, m_height);
    const QColor color(m_background.r, m_background.g, m_background.b, m_background.a);
    m_fillColor = m_background;
    if (Skips(VS_Fingerprint().Add(kBackgroundPrint).Add(color).Value(), rect, 0.0))
        return;
    const QPainter::CompositionMode mode = m_context->compositionMode();
    const bool antialiased = m_context->testRenderHint(QPainter::Antialiasing);
    m_context->setCompositionMode(QPainter::CompositionMode_Source);
    m_context->setRenderHint(QPainter::Antialiasing, false);
    KeepAllRows();
    DrawInDamage([&](const QRect*) { m_context->fillRect(rect, color); });
    m_context->setRenderHint(QPainter::Antialiasing, antialiased);
    m_context->setCompositionMode(mode);
}

void VS_CanvasCG::EndDraw(bool /*backBuffer*/)
{
    if (!m_drawing)
        return;
    EndLiveFrame();
    m_rowKeeping = false;
    if (m_context == s_context)
        m_context = nullptr;
    m_drawing = false;
    m_strokeLayers.EndFrame();
}

// While an edit follows the pointer the frame is drawn aliased: the elements' fills, the rings and the overlay's
// strokes cost the painter far fewer spans, and thin strokes take its one-pixel line drawer. A picking canvas is
// aliased already and stays as it is.
void VS_CanvasCG::BeginLiveFrame()
{
    m_liveFrame = m_antiAlias && VS_LiveEdit::IsOn() && m_context->testRenderHint(QPainter::Antialiasing);
    if (m_liveFrame)
        m_context->setRenderHint(QPainter::Antialiasing, false);
}

void VS_CanvasCG::EndLiveFrame()
{
    if (m_liveFrame)
        m_context->setRenderHint(QPainter::Antialiasing, true);
    m_liveFrame = false;
}

void VS_CanvasCG::SetArray(VS_Vector* vertices, uint32_t /*count*/, VS_RGBA color)
{
    m_vertices = vertices;
    m_colors = nullptr;
    SetColor(color);
}

void VS_CanvasCG::SetArrays(VS_Vector* vertices, VS_RGBA* colors)
{
    m_vertices = vertices;
    m_colors = colors;
}

void VS_CanvasCG::ClearArrays()
{
    m_vertices = nullptr;
    m_colors = nullptr;
}

void VS_CanvasCG::SetColor(VS_RGBA color)
{
    StoreFlatColor(color);
    m_strokeColor = color;
    m_fillColor = color;
}

void VS_CanvasCG::InvalidateMatrices()
{
    InvalidateWorld2NormalizedDevice();
    m_finalValid = false;
    m_zProjected = DBL_MAX;
}

void VS_CanvasCG::SetProjectionMatrixImpl(const VS_Matrix& matrix)
{
    m_projection = matrix;
    InvalidateMatrices();
}

void VS_CanvasCG::SetModelMatrixImpl(const VS_Matrix& matrix)
{
    m_model = matrix;
    InvalidateMatrices();
}

double VS_CanvasCG::GetZProjected()
{
    if (m_zProjected == DBL_MAX)
        m_zProjected = (m_model * m_projection).TransformVector(VS_Vector(0.0f, 0.0f, 0.0f)).z;
    return m_zProjected;
}

void VS_CanvasCG::UpdateFinalMatrix()
{
    m_final = *GetWorld2NormalizedDeviceMatrix() * m_viewport;
    m_finalValid = true;
}

QPointF VS_CanvasCG::Map(const VS_Vector& vertex)
{
    if (!m_finalValid)
        UpdateFinalMatrix();
    const VS_Vector image = m_final.TransformVector(vertex);
    return QPointF(image.x, image.y);
}

QColor VS_CanvasCG::ToColor(const VS_RGBA& color) const
{
    return QColor(color.r, color.g, color.b, GetTransparency() ? color.a : 255);
}

VS_RGBA VS_CanvasCG::GetPixel(unsigned x, unsigned y)
{
    if (m_image.isNull() || x >= m_width || y >= m_height || x >= static_cast<unsigned>(m_image.width()) ||
        y >= static_cast<unsigned>(m_image.height()))
        return VS_RGBA(0, 0, 0, 255);
    const uchar* pixel = m_image.constScanLine(static_cast<int>(y)) + 4 * static_cast<size_t>(x);
    return VS_RGBA(pixel[0], pixel[1], pixel[2], pixel[3]);
}

std::uint8_t* VS_CanvasCG::PixelRow(unsigned y)
{
    if (m_image.isNull() || y >= m_height || y >= static_cast<unsigned>(m_image.height()) ||
        m_image.width() < static_cast<int>(m_width))
        return nullptr;
    // Whoever asks for a row may write into it.
    KeepRows(y, y);
    return m_image.scanLine(static_cast<int>(y));
}

// Only the canvas's own image, while a frame is drawn on it: a window's backing store is not ours to copy.
bool VS_CanvasCG::BeginRowKeeping()
{
    m_rowKeeping = false;
    if (!m_drawing || !m_context || m_context->device() != &m_image || m_image.depth() != 32)
        return false;
    m_keptRowBytes = static_cast<std::size_t>(m_image.bytesPerLine());
    m_keptRows.resize(m_keptRowBytes * static_cast<std::size_t>(m_image.height()));
    m_rowKept.assign(static_cast<std::size_t>(m_image.height()), 0);
    m_rowKeeping = true;
    return true;
}

const std::uint8_t* VS_CanvasCG::KeptRow(unsigned y) const
{
    if (y >= m_rowKept.size() || !m_rowKept[y])
        return nullptr;
    return m_keptRows.data() + m_keptRowBytes * y;
}

// A painter's stroke or fill stays within a pixel of its geometry's bounds grown by the pen; a row more on each side
// is kept for rounding.
void VS_CanvasCG::KeepRowsUnder(const QRectF& bounds, qreal reach)
{
    if (!m_rowKeeping)
        return;
    const QRectF device =
        m_context->combinedTransform().mapRect(bounds.normalized().adjusted(-reach, -reach, reach, reach));
    if (!std::isfinite(device.top()) || !std::isfinite(device.bottom())) {
        KeepAllRows();
        return;
    }
    const double top = std::clamp(std::floor(device.top()) - 1.0, -1.0, static_cast<double>(m_image.height()));
    const double bottom = std::clamp(std::ceil(device.bottom()) + 1.0, -1.0, static_cast<double>(m_image.height()));
    KeepRows(static_cast<qint64>(top), static_cast<qint64>(bottom));
}

void VS_CanvasCG::KeepRowsUnder(const std::vector<QPointF>& points, qreal reach)
{
    if (!m_rowKeeping || points.empty())
        return;
    // The whole box: a painter that turns maps its columns onto rows too.
    QPointF low = points.front();
    QPointF high = low;
    for (const QPointF& point : points) {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            KeepAllRows();
            return;
        }
        low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
        high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
    }
    KeepRowsUnder(QRectF(low, high), reach);
}

void VS_CanvasCG::KeepAllRows()
{
    if (m_rowKeeping)
        KeepRows(0, m_image.height() - 1);
}

void VS_CanvasCG::KeepRows(qint64 first, qint64 last)
{
    if (!m_rowKeeping)
        return;
    const auto rows = static_cast<qint64>(m_rowKept.size());
    for (qint64 y = std::max<qint64>(first, 0); y <= std::min<qint64>(last, rows - 1); ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (m_rowKept[row])
            continue;
        std::memcpy(m_keptRows.data() + m_keptRowBytes * row, m_image.constScanLine(static_cast<int>(y)),
                    m_keptRowBytes);
        m_rowKept[row] = 1;
    }
}

// Primitives

void VS_CanvasCG::RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* /*coords*/,
                                 const VS_CanvasTextureObj* /*texture*/)
{
    if (!m_vertices)
        return;
    const PointSource points(m_vertices + first, nullptr);
    if (m_colors && count > 0)
        SetColor(m_colors[first]);
    Draw(kind, count, points);
}

void VS_CanvasCG::RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices)
{
    if (!m_vertices || !indices)
        return;
    if (m_colors && count > 0)
        SetColor(m_colors[indices[0]]);
    Draw(kind, count, PointSource(m_vertices, indices));
}

void VS_CanvasCG::Draw(unsigned kind, unsigned count, const PointSource& points)
{
    switch (kind) {
    case VS_CanvasCode::TriangleList:
    case VS_CanvasCode::IndexedTriangleSet:
        DrawPolygons(count, 3, points);
        break;
    case VS_CanvasCode::TriangleFan:
    case VS_CanvasCode::IndexedTriangleFan:
        if (count >= 3)
            DrawPolygons(count, count, points);
        break;
    case VS_CanvasCode::TriangleStrip:
    case VS_CanvasCode::IndexedTriangleStrip:
        if (count >= 3) {
            QPolygonF outline;
            for (unsigned i : StripOutline(count))
                outline << Map(points[i]);
            FillPolygon(outline);
        }
        break;
    case VS_CanvasCode::LineList:
    case VS_CanvasCode::IndexedLineSet:
        StrokeLines(count, points);
        break;
    case VS_CanvasCode::Polyline:
    case VS_CanvasCode::IndexedLineStrip:
        if (count == 2) {
            StrokeLine(QLineF(Map(points[0]), Map(points[1])));
        } else if (count > 2) {
            StrokePolyline(count, points);
        }
        break;
    case VS_CanvasCode::Path:
        m_path.reset();
        AddSubPath(count, points);
        break;
    case VS_CanvasCode::SubPath:
        AddSubPath(count, points);
        break;
    default:
        break;
    }
}

// Closed polygons of `corners` consecutive vertices each; a trailing incomplete one is not drawn.
void VS_CanvasCG::DrawPolygons(unsigned count, unsigned corners, const PointSource& points)
{
    for (unsigned start = 0; start + corners <= count; start += corners) {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(corners));
        for (unsigned i = start; i < start + corners; ++i)
            polygon << Map(points[i]);
        FillPolygon(polygon);
    }
}

void VS_CanvasCG::FillPolygon(const QPolygonF& polygon)
{
    if (!m_drawing)
        return;
    m_fillColor = GetFlatColor();
    const QColor color = ToColor(m_fillColor);
    if (Skips(VS_Fingerprint().Add(kPolygonPrint).Add(polygon).Add(color).Value(), polygon.boundingRect(), 1.0))
        return;
    m_context->setPen(Qt::NoPen);
    m_context->setBrush(color);
    KeepRowsUnder(polygon.boundingRect(), 1.0);
    DrawInDamage([&](const QRect*) { m_context->drawPolygon(polygon, Qt::WindingFill); });
}

// Over an array kept from polyline to polyline; the wide outlines of the scene's elements come back unchanged from
// redraw to redraw and are laid as the layers they made. A live frame strokes directly: what it draws changes at
// every step.
void VS_CanvasCG::StrokePolyline(unsigned count, const PointSource& points)
{
    if (!m_drawing)
        return;
    m_points.clear();
    for (unsigned i = 0; i < count; ++i)
        m_points.push_back(Map(points[i]));
    SetStrokePen();
    // A polyline no wider than a pixel is never laid from a stroke layer: a repair holds it with its fills, to be
    // drawn side by side.
    const bool held = !m_liveFrame && HoldsFills() && m_context->pen().widthF() <= 1.0;
    if (SkipsPoints(m_liveFrame ? kLivePolylinePrint : kPolylinePrint, m_context->pen(), held))
        return;
    KeepRowsUnder(m_points, PenReach());
    if (m_liveFrame)
        DrawPolylineInPieces(*m_context, m_points);
    else if (held)
        m_held.HoldPolyline(*m_context, m_points, m_context->pen(), m_prints.back().bounds, PrintClip());
    else
        DrawInDamage([&](const QRect*) {
            if (!m_strokeLayers.Draw(*m_context, VS_StrokeLayers::Kind::Polyline, m_points))
                m_context->drawPolyline(m_points.data(), static_cast<int>(m_points.size()));
        });
}

// The painter strokes a line exactly as a polyline of its two ends; a line needs no vertex list on the heap, which
// counts when a view draws tens of thousands of them (a tick per frame of every motion path).
void VS_CanvasCG::StrokeLine(const QLineF& line)
{
    if (!m_drawing || LiesOutsideDevice(line))
        return;
    SetStrokePen();
    const QRectF bounds(line.p1(), line.p2());
    if (Skips(VS_Fingerprint().Add(kLinePrint).Add(line.p1()).Add(line.p2()).Add(m_context->pen()).Value(), bounds,
              PenReach()))
        return;
    KeepRowsUnder(bounds, PenReach());
    DrawInDamage([&](const QRect*) { m_context->drawLine(line); });
}

// Most of a long path's ticks can lie off the view, and a picking image strokes each one with a pen of its own: one
// whose stroke (the pen's width and round caps around it) cannot reach the device is left out before the painter
// sets up the pen.
bool VS_CanvasCG::LiesOutsideDevice(const QLineF& line) const
{
    QPaintDevice* const device = m_context->device();
    if (!device)
        return false;
    const qreal reach = static_cast<qreal>(m_lineWidth) + 1.0;
    const QRectF around = QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
    const QRectF seen = m_context->combinedTransform().mapRect(around);
    return !seen.intersects(QRectF(0, 0, device->width(), device->height()));
}

// A picking image's ticks come by the tens of thousands, each in a colour of its own, so no two can share a painter
// call. Where the image can be written directly, each tick's pixels are written as the painter would set them,
// without a pen and a line set up for every tick; the others go through the painter, with what does not change from
// one to the next spared: the painter's transform and device for the test that leaves out a stroke off the device.
// The painter is left holding the last tick's pen, whichever way that tick went.
void VS_CanvasCG::StrokeSegments(const VS_Vector* ends, const VS_RGBA* colors, unsigned count)
{
    // A kept frame notes each tick on its own.
    if (!m_drawing || m_liveFrame || m_pass != Pass::Direct) {
        for (unsigned i = 0; i < count; ++i) {
            SetColor(colors[i]);
            StrokeLine(QLineF(Map(ends[2 * i]), Map(ends[2 * i + 1])));
        }
        return;
    }
    QPaintDevice* const device = m_context->device();
    const QTransform transform = m_context->combinedTransform();
    const QRectF deviceRect = device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
    const qreal reach = static_cast<qreal>(m_lineWidth) + 1.0;
    const std::optional<VS_ImageLineWriter> writer =
        m_lineWidth == 1.0f ? VS_ImageLineWriter::ForPainterLines(*m_context) : std::nullopt;
    m_points.clear();
    for (unsigned i = 0; i < 2 * count; ++i)
        m_points.push_back(Map(ends[i]));
    KeepRowsUnder(m_points, PenReach());
    std::optional<QColor> lastWritten;
    for (unsigned i = 0; i < count; ++i) {
        SetColor(colors[i]);
        const QLineF line(m_points[2 * i], m_points[2 * i + 1]);
        const QColor color = ToColor(m_strokeColor);
        // A tick the writer takes lies well inside the device, so it needs no test of whether it reaches it.
        if (writer && writer->WritePainterLine(line.p1(), line.p2(), color)) {
            lastWritten = color;
            continue;
        }
        if (device) {
            const QRectF around = QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
            if (!transform.mapRect(around).intersects(deviceRect))
                continue;
        }
        SetSegmentPen(color);
        lastWritten.reset();
        m_context->drawLine(line);
    }
    if (lastWritten)
        SetSegmentPen(*lastWritten);
}

void VS_CanvasCG::SetSegmentPen(const QColor& color)
{
    m_context->setPen(QPen(color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (m_context->brush().style() != Qt::NoBrush)
        m_context->setBrush(Qt::NoBrush);
}

// A list of segments in one painter call, over an array kept from list to list: a path's ticks come as one list of
// thousands, the same from frame to frame, so a long list is laid as the layer it made last time.
void VS_CanvasCG::StrokeLines(unsigned count, const PointSource& points)
{
    if (!m_drawing || count < 2)
        return;
    m_points.clear();
    for (unsigned i = 0; i + 2 <= count; i += 2) {
        m_points.push_back(Map(points[i]));
        m_points.push_back(Map(points[i + 1]));
    }
    if (m_liveFrame && m_lineWidth <= 1.0f) {
        DrawThinLines();
        return;
    }
    SetStrokePen();
    if (SkipsPoints(m_liveFrame ? kThinLinesPrint + kLinesPrint : kLinesPrint, m_context->pen()))
        return;
    KeepRowsUnder(m_points, PenReach());
    // The segments are blended one after the other: those that cannot reach a part of the damage are left out of it.
    DrawInDamage([&](const QRect* part) {
        if (!m_liveFrame && m_strokeLayers.Draw(*m_context, VS_StrokeLayers::Kind::Lines, m_points))
            return;
        const std::vector<QPointF>& points = SegmentsReaching(part, PenReach());
        if (!points.empty())
            m_context->drawLines(points.data(), static_cast<int>(points.size() / 2));
    });
}

// The window's y runs down from its top, the context's up from the window's bottom.
void VS_CanvasCG::DeviceLinesImpl(const VS_Vector* ends, unsigned count, VS_RGBA color)
{
    if (!m_drawing || count < 2)
        return;
    SetColor(color);
    const qreal bottom = static_cast<qreal>(m_y) + static_cast<qreal>(m_height);
    m_points.clear();
    for (unsigned i = 0; i + 2 <= count; i += 2) {
        m_points.emplace_back(ends[i].x, bottom - ends[i].y);
        m_points.emplace_back(ends[i + 1].x, bottom - ends[i + 1].y);
    }
    DrawThinLines();
}

// The segments of m_points aliased, one device pixel wide, in the flat colour: written straight into the image where
// the painter's own drawing of them would be plain stores, else drawn by the painter with a cosmetic pen.
void VS_CanvasCG::DrawThinLines()
{
    const QColor color = ToColor(GetFlatColor());
    if (SkipsPoints(kThinLinesPrint, QPen(color)))
        return;
    KeepRowsUnder(m_points, PenReach());
    bool painterLeft = false;
    DrawInDamage([&](const QRect* part) {
        const std::vector<QPointF>& points = SegmentsReaching(part, PenReach());
        if (!points.empty() && DrawThinLinesOfPoints(color, points))
            painterLeft = true;
    });
    // The painter holds the cosmetic pen afterwards, as one that drew the lines itself.
    if (painterLeft && m_pass == Pass::Repair && m_printPartial) {
        QPen pen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        m_context->setPen(pen);
        m_context->setBrush(Qt::NoBrush);
    }
}

const std::vector<QPointF>& VS_CanvasCG::SegmentsReaching(const QRect* part, qreal reach)
{
    if (!part)
        return m_points;
    // The segments' device boxes are worked out at the first part and kept for the others.
    if (!m_segmentBoxesKept) {
        m_segmentBoxes.clear();
        const QTransform transform = m_context->combinedTransform();
        for (std::size_t i = 0; i + 1 < m_points.size(); i += 2)
            m_segmentBoxes.push_back(
                NearDeviceBounds(transform, QRectF(m_points[i], m_points[i + 1]), reach).value_or(m_frame.rect()));
        m_segmentBoxesKept = true;
    }
    m_partPoints.clear();
    for (std::size_t i = 0; i + 1 < m_points.size(); i += 2) {
        if (m_segmentBoxes[i / 2].intersects(*part)) {
            m_partPoints.push_back(m_points[i]);
            m_partPoints.push_back(m_points[i + 1]);
        }
    }
    return m_partPoints;
}

bool VS_CanvasCG::DrawThinLinesOfPoints(const QColor& color, const std::vector<QPointF>& points)
{
    m_farPoints.clear();
    const std::vector<QPointF>* painted = &points;
    if (const std::optional<VS_ImageLineWriter> writer = VS_ImageLineWriter::For(*m_context, color)) {
        writer->Write(points.data(), points.size(), m_farPoints);
        painted = &m_farPoints;
    }
    if (painted->empty())
        return false;
    const bool antialiased = m_context->testRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    m_context->setPen(pen);
    m_context->setBrush(Qt::NoBrush);
    m_context->setRenderHint(QPainter::Antialiasing, false);
    m_context->drawLines(painted->data(), static_cast<int>(painted->size() / 2));
    m_context->setRenderHint(QPainter::Antialiasing, antialiased);
    return true;
}

// Strokes come in long runs of one colour and width (a path's ticks): a pen built for every one of them costs more
// than asking whether the painter already holds it. In a live frame a stroke no wider than a pixel is one device
// pixel wide at any device pixel ratio, which keeps it on the painter's one-pixel line drawer.
void VS_CanvasCG::SetStrokePen()
{
    m_strokeColor = GetFlatColor();
    const QColor color = ToColor(m_strokeColor);
    const bool cosmetic = m_liveFrame && m_lineWidth <= 1.0f;
    const QPen& held = m_context->pen();
    const bool same = held.style() == Qt::SolidLine && held.capStyle() == Qt::RoundCap &&
                      held.joinStyle() == Qt::RoundJoin && held.isCosmetic() == cosmetic &&
                      held.brush().style() == Qt::SolidPattern && held.color() == color &&
                      held.widthF() == static_cast<qreal>(m_lineWidth);
    if (!same) {
        QPen pen(color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(cosmetic);
        m_context->setPen(pen);
    }
    if (m_context->brush().style() != Qt::NoBrush)
        m_context->setBrush(Qt::NoBrush);
}

std::deque<unsigned> VS_CanvasCG::StripOutline(unsigned count)
{
    std::deque<unsigned> outline;
    for (unsigned i = 0; i < count; ++i) {
        if (i % 2 == 0)
            outline.push_back(i);
        else
            outline.push_front(i);
    }
    return outline;
}

void VS_CanvasCG::AddSubPath(unsigned count, const PointSource& points)
{
    if (count < 2)
        return;
    if (!m_path)
        m_path.emplace();
    // A contour of a brush stroke has hundreds of points: its room is taken once, not doubled as it grows. A path
    // of thousands of sub-paths (a fill with its holes) still grows by doubling: room taken just for each sub-path in
    // turn would copy the path again for each.
    const int needed = m_path->elementCount() + static_cast<int>(count);
    if (needed > m_path->capacity())
        m_path->reserve(std::max(needed, 2 * m_path->elementCount()));
    m_path->moveTo(Map(points[0]));
    for (unsigned i = 1; i < count; ++i)
        m_path->lineTo(Map(points[i]));
}

void VS_CanvasCG::Triangles(unsigned count, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::TriangleList, count, PointSource(vertices, nullptr));
}

void VS_CanvasCG::TriangleFan(unsigned count, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::TriangleFan, count, PointSource(vertices, nullptr));
}

void VS_CanvasCG::TriangleStrip(unsigned count, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::TriangleStrip, count, PointSource(vertices, nullptr));
}

void VS_CanvasCG::Lines(unsigned count, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::LineList, count, PointSource(vertices, nullptr));
}

void VS_CanvasCG::PolyLine(unsigned count, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::Polyline, count, PointSource(vertices, nullptr));
}

void VS_CanvasCG::IndexedTriangleSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::IndexedTriangleSet, count, PointSource(vertices, indices));
}

void VS_CanvasCG::IndexedTriangleFan(unsigned count, const uint32_t* indices, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::IndexedTriangleFan, count, PointSource(vertices, indices));
}

void VS_CanvasCG::IndexedTriangleStrip(unsigned count, const uint32_t* indices, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::IndexedTriangleStrip, count, PointSource(vertices, indices));
}

void VS_CanvasCG::IndexedLineSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::IndexedLineSet, count, PointSource(vertices, indices));
}

void VS_CanvasCG::IndexedPolyLineSet(unsigned count, const uint32_t* indices, const VS_Vector* vertices)
{
    Draw(VS_CanvasCode::IndexedLineStrip, count, PointSource(vertices, indices));
}

// Paths

void VS_CanvasCG::AddEllipseImpl(const VS_Vector& min, const VS_Vector& max)
{
    if (!m_path)
        m_path.emplace();
    const VS_Vector centre((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, 0.0f);
    const float halfWidth = (max.x - min.x) / 2.0f;
    const QPointF origin = Map(centre);
    const QPointF xAxis = Map(VS_Vector(centre.x + halfWidth, centre.y, 0.0f)) - origin;
    const QPointF yAxis = Map(VS_Vector(centre.x, min.y, 0.0f)) - origin;
    QPainterPath circle;
    circle.addEllipse(QPointF(0.0, 0.0), 1.0, 1.0);
    m_path->addPath(QTransform(xAxis.x(), xAxis.y(), yAxis.x(), yAxis.y(), origin.x(), origin.y()).map(circle));
}

void VS_CanvasCG::FillPathImpl()
{
    // Inside a colour reference the path stays for the reference's clip.
    if (m_refId != 0 || !m_path)
        return;
    if (!m_stencilPaths.empty())
        m_stencilPaths.back().addPath(*m_path);
    if (m_drawing) {
        m_path->setFillRule(Qt::WindingFill);
        const QColor color = ToColor(m_fillColor);
        const QRectF bounds = m_path->controlPointRect();
        // A repair clipped by no path clips to its damage alone: its fills of a few contours are held and drawn in
        // bands side by side, a fill of many in tiles side by side.
        const bool holds = HoldsFills();
        const bool held = holds && std::size_t(m_path->elementCount()) < VS_TiledFill::kMinContours;
        const bool skipped =
            Skips(VS_Fingerprint().Add(kFillPathPrint).Add(*m_path).Add(color).Value(), bounds, 1.0, held);
        NoteFineReach(*m_path, m_context->combinedTransform(), 1.0);
        if (!skipped) {
            KeepRowsUnder(bounds, 1.0);
            if (held)
                m_held.HoldFill(*m_context, *m_path, color, m_prints.back().bounds, PrintClip());
            else if (holds)
                VS_TiledFill::FillSideBySide(*m_context, *m_path, color, m_damage & m_frame.rect(),
                                             m_pass == Pass::Repair && m_printPartial ? &m_printClip : nullptr);
            else
                DrawInDamage([&](const QRect*) { VS_TiledFill::Fill(*m_context, *m_path, color); });
        }
    }
    m_path.reset();
}

void VS_CanvasCG::StrokePathImpl()
{
    if (!m_path)
        return;
    if (m_drawing) {
        const QPen pen(ToColor(m_strokeColor), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QRectF bounds = m_path->controlPointRect();
        const bool held = HoldsFills();
        if (!Skips(VS_Fingerprint().Add(kStrokePathPrint).Add(*m_path).Add(pen).Value(), bounds, PenReach(), held)) {
            KeepRowsUnder(bounds, PenReach());
            if (held)
                m_held.HoldStroke(*m_context, *m_path, pen, m_prints.back().bounds, PrintClip());
            else
                DrawInDamage([&](const QRect*) { m_context->strokePath(*m_path, pen); });
        }
    }
    m_path.reset();
}

void VS_CanvasCG::FillAndStrokePathImpl()
{
    if (!m_path)
        return;
    if (!m_stencilPaths.empty())
        m_stencilPaths.back().addPath(*m_path);
    if (m_drawing) {
        m_path->setFillRule(Qt::WindingFill);
        const QPen pen(ToColor(m_strokeColor), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QColor color = ToColor(m_fillColor);
        const QRectF bounds = m_path->controlPointRect();
        if (!Skips(VS_Fingerprint().Add(kFillAndStrokePathPrint).Add(*m_path).Add(pen).Add(color).Value(), bounds,
                   PenReach())) {
            m_context->setPen(pen);
            m_context->setBrush(color);
            KeepRowsUnder(bounds, PenReach());
            DrawInDamage([&](const QRect*) { m_context->drawPath(*m_path); });
        }
    }
    m_path.reset();
}

void VS_CanvasCG::SetClippingPathImpl()
{
    if (!m_context)
        return;
    SaveState();
    if (m_path) {
        m_path->setFillRule(Qt::WindingFill);
        ClipToPath(*m_path);
        m_path.reset();
    }
}

void VS_CanvasCG::ClearClippingPathImpl()
{
    if (m_context)
        RestoreState();
}

// Clipping instead of stencil

void VS_CanvasCG::BeginStencil(bool /*inverted*/, VS_Shader* /*region*/, const VS_Vector& /*min*/,
                               const VS_Vector& /*max*/)
{
    m_stencilPaths.emplace_back();
}

void VS_CanvasCG::EndStencil()
{
    if (m_stencilPaths.empty())
        return;
    QPainterPath mask = m_stencilPaths.back();
    m_stencilPaths.pop_back();
    if (!m_context)
        return;
    SaveState();
    mask.setFillRule(Qt::WindingFill);
    ClipToPath(mask);
}

void VS_CanvasCG::ClearStencil()
{
    if (m_context)
        RestoreState();
}

// Colour references

void VS_CanvasCG::BeginColorRefImpl(VS_ColorTransform* /*transform*/, unsigned mask, const VS_CanvasObjId& id,
                                    const VS_RGBA* color, const VS_Vector& min, const VS_Vector& max,
                                    const VS_Matrix& matrix)
{
    if (id != 0 && (mask & kShaderFillMask) != 0) {
        m_refId = id;
        m_refMin = min;
        m_refMax = max;
        m_refMatrix = matrix;
        SetColor(VS_RGBA(0, 0, 0, 255));
        if (m_context)
            SaveState();
        return;
    }
    if (color) {
        m_refId = 0;
        SetColor(*color);
    }
}

void VS_CanvasCG::EndColorRefImpl(VS_ColorTransform* transform, unsigned mask)
{
    if (m_refId == 0)
        return;
    if (m_context && m_path) {
        m_path->setFillRule(Qt::WindingFill);
        ClipToPath(*m_path);
    }
    m_path.reset();
    const SmPtr<VS_Shader> shader = VS_CanvasObjManager::Instance()->GetCanvasObj(m_refId, 0.0f, 2.0f);
    if (shader.IsValid()) {
        PushMatrix();
        AddModelMatrix(m_refMatrix);
        shader->Draw(this, transform, true, m_refMin, m_refMax, static_cast<unsigned char>(mask & 0xff));
        PopMatrix();
    }
    if (m_context)
        RestoreState();
    m_refId = 0;
}

// Shader drawing support

// Maps the unit square of model space onto the context.
QTransform VS_CanvasCG::UnitSquareTransform()
{
    const QPointF origin = Map(VS_Vector(0.0f, 0.0f, 0.0f));
    const QPointF xAxis = Map(VS_Vector(1.0f, 0.0f, 0.0f)) - origin;
    const QPointF yAxis = Map(VS_Vector(0.0f, 1.0f, 0.0f)) - origin;
    return QTransform(xAxis.x(), xAxis.y(), yAxis.x(), yAxis.y(), origin.x(), origin.y());
}

void VS_CanvasCG::DrawGradient(const QBrush& shading)
{
    if (!m_drawing)
        return;
    const QTransform unitSquare = UnitSquareTransform();
    // The shading covers the whole clip: fill the device's area, brought back into the unit square's space.
    const QRectF device = m_context->transform().inverted().mapRect(QRectF(m_context->viewport()));
    m_context->setTransform(unitSquare, true);
    bool invertible = false;
    const QTransform back = unitSquare.inverted(&invertible);
    if (!invertible || SkipsUnprinted())
        return;
    KeepAllRows();
    m_context->fillRect(back.mapRect(device), shading);
}

void VS_CanvasCG::DrawTextureImage(const QImage& image)
{
    if (!m_drawing || image.isNull() || SkipsUnprinted())
        return;
    KeepAllRows();
    m_context->save();
    // The image's first row is its top: it lands at y = 1 of the unit square.
    const QTransform topDown(1.0, 0.0, 0.0, -1.0, 0.0, 1.0);
    m_context->setTransform(topDown * UnitSquareTransform(), true);
    m_context->drawImage(QRectF(0.0, 0.0, 1.0, 1.0), image);
    m_context->restore();
}

// Scopes of the shared window context

void SetCurrentCGContext::FixRenderer(int rendererType)
{
    s_fixedRendererType = rendererType;
}

bool SetCurrentCGContext::IsPainterRenderer()
{
    if (s_fixedRendererType >= 0)
        return s_fixedRendererType == s_rendererType;
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    return preferences && preferences->RendererType() == s_rendererType;
}

void SetCurrentCGContext::SetUpWindowPainter(QPainter& painter, int deviceHeight)
{
    painter.setTransform(BottomUp(deviceHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

SetCurrentCGContext::SetCurrentCGContext(const PL_Window& window)
{
    if (IsPainterRenderer() && !VS_CanvasCG::s_context) {
        QWidget* widget = window.GetQWidget();
        auto painter = std::make_unique<QPainter>();
        // Qt lets a widget be painted only while it handles its paint event; elsewhere begin refuses.
        if (!widget || !painter->begin(widget))
            return;
        SetUpWindowPainter(*painter, widget->height());
        VS_CanvasCG::s_context = painter.release();
    }
    ++s_success;
    m_counted = true;
}

SetCurrentCGContext::~SetCurrentCGContext()
{
    // A scope that failed to open must not close one that did.
    if (!m_counted || s_success <= 0)
        return;
    if (--s_success == 0 && VS_CanvasCG::s_context) {
        VS_CanvasCG::s_context->end();
        delete VS_CanvasCG::s_context;
        VS_CanvasCG::s_context = nullptr;
    }
}
