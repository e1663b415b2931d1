#pragma once

#include "ShellTestSupport.h"

#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_WindowLayouts.h"
#include "uikit/windows/UI_WindowState.h"

#include <QRect>
#include <QToolBar>
#include <QWidget>

#include <memory>
#include <vector>

class QSplitter;
class UI_CarbonFloatingToolBar;

// The environments and the layout entries, as the layout tests name them.
using QDS_DocumentViews::kCamera;
using QDS_DocumentViews::kDrawing;
using QDS_DocumentViews::kSide;
using QDS_DocumentViews::kTop;
using Entry = QDS_WindowLayouts::Entry;

// The docked tool bar class the default docking acts on; the application makes none of its own yet.
class GUT_ToolBar : public QToolBar
{
    Q_OBJECT

public:
    GUT_ToolBar(QString const& name, QWidget* parent) : QToolBar(name, parent) { setObjectName(name); }
};

// One screen of 1200 x 900 whose available area leaves out a bar along the top.
class LayoutTestScreens : public UI_ScreenLayout
{
public:
    QRect PrimaryAvailableGeometry() const override { return QRect(0, 20, 1200, 880); }
    bool IsOnScreen(QPoint const& point) const override { return QRect(0, 0, 1200, 900).contains(point); }
};

// A started application with a new project and every panel: the property bar and floating scene list as top-level
// windows; the exposure sheet, template browser (two splitters of two panes each), function editor and timeline
// (one splitter of three panes) in the workspace; and the two floating tool bars.
class LayoutTest : public ShellTest
{
protected:
    LayoutTest();
    ~LayoutTest() override;

    void StartWithPanels();
    QWidget* Panel(char const* name) const;
    // The widget whose place the window state keeps: the workspace's frame around a panel inside it.
    static QWidget* Frame(QWidget* window);
    // Where a window of the layout entry stands: percent of the application's reference area.
    static QRect ExpectedPlace(QWidget* window, QDS_WindowInfo const& place);
    static QList<int> SplitterSizes(QWidget* window, std::size_t which);
    static int StoredInt(UT_String const& section, char const* entry, int fallback = -12345);
    static void StoreInt(UT_String const& section, char const* entry, int value);
    // The editor window showing the environment, null when none does.
    QWidget* EditorWindow(std::size_t which) const;

    LayoutTestScreens m_screens;
    UT_Hook<UI_ScreenLayout*>::ScopedOverride m_screenOverride{UI_WindowState::ScreenLayoutHook(), &m_screens};
    std::unique_ptr<UI_CarbonFloatingToolBar> m_drawingBar;
    std::unique_ptr<UI_CarbonFloatingToolBar> m_sceneBar;
};
