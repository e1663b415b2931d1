/*
 * Turns Qt widget events into calls on a view tree whose root is the widget itself. Painting runs
 * the other way: views ask for a refresh and are drawn in the paint event that follows. The
 * installed view and the scroll bar keep each other in step: NotifySubChange copies the view's
 * image size and position to the bar, and OnHScroll carries the user's scrolling back. Mouse
 * handlers store the position before they call the tree, because views driven by the shared timer
 * read it from there. Init comes before InstallView, or the bar gets no range at installation.
 */
#include "app/soundeditor/SE_ScrollerQt.h"

#include "graphics/platform/PL_DeviceContext.h"
#include "graphics/platform/PL_Window.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTimer>

namespace SE_ScrollerQtGuard {

// View code runs under every widget event; an exception it throws must not leave the event loop.
template <typename Fn> void Guarded(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

} // namespace SE_ScrollerQtGuard

SE_ScrollerQt::SE_ScrollerQt(QWidget* parent, char const* name) : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFixedHeight(s_height);
    SetViewId(-1);
    m_visible = m_active = m_enabled = eOff;
}

SE_ScrollerQt::~SE_ScrollerQt()
{
    // With the timer gone no pulse can reach a view that is being deleted, and a view that calls
    // StopPulse from its destructor finds an empty set and a null timer, which StopPulse accepts.
    m_pulseSet.clear();
    delete m_pulseTimer;
    m_pulseTimer = nullptr;
    // The tree goes while the widget still exists, so views may still ask it for a refresh.
    DeleteAllSubViews();
    m_installed = nullptr;
}

void SE_ScrollerQt::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("SE_ScrollerQt"),
        [](QWidget* parent, char const* name) -> QWidget* { return new SE_ScrollerQt(parent, name); });
}

void SE_ScrollerQt::Init(SE_SoundLevelEditorDlg* dialog, QScrollBar* scrollBar)
{
    m_dialog = dialog;
    m_scrollBar = scrollBar;
    if (m_scrollBar)
        connect(m_scrollBar, &QScrollBar::valueChanged, this, &SE_ScrollerQt::OnHScroll);
}

void SE_ScrollerQt::InstallView(SE_View* view)
{
    ResizeViewTo(width(), height());
    if (view) {
        view->SetSuperView(this);
        m_installed = view;
        view->MoveViewTo(0, 0);
        view->ResizeViewTo(width(), height());
    }
    // Visible has to come before active: SetActive raises m_active only when m_visible is already
    // eOn.
    SetVisible(true);
    SetActive(true);
    SetEnable(true);
    NotifySubChange(nullptr);
}

void SE_ScrollerQt::EnableScroller(bool on)
{
    // Only the widget is switched here; when its state changes Qt sends EnabledChange, and
    // changeEvent passes that on through SetEnable.
    setEnabled(on);
}

bool SE_ScrollerQt::GetGraphicContext(PL_DeviceContext&)
{
    // Qt paints a widget only inside its paint event: callers refresh instead.
    return false;
}

void SE_ScrollerQt::ReleaseGraphicContext(PL_DeviceContext& ctx)
{
    ctx.SetPainter(nullptr);
}

bool SE_ScrollerQt::GetCursorPosition(UT_Point& point)
{
    // The position of the last mouse event, not of the live cursor; (0, 0) before the first event.
    point = UT_Point(m_lastMouse.x(), m_lastMouse.y());
    return true;
}

void SE_ScrollerQt::SetVisible(bool on)
{
    if (on && m_visible == eOff)
        m_visible = eOn;
    SE_View::SetVisible(on);
}

void SE_ScrollerQt::SetActive(bool on)
{
    if (on && m_active == eOff && m_visible == eOn)
        m_active = eOn;
    SE_View::SetActive(on);
}

void SE_ScrollerQt::SetEnable(bool on)
{
    if (on && m_enabled == eOff)
        m_enabled = eOn;
    SE_View::SetEnable(on);
}

void SE_ScrollerQt::ChangeCursor(RM_CursorManager::Cursor cursor)
{
    RM_CursorManager::Instance().ChangeCursor(cursor, PL_Window(this));
}

void SE_ScrollerQt::Refresh()
{
    update();
}

void SE_ScrollerQt::RefreshRect(UT_Rect const& rect)
{
    // A QRect built from two points includes both corners, so a rectangle from 10 to 20 repaints
    // 11 columns.
    update(QRect(QPoint(rect.Left(), rect.Top()), QPoint(rect.Right(), rect.Bottom())));
}

void SE_ScrollerQt::NotifySubChange(SE_View*)
{
    if (!m_installed || !m_scrollBar)
        return;
    // Without the blocker a new range or value would emit valueChanged and re-enter the view
    // through OnHScroll. The value goes last because the bar clamps it to its current range: a
    // 1500-pixel image in an 800-pixel view scrolls from 0 to 700.
    QSignalBlocker const blocker(m_scrollBar);
    m_scrollBar->setMinimum(0);
    m_scrollBar->setMaximum(m_installed->GetImageSize().width - GetViewSize().width);
    m_scrollBar->setPageStep(GetViewSize().width);
    m_scrollBar->setValue(m_installed->GetImagePosition().x);
}

void SE_ScrollerQt::OnHScroll(int value)
{
    if (!m_installed || !m_scrollBar || value == m_installed->GetImagePosition().x)
        return;
    SE_ScrollerQtGuard::Guarded([&] { m_installed->ScrollImageTo(value, m_installed->GetImagePosition().y); });
    update();
}

void SE_ScrollerQt::StartPulse(SE_View* view)
{
    // A view that starts twice is still pulsed once per tick, and one StopPulse removes it.
    m_pulseSet.insert(view);
    if (m_pulseTimer)
        return;
    m_pulseTimer = new QTimer(this);
    connect(m_pulseTimer, &QTimer::timeout, this, &SE_ScrollerQt::Pulse);
    m_pulseTimer->start(s_pulseMs);
}

void SE_ScrollerQt::StopPulse(SE_View* view)
{
    m_pulseSet.erase(view);
    if (m_pulseSet.empty() && m_pulseTimer) {
        // Deleted later: the timer may be the one whose timeout is running.
        m_pulseTimer->stop();
        m_pulseTimer->deleteLater();
        m_pulseTimer = nullptr;
    }
}

void SE_ScrollerQt::Pulse()
{
    // A view may stop its own pulse, or another's, inside OnPulse: walk a copy and skip those gone.
    std::set<SE_View*> const views = m_pulseSet;
    for (SE_View* view : views)
        if (m_pulseSet.count(view))
            SE_ScrollerQtGuard::Guarded([&] { view->OnPulse(); });
}

bool SE_ScrollerQt::OpensDoubleClick(QMouseEvent const* event)
{
    QStyleHints const* hints = QGuiApplication::styleHints();
    QPoint const offset = event->position().toPoint() - m_lastPressAt;
    // The second press needs the same button, less than the platform's interval and a distance, dx
    // plus dy, within its limit. With a 400 ms interval, presses at 1000 and 1200 ms at one spot
    // pair up.
    bool const second =
        m_lastPressTime != 0 && event->button() == m_lastPressButton &&
        event->timestamp() - m_lastPressTime < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        offset.manhattanLength() <= hints->mouseDoubleClickDistance();
    // Zero means that no press is remembered, so the third press of a quick triple starts a new
    // pair.
    m_lastPressTime = second ? 0 : event->timestamp();
    m_lastPressAt = event->position().toPoint();
    m_lastPressButton = event->button();
    return second;
}

void SE_ScrollerQt::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    // The second press of a double click comes before the double click itself, which is what the views act on.
    if (event->button() == Qt::LeftButton && !OpensDoubleClick(event)) {
        sClickCount = 1;
        SE_ScrollerQtGuard::Guarded([&] { MouseDown(m_lastMouse.x(), m_lastMouse.y()); });
    }
    QWidget::mousePressEvent(event);
}

void SE_ScrollerQt::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    sClickCount = 2;
    SE_ScrollerQtGuard::Guarded([&] { MouseDown(m_lastMouse.x(), m_lastMouse.y()); });
    // Qt's own handler would deliver the double click once more as a single press.
    event->accept();
}

void SE_ScrollerQt::EndClick(QPoint const& at)
{
    SE_View* const clicked = sLastViewClicked;
    if (!clicked)
        return;
    // Cleared before the call, so one click ends once, even if MouseUp throws.
    sLastViewClicked = nullptr;
    SE_ScrollerQtGuard::Guarded([&] { clicked->MouseUp(at.x(), at.y()); });
}

void SE_ScrollerQt::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        EndClick(m_lastMouse);
    QWidget::mouseReleaseEvent(event);
}

void SE_ScrollerQt::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    // Qt reports NoButton for ordinary moves, even while a button is held, so a drag takes the
    // other branch. A move that does name a button ends the click as a release would.
    if (event->button() != Qt::NoButton)
        EndClick(m_lastMouse);
    else {
        bool set = false;
        SE_ScrollerQtGuard::Guarded([&] { set = AdjustCursor(m_lastMouse.x(), m_lastMouse.y()); });
        if (!set)
            unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void SE_ScrollerQt::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // WA_OpaquePaintEvent tells Qt not to erase the widget, so this fill must cover the whole
    // update area or old pixels would stay.
    painter.fillRect(event->rect(), QColor(255, 255, 255));
    PL_DeviceContext ctx(&painter);
    SE_ScrollerQtGuard::Guarded([&] { Draw(ctx); });
}

void SE_ScrollerQt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SE_ScrollerQtGuard::Guarded([&] {
        ResizeViewTo(width(), height());
        if (m_installed)
            NotifySubChange(nullptr);
    });
}

void SE_ScrollerQt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SE_ScrollerQtGuard::Guarded([&] { SetVisible(true); });
}

void SE_ScrollerQt::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    SE_ScrollerQtGuard::Guarded([&] { SetVisible(false); });
}

void SE_ScrollerQt::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    SE_ScrollerQtGuard::Guarded([&] { SetActive(true); });
}

void SE_ScrollerQt::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    SE_ScrollerQtGuard::Guarded([&] { SetActive(false); });
}

void SE_ScrollerQt::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        SE_ScrollerQtGuard::Guarded([&] { SetEnable(isEnabled()); });
}
