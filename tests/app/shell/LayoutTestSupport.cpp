/*
 * Gives the layout tests an application in which every panel exists, by installing creators that
 * build plain widgets with splitters in place of real panel contents. The LayoutTest constructor
 * installs them before the application starts, StartWithPanels then opens a project and creates
 * panels and floating bars, and the destructor takes everything down again. The remaining helpers
 * translate between a panel, the frame whose place is kept, and the numbers in the preferences.
 */
#include "LayoutTestSupport.h"

#include "app/shell/QDS_PanelCreators.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QMdiArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The panels that live as sub-windows in the workspace. The scene list is handled apart because it
// is a top-level window.
constexpr char const* kWorkspacePanels[] = {QDS_PanelCreators::s_exposureSheet, QDS_PanelCreators::s_templateBrowser,
                                            QDS_PanelCreators::s_functionEditor, QDS_PanelCreators::s_timeline};

// A panel holding splitters of the given numbers of panes, one after the other.
QWidget* SplitterPanel(QWidget* parent, std::vector<int> const& panes, Qt::WindowFlags flags = {})
{
    // For example, {2, 2} gives two splitters of two panes each, {3} one splitter of three, and an
    // empty list a bare panel.
    auto* panel = new QWidget(parent, flags);
    auto* layout = new QVBoxLayout(panel);
    for (int count : panes) {
        auto* splitter = new QSplitter(Qt::Horizontal, panel);
        for (int pane = 0; pane < count; ++pane)
            splitter->addWidget(new QWidget(splitter));
        layout->addWidget(splitter);
    }
    return panel;
}

QWidget* InWorkspace(QWidget* workspace, std::vector<int> const& panes)
{
    // Made without a parent, because addSubWindow wraps the panel in a sub-window that becomes its
    // parent. LayoutTest::Frame relies on that parent.
    QWidget* panel = SplitterPanel(nullptr, panes);
    qobject_cast<QMdiArea*>(workspace)->addSubWindow(panel);
    return panel;
}

// The property bar is left out, since the program brings its own creator for it.
void InstallCreators()
{
    // Qt::Tool makes the list a window of its own although it has a parent.
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_sceneList),
                               [](QWidget* parent) { return SplitterPanel(parent, {}, Qt::Tool); });
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet), [](QWidget* parent) {
        return InWorkspace(parent, {2, 2});
    });
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser), [](QWidget* parent) {
        return InWorkspace(parent, {2, 2});
    });
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_functionEditor),
                               [](QWidget* parent) { return InWorkspace(parent, {}); });
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_timeline),
                               [](QWidget* parent) { return InWorkspace(parent, {3}); });
}

} // namespace

LayoutTest::LayoutTest()
{
    InstallCreators();
}

// The bars go first, while the application still runs. The creators are emptied last because the
// registry is shared: other tests expect that no timeline panel exists.
LayoutTest::~LayoutTest()
{
    m_drawingBar.reset();
    m_sceneBar.reset();
    Stop();
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_sceneList), {});
    for (char const* name : kWorkspacePanels)
        QDS_PanelCreators::Install(UT_String(name), {});
}

// The project has to be open before panels are created.
void LayoutTest::StartWithPanels()
{
    StartWithNewProject();
    for (char const* name : {QDS_PanelCreators::s_propertyBar, QDS_PanelCreators::s_sceneList})
        ASSERT_NE(m_application->CreatePanel(UT_String(name)), nullptr) << name;
    for (char const* name : kWorkspacePanels)
        ASSERT_NE(m_application->CreatePanel(UT_String(name)), nullptr) << name;
    m_drawingBar = std::make_unique<UI_CarbonFloatingToolBar>(UI_CarbonFloatingToolBar::kDrawingToolBarName);
    m_sceneBar = std::make_unique<UI_CarbonFloatingToolBar>("scene_toolbar");
}

QWidget* LayoutTest::Panel(char const* name) const
{
    return m_application->GetPanel(UT_String(name));
}

QWidget* LayoutTest::Frame(QWidget* window)
{
    return UI_WindowState::IsMDIWindow(window) ? window->parentWidget() : window;
}

QRect LayoutTest::ExpectedPlace(QWidget* window, QDS_WindowInfo const& place)
{
    // The percentages of the application's one reference area, as the window state turns them into pixels.
    return UI_WindowState::ReferenceAreaHook().Get()->Place(Frame(window), place.x, place.y, place.width, place.height);
}

// An index past the last splitter throws instead of reading out of range.
QList<int> LayoutTest::SplitterSizes(QWidget* window, std::size_t which)
{
    return UI_WindowState::FindSplitters(window).at(which)->sizes();
}

// Called without a fallback, an entry that was never stored reads as -12345, which lets a test
// tell "not saved" from a real position.
int LayoutTest::StoredInt(UT_String const& section, char const* entry, int fallback)
{
    return PR_Preferences::GetInstance()->LoadUserPref(section, UT_String(entry), fallback);
}

void LayoutTest::StoreInt(UT_String const& section, char const* entry, int value)
{
    PR_Preferences::GetInstance()->StoreUserPref(section, UT_String(entry), value);
}

QWidget* LayoutTest::EditorWindow(std::size_t which) const
{
    QDSEditorEnvironment* environment = m_application->GetEditorEnvironment(which);
    return environment ? environment->GetEditorWindow() : nullptr;
}
