#include "app/toolbase/DT_OverlayWindow.h"

#include "foundation/units/UT_Point.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The shapes' colours: the rubber band filled and outlined, the lasso as the band's outline, the brush circle and the
// text caret.
QColor const kSelectFill = QColor::fromRgbF(0.0f, 0.0f, 1.0f, 0.22f);
QColor const kSelectOutline = QColor::fromRgbF(0.0f, 0.0f, 1.0f, 0.6f);
QColor const kCircleOutline = QColor::fromRgbF(0.25f, 0.5f, 1.0f, 1.0f);
QColor const kCaret = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f);

// How far erasing reaches beyond a shape's own area, so that no pixel of its outline is left behind.
int const kRectEraseMargin = 1;
int const kCircleEraseMargin = 2;
int const kCaretEraseMargin = 1;

QRect NormalisedRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

QRect Grown(QRect const& rect, int margin)
{
    return rect.adjusted(-margin, -margin, margin, margin);
}

} // namespace

// The overlay widget: the shapes drawn on it so far, painted in the order they came.
class DT_OverlayWindow::Surface : public QWidget
{
public:
    explicit Surface(QWidget* parent) : QWidget(parent) {}

    void AddShape(QPainterPath const& path, QColor const& outline, QBrush const& fill)
    {
        // The outline is one pixel wide and straddles the path, so it reaches half a pixel beyond it.
        QRect const bounds = path.boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).toAlignedRect();
        m_shapes.push_back(Shape{path, outline, fill, bounds});
        update(bounds);
    }

    // As clearing those pixels would: every shape lying inside the area goes.
    void Clear(QRect const& area)
    {
        std::erase_if(m_shapes, [&area](Shape const& shape) { return area.contains(shape.bounds); });
        update(area);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (Shape const& shape : m_shapes) {
            if (!shape.bounds.intersects(event->rect()))
                continue;
            painter.setPen(QPen(shape.outline, 1.0));
            painter.setBrush(shape.fill);
            painter.drawPath(shape.path);
        }
    }

private:
    struct Shape
    {
        QPainterPath path;
        QColor outline;
        QBrush fill;
        QRect bounds;
    };
    std::vector<Shape> m_shapes;
};

DT_OverlayWindow::DT_OverlayWindow(QWidget* widget) : m_widget(widget)
{
    if (UseQuartzExtreme())
        CreateOverlayWindow();
}

DT_OverlayWindow::~DT_OverlayWindow()
{
    DestroyOverlayWindow();
}

void DT_OverlayWindow::CreateOverlayWindow()
{
    if (!m_widget)
        return;
    auto* overlay = new Surface(m_widget);
    overlay->setObjectName(QStringLiteral("DT_OverlayWindow"));
    // Clicks, moves and the wheel go through to the canvas underneath; only what is painted on it shows.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setAttribute(Qt::WA_NoSystemBackground);
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setGeometry(m_widget->rect());
    overlay->show();
    overlay->raise();
    m_overlay = overlay;
}

void DT_OverlayWindow::RecreateOverlayWindow()
{
    if (m_overlay && m_widget && m_overlay->size() == m_widget->size())
        return;
    DestroyOverlayWindow();
    CreateOverlayWindow();
}

void DT_OverlayWindow::DestroyOverlayWindow()
{
    // A canvas widget that went first took its children with it.
    delete m_overlay.data();
    m_overlay = nullptr;
}

DT_OverlayWindow::Surface* DT_OverlayWindow::GetSurface() const
{
    return static_cast<Surface*>(m_overlay.data());
}

void DT_OverlayWindow::DrawSelectRect(CGraphicOps const&, int x1, int y1, int x2, int y2, bool)
{
    if (Surface* surface = GetSurface()) {
        QPainterPath path;
        path.addRect(QRectF(x1, y1, x2 - x1, y2 - y1).normalized());
        surface->AddShape(path, kSelectOutline, kSelectFill);
    }
}

void DT_OverlayWindow::EraseSelectRect(CGraphicOps const&, int x1, int y1, int x2, int y2, bool)
{
    if (Surface* surface = GetSurface())
        surface->Clear(Grown(NormalisedRect(x1, y1, x2, y2), kRectEraseMargin));
}

void DT_OverlayWindow::DrawLassoPath(CGraphicOps const&, std::vector<UT_Point> const& points, int count, bool)
{
    Surface* surface = GetSurface();
    if (!surface || points.size() < 2 || count <= 0)
        return;
    std::size_t const start =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(points.size()) - count - 1));
    QPainterPath path(QPointF(points[start].x, points[start].y));
    for (std::size_t i = start + 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    surface->AddShape(path, kSelectOutline, Qt::NoBrush);
}

void DT_OverlayWindow::DrawCircle(CGraphicOps const&, UT_Point const& centre, int radius, bool)
{
    if (Surface* surface = GetSurface()) {
        QPainterPath path;
        path.addEllipse(QPointF(centre.x, centre.y), radius, radius);
        surface->AddShape(path, kCircleOutline, Qt::NoBrush);
    }
}

void DT_OverlayWindow::EraseCircle(CGraphicOps const&, UT_Point const& centre, int radius, bool)
{
    if (Surface* surface = GetSurface()) {
        QRect const square(QPoint(centre.x - radius, centre.y - radius), QPoint(centre.x + radius, centre.y + radius));
        surface->Clear(Grown(square, kCircleEraseMargin));
    }
}

void DT_OverlayWindow::DrawTextCursor(CGraphicOps const&, UT_Point const& from, UT_Point const& to)
{
    RecreateOverlayWindow();
    if (Surface* surface = GetSurface()) {
        QPainterPath path(QPointF(from.x, from.y));
        path.lineTo(to.x, to.y);
        surface->AddShape(path, kCaret, Qt::NoBrush);
    }
}

void DT_OverlayWindow::EraseTextCursor(CGraphicOps const&, UT_Point const&, UT_Point const&)
{
    RecreateOverlayWindow();
    if (Surface* surface = GetSurface())
        surface->Clear(Grown(surface->rect(), kCaretEraseMargin));
}
