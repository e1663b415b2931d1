#pragma once

#include "app/shell/QDS_WindowLayouts.h"
#include "uikit/windows/UI_WindowState.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <vector>

class UI_CarbonFloatingToolBar;

// The one area whose percentages the window layouts give: the primary screen's available area less the column
// that the floating tool bars take at its left by default. A top-level window takes its percentages of this area.
// The main window stands at the box of the layout's editor windows, and a sub-window of its workspace takes its
// percentages of that box as the workspace shows it: so the editors fill the main window, and all the layout's
// windows stand side by side as the layout's table means.
class QDS_LayoutArea : public QObject, public UI_ReferenceArea
{
public:
    using ToolBars = std::function<std::vector<UI_CarbonFloatingToolBar const*>()>;

    explicit QDS_LayoutArea(ToolBars toolBars, QObject* parent = nullptr);

    QRect Place(QWidget const* frame, int leftPercent, int topPercent, int widthPercent,
                int heightPercent) const override;

    // The area in screen coordinates.
    QRect Area() const;
    // The box of the layout's editor windows, where the main window stands, in percent of the area.
    void SetMainWindowBox(QDS_WindowInfo const& box) { m_box = box; }
    QDS_WindowInfo const& MainWindowBox() const { return m_box; }

    // The least size of the window's frame, title whole, in percent of the area (rounded up).
    QDS_WindowLayouts::PercentSize MinimumPercent(QWidget const* window) const;

    // Keeps a workspace window that took its layout place at that place while the workspace's size settles (the
    // window system frames and sizes the main window some time after it was asked to), until the window is moved
    // or sized otherwise.
    void FollowWorkspace(QWidget* frame, QDS_WindowInfo const& place);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Followed
    {
        QPointer<QWidget> frame;
        QDS_WindowInfo place;
        QRect given;
    };

    void Refollow();

    ToolBars m_toolBars;
    QDS_WindowInfo m_box;
    std::vector<Followed> m_followed;
    QPointer<QWidget> m_watchedWorkspace;
};
