/*
 * Paints an axis line, alternating major and minor ticks, labels and a title along one axis.
 * Painting converts the widget's visible pixel range to world values with one matrix, walks that
 * range in half steps, and maps each value back to a pixel with the other. The matrices, the step
 * and the tick area are therefore inputs that must be current before a repaint. Ticks are drawn
 * before the title, and each part selects its own font.
 */
#include "app/functioneditor/CRuler.h"

#include "app/functioneditor/SUI_FECommon.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace CRuler_Impl {
// The curve view's margin around its inner area.
constexpr int kMargin = 10;
} // namespace CRuler_Impl

CRuler::CRuler(bool vertical, QWidget* parent, const char* name) : QWidget(parent), m_bVertical(vertical)
{
    if (name != nullptr) {
        setObjectName(QString::fromUtf8(name));
    }
    // In a layout the thickness stays at its minimum (50 wide or 35 high), while the length may
    // grow.
    if (vertical) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setMinimumSize(50, 50);
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMinimumSize(50, 35);
    }
    m_font = font();
    m_smallFont = m_font;
    m_smallFont.setPointSizeF(m_font.pointSizeF() - 3.0);
}

// Works from the current size, so it has to run again after a resize. QRect edges are inclusive: a
// vertical ruler 200 high gets top 10 and bottom 189, leaving 10 pixels free at each end.
void CRuler::InitArea()
{
    m_area = QRect(0, 0, width(), height());
    if (m_bVertical) {
        m_area.setTop(CRuler_Impl::kMargin);
        m_area.setBottom(height() - 1 - CRuler_Impl::kMargin);
    } else {
        m_area.setLeft(CRuler_Impl::kMargin);
        m_area.setRight(width() - 1 - CRuler_Impl::kMargin);
    }
}

void CRuler::SetMatrices(const VS_Matrix& deviceToWorld, const VS_Matrix& worldToDevice)
{
    m_deviceToWorld = deviceToWorld;
    m_worldToDevice = worldToDevice;
}

void CRuler::SetNegPosLabel(bool on, const UT_String& neg, const UT_String& pos)
{
    m_bNegPosLabel = on;
    m_negLabel = neg;
    m_posLabel = pos;
}

VS_Vector CRuler::WtoD(double x, double y) const
{
    return m_worldToDevice.TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

VS_Vector CRuler::DtoW(double x, double y) const
{
    return m_deviceToWorld.TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

// The sign is tested after rounding, so a value that rounds to zero reads "0" with no suffix. With
// suffixes on, -5 gives "5" followed by the negative label; on a horizontal ruler, 0 gives "1".
QString CRuler::LabelText(double v) const
{
    int const n = SUI_FECommon::RoundHalfAway(v);
    if (!m_bVertical) {
        return QString::number(n + 1);
    }
    if (!m_bNegPosLabel) {
        return QString::number(n);
    }
    if (n < 0) {
        return QString::number(-n) + m_negLabel.ToQString();
    }
    if (n > 0) {
        return QString::number(n) + m_posLabel.ToQString();
    }
    return QStringLiteral("0");
}

void CRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    QRect const rect(0, 0, width(), height());
    try {
        if (m_bVertical) {
            DrawVerticalTicks(p, rect);
            DrawVerticalTitle(p, rect);
        } else {
            DrawHorizontalTicks(p, rect);
            DrawHorizontalTitle(p, rect);
        }
    } catch (...) {
        // A ruler that cannot draw shows what it drew; the view stays usable.
    }
}

void CRuler::DrawHorizontalTicks(QPainter& p, const QRect& rect)
{
    QPen const pen = p.pen();
    p.setFont(m_smallFont);
    p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    // A zero step would divide by zero below and never advance the loop, so just the axis line is
    // drawn.
    if (m_step == 0.0) {
        return;
    }
    QFontMetrics const metrics(m_smallFont);
    int const bottom = m_area.bottom();
    double const end = DtoW(rect.right(), bottom).x;
    bool major = true;
    // Starting on a multiple of the step makes the first tick major, and half steps then
    // alternate. With 7 at the left edge and a step of 5, the ticks are 5 (major), 7.5 (minor), 10
    // (major). The floor can put the first one left of the tick area.
    for (double v = std::floor(DtoW(m_area.left(), bottom).x / m_step) * m_step; v <= end; v += m_step / 2) {
        double const xf = WtoD(v, 0).x;
        int const x = static_cast<int>(xf);
        if (major) {
            p.drawLine(x, bottom - 1, x, bottom - 8);
            QString const text = LabelText(v);
            p.drawText(static_cast<int>(xf - metrics.horizontalAdvance(text) / 2.0), bottom - 9, text);
        } else {
            p.drawLine(x, bottom - 1, x, bottom - 5);
        }
        major = !major;
    }
    p.setPen(pen);
}

void CRuler::DrawVerticalTicks(QPainter& p, const QRect& rect)
{
    QPen const pen = p.pen();
    p.setFont(m_smallFont);
    p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    if (m_step == 0.0) {
        return;
    }
    QFontMetrics const metrics(m_smallFont);
    int const right = m_area.right();
    // The peg offset shifts the values shown, not the pixel range. The loop climbs from low to
    // high, so world y has to increase towards the top of the widget.
    double const low = DtoW(m_area.left(), rect.bottom()).y + m_pegOffset;
    double const high = DtoW(m_area.left(), rect.top()).y + m_pegOffset;
    // Cancels the peg offset in pixels, so that low lands on the bottom edge. If y = 100 - v, the
    // bottom is 100 and the offset is 30, low is 30 and maps to 70; the shift of 30 moves it back
    // to 100, and 40 is drawn at 90.
    double const shift = rect.bottom() - WtoD(0, low).y;
    bool major = true;
    for (double v = std::floor(low / m_step) * m_step; v <= high; v += m_step / 2) {
        double const yf = WtoD(0, v).y + shift;
        int const y = static_cast<int>(yf);
        if (major) {
            p.drawLine(right - 1, y, right - 8, y);
            QString const text = LabelText(v);
            // Right-aligned: the text ends 11 pixels left of the edge, clear of the major tick,
            // which reaches 8.
            p.drawText(right - metrics.horizontalAdvance(text) - 11, static_cast<int>(yf + metrics.height() / 2.0),
                       text);
        } else {
            p.drawLine(right - 1, y, right - 5, y);
        }
        major = !major;
    }
    p.setPen(pen);
}

void CRuler::DrawHorizontalTitle(QPainter& p, const QRect& rect)
{
    // The tick pass leaves the small font in the painter, even when it returns early.
    p.setFont(m_font);
    QString const text = m_text.ToQString();
    QFontMetrics const metrics(m_font);
    p.drawText(rect.right() - metrics.horizontalAdvance(text) - 5, rect.top() + metrics.height() - 5, text);
}

void CRuler::DrawVerticalTitle(QPainter& p, const QRect&)
{
    p.setFont(m_font);
    QFontMetrics const metrics(m_font);
    int y = 2;
    for (QChar const c : m_text.ToQString()) {
        // Each character gets its own line, centred near x = 8: a width of 6 starts at (10 - 6) /
        // 2 + 3 = 5. y is the text baseline, so it advances before drawing.
        int const w = metrics.horizontalAdvance(c);
        y += metrics.height();
        p.drawText((10 - w) / 2 + 3, y, QString(c));
    }
}
