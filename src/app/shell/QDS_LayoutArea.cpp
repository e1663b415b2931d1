/*
 * Turns a layout's percentages into pixel rectangles, and a window's least size back into
 * percentages. Top-level windows are measured against Area, workspace sub-windows against the main
 * window's box stretched over the workspace. FollowWorkspace records sub-windows that stand at
 * their layout place, and the event filter has Refollow place them again whenever the watched
 * workspace is resized.
 */
#include "app/shell/QDS_LayoutArea.h"

#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// What a window system's frame adds around a window it has not framed yet, at most: borders and a title bar.
constexpr QSize kFrameAllowance(4, 30);
// The title bar's buttons and icon beside the title, and the space around them.
constexpr int kTitleBarControls = 110;

// Rounds up, so that the percentage never yields fewer pixels than asked: 301 of 1000 gives (30100
// + 999) / 1000 = 31. A whole of zero gives 0 instead of a division by zero.
int PercentUp(int pixels, int whole)
{
    return whole > 0 ? (pixels * 100 + whole - 1) / whole : 0;
}

QSize FrameExtra(QWidget const* window)
{
    // Until the window is framed both sizes are equal, so the difference is empty and the
    // allowance stands in.
    QSize const extra = window->frameGeometry().size() - window->geometry().size();
    return extra.isEmpty() ? kFrameAllowance : extra;
}

int TitleWidth(QWidget const* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint || window->windowTitle().isEmpty())
        return 0;
    // Window systems draw titles in a bold face of about the application's size.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QString title = window->windowTitle();
    // Qt's placeholder for the modified mark is not drawn as written, so it must not add to the
    // width.
    title.remove(QStringLiteral("[*]"));
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarControls;
}

} // namespace

QDS_LayoutArea::QDS_LayoutArea(ToolBars toolBars, QObject* parent) : QObject(parent), m_toolBars(std::move(toolBars)) {}

QRect QDS_LayoutArea::Area() const
{
    QRect area = UI_WindowState::ScreenLayoutHook().Get()->PrimaryAvailableGeometry();
    int const column =
        UI_CarbonFloatingToolBar::DefaultColumnRight(m_toolBars ? m_toolBars() : ToolBars::result_type());
    // Only the left edge moves: a screen from 0 to 1919 with a column ending at 60 leaves 60 to
    // 1919. The cap at the right edge keeps the width at one pixel or more.
    area.setLeft(std::min(std::max(area.left(), column), area.right()));
    return area;
}

QRect QDS_LayoutArea::Place(QWidget const* frame, int leftPercent, int topPercent, int widthPercent,
                            int heightPercent) const
{
    if (frame->isWindow())
        return Of(Area(), leftPercent, topPercent, widthPercent, heightPercent);
    QWidget const* workspace = frame->parentWidget();
    if (!workspace || !frame->inherits("QMdiSubWindow") || m_box.width <= 0 || m_box.height <= 0)
        return UI_ReferenceArea::Place(frame, leftPercent, topPercent, widthPercent, heightPercent);
    // The box's percentages span the whole workspace.
    auto const along = [](int from, int length, int boxFrom, int boxLength, int pixels) {
        // Both ends are rounded alike, so windows that share an edge in percent meet at the same
        // pixel. With a box from 20, 60 wide, on 1200 pixels, a window from 50, 30 wide, runs from
        // 30 * 1200 / 60 = 600 to 60 * 1200 / 60 = 1200.
        int const start = std::clamp((from - boxFrom) * pixels / boxLength, 0, pixels);
        int const end = std::clamp((from + length - boxFrom) * pixels / boxLength, start, pixels);
        return std::pair(start, end - start);
    };
    auto const [x, width] = along(leftPercent, widthPercent, m_box.x, m_box.width, workspace->width());
    auto const [y, height] = along(topPercent, heightPercent, m_box.y, m_box.height, workspace->height());
    return QRect(x, y, width, height);
}

QDS_WindowLayouts::PercentSize QDS_LayoutArea::MinimumPercent(QWidget const* window) const
{
    QSize inside = window->minimumSize().expandedTo(window->minimumSizeHint());
    // A panel's tool bars show all their buttons: none behind an arrow.
    for (QToolBar const* bar : window->findChildren<QToolBar*>()) {
        // isVisibleTo also counts bars while the window itself is still hidden.
        if (bar->window() == window && bar->isVisibleTo(window) && bar->orientation() == Qt::Horizontal)
            inside.setWidth(std::max(inside.width(), bar->sizeHint().width()));
    }
    QSize const frame = inside + FrameExtra(window);
    QRect const area = Area();
    return {PercentUp(std::max(frame.width(), TitleWidth(window)), area.width()),
            PercentUp(frame.height(), area.height())};
}

void QDS_LayoutArea::FollowWorkspace(QWidget* frame, QDS_WindowInfo const& place)
{
    QWidget* workspace = frame ? frame->parentWidget() : nullptr;
    // A window standing anywhere else, such as at a stored place, is not followed.
    if (!workspace || frame->geometry() != Place(frame, place.x, place.y, place.width, place.height))
        return;
    if (m_watchedWorkspace != workspace) {
        if (m_watchedWorkspace)
            m_watchedWorkspace->removeEventFilter(this);
        m_watchedWorkspace = workspace;
        workspace->installEventFilter(this);
    }
    // Keeps one entry per frame and drops those whose window is gone.
    std::erase_if(m_followed, [frame](Followed const& f) { return !f.frame || f.frame == frame; });
    m_followed.push_back({frame, place, frame->geometry()});
}

bool QDS_LayoutArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWorkspace && event->type() == QEvent::Resize)
        Refollow();
    return QObject::eventFilter(watched, event);
}

void QDS_LayoutArea::Refollow()
{
    // A window the user moved or sized since keeps its place.
    std::erase_if(m_followed, [](Followed const& f) { return !f.frame || f.frame->geometry() != f.given; });
    for (Followed& followed : m_followed) {
        QDS_WindowInfo const& p = followed.place;
        followed.given = Place(followed.frame, p.x, p.y, p.width, p.height);
        followed.frame->setGeometry(followed.given);
    }
}
