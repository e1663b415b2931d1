#include "uikit/windows/UI_WindowsOnScreen.h"

#include "uikit/windows/UI_WindowState.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Windows of their own that the user moves and sizes: menus, tool tips and the like place themselves.
bool IsPlacedWindow(QWidget const* widget)
{
    if (!widget->isWindow())
        return false;
    Qt::WindowType const type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

} // namespace

void UI_WindowsOnScreen::Install()
{
    // Goes with the application object: a later application gets a watcher of its own.
    static QPointer<UI_WindowsOnScreen> s_installed;
    if (s_installed || !qApp)
        return;
    s_installed = new UI_WindowsOnScreen;
    s_installed->setParent(qApp);
    qApp->installEventFilter(s_installed);
}

QRect UI_WindowsOnScreen::FitInside(QRect const& frame, QRect const& area)
{
    QSize const size = frame.size().boundedTo(area.size());
    // A frame cut to the area's size starts at the area's start.
    int const left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
    int const top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(left, top), size);
}

void UI_WindowsOnScreen::Fit(QWidget* window)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    QRect const frame = window->frameGeometry();
    // The screens as the window state sees them, so that windows are placed and kept in the same screens.
    QRect const area = UI_WindowState::ScreenLayoutHook().Get()->AvailableGeometryAt(frame.center());
    if (area.isEmpty() || area.contains(frame))
        return;
    QRect const inside = window->geometry();
    // The frame the window system adds, as far as it has told (a frame told for an earlier size adds nothing).
    int const extraWidth = std::max(0, frame.width() - inside.width());
    int const extraHeight = std::max(0, frame.height() - inside.height());
    QRect const fitted = FitInside(frame, area);
    if (fitted.size() != frame.size())
        window->resize(fitted.width() - extraWidth, fitted.height() - extraHeight);
    // A window smaller than its content allows keeps its least size: its start stays on the screen all the same.
    QSize const kept = window->frameGeometry().size();
    window->move(FitInside(QRect(fitted.topLeft(), kept), area).topLeft());
}

bool UI_WindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (IsPlacedWindow(widget))
            Fit(widget);
    }
    return QObject::eventFilter(watched, event);
}
