/*
 * Keeps the settings of a scroll bar and mirrors them onto a Qt bar once CreateQTVisualControl has
 * made one. Qt's value changes come back through onValueChanged to the listeners of the visual
 * control. The QPointer turns null when the parent widget destroys the bar, and the methods then
 * act as they did before it existed.
 */
#include "app/timeline/toolkit/TL_ScrollBarQT.h"

#include "app/timeline/toolkit/TL_VisualControl.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

void TL_ScrollBarQT::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    if (m_bar)
        m_bar->resize(width, height);
}

void TL_ScrollBarQT::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_bar)
        m_bar->move(x, y);
}

void TL_ScrollBarQT::SetOrientation(Orientation orientation)
{
    // Only stored: the Qt bar reads it once, when it is made, so a later change does not turn an
    // existing bar.
    m_orientation = orientation != 0 ? 1 : 0;
}

void TL_ScrollBarQT::SetRange(int range)
{
    m_range = range;
    if (m_bar) {
        m_bar->setMinimum(0);
        ApplyMaximum();
    }
}

int TL_ScrollBarQT::GetScrollPosition()
{
    return m_bar ? m_bar->value() : 0;
}

void TL_ScrollBarQT::SetBarSize(int size)
{
    if (!m_bar)
        return;
    m_bar->setPageStep(size);
    // The largest value depends on the page step, so it is worked out again after each change of
    // size.
    ApplyMaximum();
}

void TL_ScrollBarQT::SetScrollPosition(int position)
{
    if (m_bar)
        m_bar->setValue(position);
}

void TL_ScrollBarQT::SetScrollIncrement(int increment)
{
    m_increment = increment;
    if (m_bar)
        m_bar->setSingleStep(increment);
}

int TL_ScrollBarQT::GetOrientedWidth()
{
    if (!m_bar)
        return 0;
    return m_orientation == 0 ? m_bar->height() : m_bar->width();
}

int TL_ScrollBarQT::GetBarSize() const
{
    return m_bar ? m_bar->pageStep() : 1;
}

void TL_ScrollBarQT::CreateQTVisualControl(QWidget* parent, int)
{
    m_bar = new QScrollBar(m_orientation == 0 ? Qt::Horizontal : Qt::Vertical, parent);
    if (m_orientation == 0) {
        m_bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The thickness is fixed at the style's own size, so a later SetSize changes only the
        // length.
        m_bar->setFixedHeight(m_bar->sizeHint().height());
    } else {
        m_bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_bar->setFixedWidth(m_bar->sizeHint().width());
    }
    m_bar->move(m_x, m_y);
    m_bar->setTracking(true);
    m_bar->setSingleStep(m_increment);
    SetRange(m_range);
    // Connected last, so that setting up the bar does not notify the listeners.
    connect(m_bar.data(), &QScrollBar::valueChanged, this, &TL_ScrollBarQT::onValueChanged);
}

void TL_ScrollBarQT::scrollWidget(int steps, bool byLine)
{
    if (!m_bar || steps == 0)
        return;
    const QAbstractSlider::SliderAction action =
        steps > 0 ? (byLine ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderPageStepAdd)
                  : (byLine ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderPageStepSub);
    // Each step is a slider action of its own, and Qt stops at the ends of the range: -2 with
    // byLine goes back two single steps at most.
    for (int i = 0; i < std::abs(steps); ++i)
        m_bar->triggerAction(action);
}

void TL_ScrollBarQT::onValueChanged(int)
{
    if (TL_VisualControl* bar = GetVisualControl())
        bar->NotifyListeners(TL_Notifier::kChanged);
}

void TL_ScrollBarQT::ApplyMaximum()
{
    // The value is the start of the visible part: a range of 500 with a page of 100 ends at 400.
    // When the page is larger than the range the maximum is 0, and the bar cannot move.
    m_bar->setMaximum(std::max(0, m_range - m_bar->pageStep()));
}
