/*
 * Draws the gradient preview and the marker bar, and edits the gradient's markers with the mouse.
 * Neither view stores the gradient: both ask the controller for it and paint a shaded box when it
 * is null or they are disabled. In the bar, a press selects or adds a marker, a drag moves the
 * selected one, and dragging above the marker strip takes it out. m_removing and m_tempData hold a
 * taken-out marker between mouse events until it is dragged back or the button is released.
 */
#include "app/color/CUI_ColorPanelViews.h"

#include "app/color/CUI_ColorPanelController.h"
#include "app/color/CUI_DrawHelperQt.h"
#include "graphics/color/CM_Color.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace CUI_ColorPanelViewsDetail {

// The height of the marker row that a click hits; a marker is 15 pixels high below a 1-pixel gap.
constexpr int kMarkerHitHeight = 17;

// A one-pixel frame on the rectangle's own pixels.
void Frame(QPainter& painter, QRect const& rect, QColor const& color)
{
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the given size, hence the -1: a 10
    // by 10 rectangle is passed as 9 by 9 and its outline runs from pixel 0 to 9.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void DrawDisabled(QPainter& painter, QRect const& rect, QWidget const& widget)
{
    QColor shade = widget.palette().color(QPalette::Disabled, QPalette::WindowText);
    shade.setAlphaF(0.5f);
    painter.fillRect(rect, shade);
    Frame(painter, rect, Qt::lightGray);
}

void DrawEnabled(QPainter& painter, QRect const& rect, CM_Color const& color, bool forceLinear)
{
    CUI_DrawHelperQt::DrawColorRect(rect, painter, &color, forceLinear);
    Frame(painter, rect, Qt::black);
    Frame(painter, rect.adjusted(1, 1, -1, -1), Qt::darkGray);
}

} // namespace CUI_ColorPanelViewsDetail

CUI_ColorRectView::CUI_ColorRectView(CUI_ColorPanelController* parentController, QWidget* parent)
    : QWidget(parent), m_parent(parentController)
{
    setObjectName(QStringLiteral("m_colorRectView"));
    setMinimumSize(200, 40);
}

void CUI_ColorRectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CM_Color const* gradient = m_parent->GetGrad();
    if (isEnabled() && gradient != nullptr)
        CUI_ColorPanelViewsDetail::DrawEnabled(painter, rect(), *gradient, false);
    else
        CUI_ColorPanelViewsDetail::DrawDisabled(painter, rect(), *this);
}

CUI_GradientView::CUI_GradientView(CUI_ColorPanelController* parentController, QWidget* parent)
    : QWidget(parent), m_parent(parentController)
{
    setObjectName(QStringLiteral("m_gradientView"));
    setMinimumSize(200, 51);
    // Gives the rectangles values before the first resize event.
    RecalcRects();
}

void CUI_GradientView::RecalcRects()
{
    int const w = width();
    int const h = height();
    int const barHeight = 2 * h / 3;
    // At the minimum size of 200 by 51 the bar is 188 by 34 starting at x 6, and the strip below
    // it is 17 high. The 6-pixel margins leave room for markers at both ends, which reach 4 pixels
    // to each side.
    m_gradRectEditor = QRect(6, 0, w - 12, barHeight);
    m_gradRectMarker = QRect(0, barHeight, w, h - barHeight);
    m_offset = m_gradRectEditor.x() - m_gradRectMarker.x();
}

void CUI_GradientView::resizeEvent(QResizeEvent*)
{
    RecalcRects();
}

int CUI_GradientView::GetXPos(double position) const
{
    // For a bar 188 wide, position 0 gives x 6 and position 1 gives 187 + 6 = 193, the bar's last
    // pixel.
    return static_cast<int>(std::lround((m_gradRectEditor.width() - 1) * position)) + m_offset;
}

double CUI_GradientView::GetPercent(int x) const
{
    // A view too narrow for a bar puts every marker at the start.
    if (m_gradRectEditor.width() <= 0)
        return 0.0;
    // This divides by the full width, so it is not the exact inverse of GetXPos: on a bar 188
    // wide, 1.0 is reached at x 194, one pixel past the bar.
    return std::clamp(static_cast<double>(x - m_offset) / m_gradRectEditor.width(), 0.0, 1.0);
}

void CUI_GradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CM_Color const* gradient = m_parent->GetGrad();
    if (!isEnabled() || gradient == nullptr || m_gradRectEditor.width() <= 0) {
        CUI_ColorPanelViewsDetail::DrawDisabled(painter, m_gradRectEditor, *this);
        return;
    }
    CUI_ColorPanelViewsDetail::DrawEnabled(painter, m_gradRectEditor, *gradient, true);
    CM_GradientData selected;
    m_parent->GetSelectedGradientData(selected);
    for (CM_GradientData const& marker : gradient->GetCurrentVersion()) {
        // Marker alpha is not shown.
        QColor const color(marker.m_color.r, marker.m_color.g, marker.m_color.b);
        // Later markers are painted over earlier ones, an order that the hit test in
        // mousePressEvent relies on.
        DrawOneMarker(painter, GetXPos(marker.m_position), color, marker.m_markerId == selected.m_markerId);
    }
}

void CUI_GradientView::DrawOneMarker(QPainter& painter, int x, QColor const& color, bool selected) const
{
    int const top = m_gradRectMarker.top();
    // The tip points up at the marker's position. With the strip at 34, the shape runs from y 35
    // to y 50, the last row of a view 51 high.
    QPolygon const pentagon({QPoint(x, top + 1), QPoint(x + 4, top + 6), QPoint(x + 4, top + 16),
                             QPoint(x - 4, top + 16), QPoint(x - 4, top + 6)});
    painter.setPen(Qt::black);
    painter.setBrush(color);
    painter.drawPolygon(pentagon);
    if (selected) {
        CUI_ColorPanelViewsDetail::Frame(painter, QRect(x - 3, top + 8, 6, 6), Qt::black);
        CUI_ColorPanelViewsDetail::Frame(painter, QRect(x - 2, top + 9, 4, 4), Qt::white);
    }
}

void CUI_GradientView::Changed()
{
    // The controller applies the gradient type again, notifies the proxy and repaints both views,
    // so the preview follows marker edits.
    m_parent->OnGradientTypeChange();
    update();
}

void CUI_GradientView::mousePressEvent(QMouseEvent* event)
{
    CM_Color* gradient = m_parent->GetGrad();
    if (!isEnabled() || gradient == nullptr || event->button() != Qt::LeftButton)
        return;
    QPoint const point = event->position().toPoint();
    int const stripTop = m_gradRectMarker.top();
    auto const& markers = gradient->GetCurrentVersion();
    // From the last marker: of overlapping markers the one drawn on top wins.
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
        // The hit area runs from 5 pixels left of the marker to 6 right, slightly wider than the
        // drawn shape. A hit returns even if the marker is already selected, so no new one is
        // added on top.
        QRect const hit(GetXPos(marker->m_position) - 5, stripTop, 12, CUI_ColorPanelViewsDetail::kMarkerHitHeight);
        if (hit.contains(point)) {
            if (marker->m_markerId != m_parent->GetSelectedMarkerID()) {
                m_parent->SetSelectedMarker(marker->m_markerId);
                update();
            }
            return;
        }
    }
    QRect const strip(m_gradRectEditor.x(), stripTop, m_gradRectEditor.width(),
                      CUI_ColorPanelViewsDetail::kMarkerHitHeight);
    if (!strip.contains(point) || markers.size() >= kMaxMarkers)
        return;
    CM_GradientData selected;
    m_parent->GetSelectedGradientData(selected);
    // The new marker copies the selected marker's colour and becomes the selection, so dragging on
    // with the button held moves it.
    int const id = gradient->AddColorMarker(CM_GradientData(GetPercent(point.x()), selected.m_color));
    m_parent->SetSelectedMarker(id);
    Changed();
}

void CUI_GradientView::mouseMoveEvent(QMouseEvent* event)
{
    CM_Color* gradient = m_parent->GetGrad();
    if (!isEnabled() || gradient == nullptr || gradient->GetCurrentVersion().empty() ||
        !(event->buttons() & Qt::LeftButton))
        return;
    QPoint const point = event->position().toPoint();
    // The upper limit is one past the bar's last pixel, so that GetPercent can reach 1.0.
    int const x = std::clamp(point.x(), m_gradRectEditor.x(), m_gradRectEditor.x() + m_gradRectEditor.width());
    if (point.y() >= m_gradRectMarker.top()) {
        CM_GradientData moved;
        if (m_removing) {
            // The pointer is back in the strip: the removed marker is added again and selected by
            // the id it gets now, then moved to the pointer like any other.
            int const id = gradient->AddColorMarker(m_tempData);
            m_parent->SetSelectedMarker(id);
            moved = gradient->GetColorMarker(id);
            m_removing = false;
        } else {
            m_parent->GetSelectedGradientData(moved);
        }
        moved.m_position = GetPercent(x);
        gradient->ModifyColorMarker(moved, true);
    } else if (gradient->GetCurrentVersion().size() > kMinMarkers && !m_removing) {
        // The marker is saved before it is removed. Without the m_removing test, each further move
        // above the strip would take out another one.
        m_parent->GetSelectedGradientData(m_tempData);
        auto const next = gradient->RemoveColorMarker(m_tempData.m_markerId);
        auto const& markers = gradient->GetCurrentVersion();
        // The selection passes to the following marker, or to the first if the last was removed.
        // front() needs a marker to be left, so kMinMarkers must be at least 1.
        m_parent->SetSelectedMarker(next != markers.end() ? next->m_markerId : markers.front().m_markerId);
        m_removing = true;
    }
    Changed();
}

void CUI_GradientView::mouseReleaseEvent(QMouseEvent*)
{
    if (isEnabled() && m_removing) {
        // Letting go makes the removal final. If the flag stayed set, the next drag in the strip
        // would bring the old marker back.
        m_removing = false;
        update();
    }
}
