/*
 * Loads and saves the places of the panels, floating bars and editor windows, and docks the tool
 * bars at their defaults. The name passed to a loader or saver selects the preference section; for
 * a preset layout's name the loaders also pass a preset flag on to the window state code. Each
 * loader takes its fallback or preset place from FittedLayout. Most savers and loaders do nothing
 * while their window does not exist. Full screen relies on the pairs: it saves on entering and
 * loads on leaving.
 */
#include "app/shell/QDS_PanelStates.h"

#include "app/shell/QDSApplication.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_LayoutArea.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/windows/UI_WindowState.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QToolBar>

#include <algorithm>
#include <vector>

using QDS_WindowLayouts::Entry;
using QDS_WindowLayouts::IsPresetName;

namespace {

// SaveEditorWindowState writes eHidden under this key and LoadEditorWindowState reads the key
// before it makes a window, so both must use the same one.
constexpr char kStateEntry[] = "State";

// The preference section of a panel: its bare section name for a layout's values, under the prefix otherwise.
UT_String LoadSection(UT_String const& name, char const* section)
{
    return IsPresetName(name) ? UT_String(section) : name + UT_String(section);
}

// Unlike LoadSection, this puts the prefix before the section for a preset's name too.
UT_String SaveSection(UT_String const& name, char const* section)
{
    return name + UT_String(section);
}

// The index is that of the environment: 1 gives the prefix followed by "Editor camera". An index
// beyond the table of words makes at() throw.
UT_String EditorSection(UT_String const& name, std::size_t which)
{
    return name + UT_String(QString::asprintf(CScrollDrawView::s_stateSectionFormat,
                                              QDS_PanelStates::s_editorWords.at(which)));
}

void LoadWholeState(QWidget* window, UT_String const& section, QDS_WindowInfo const& place, bool preset)
{
    UI_WindowState::Get()->LoadState(section, window, place.x, place.y, place.width, place.height,
                                     static_cast<UI_WindowState::Visibility_t>(place.visibility), preset);
}

// Geometry, then the splitters with the first `splitterCount` sizes of the layout, then visibility.
void LoadStateWithSplitters(QWidget* window, UT_String const& section, QDS_WindowInfo const& place, int splitterCount,
                            bool preset)
{
    // Splitters share out the size their window has, so the geometry must be set before their
    // sizes. The count must not exceed the sizes that the place holds.
    UI_WindowState& states = *UI_WindowState::Get();
    states.LoadGeometry(section, window, place.x, place.y, place.width, place.height, preset);
    states.LoadSplitterSizes(section, window, place.splitterSizes.data(), splitterCount, preset);
    states.LoadVisibility(section, window, static_cast<UI_WindowState::Visibility_t>(place.visibility), preset);
}

void SaveStateWithSplitters(QWidget* window, UT_String const& section)
{
    UI_WindowState::Get()->SaveState(section, window);
    UI_WindowState::Get()->SaveSplitterSizes(section, window);
}

} // namespace

namespace QDS_PanelStates {

void DockToolBarsAtDefaultPlaces(QMainWindow& mainWindow)
{
    std::vector<QToolBar*> docked;
    for (QToolBar* bar : mainWindow.findChildren<QToolBar*>()) {
        // findChildren searches the whole tree, so bars inside panels turn up too; only the main
        // window's own children are wanted. inherits compares class names through the meta-object
        // and accepts derived classes.
        if (bar->parentWidget() == &mainWindow && bar->inherits(s_dockedToolBarClass))
            docked.push_back(bar);
    }
    std::vector<std::pair<ToolBarPlace const*, QToolBar*>> placed;
    for (QToolBar* bar : docked) {
        auto const place = std::find_if(s_defaultToolBarPlaces.begin(), s_defaultToolBarPlaces.end(),
                                        [bar](ToolBarPlace const& p) { return bar->objectName() == p.name; });
        // A bar missing from the table keeps its present place, but is still shown at the end.
        if (place != s_defaultToolBarPlaces.end())
            placed.emplace_back(&*place, bar);
    }
    // Taken out first, then added back in the order of their indexes, so that each area holds them in one row.
    std::stable_sort(placed.begin(), placed.end(), [](auto const& a, auto const& b) {
        // Only the order of the indexes counts, so gaps do no harm: in the top area, 1 is simply
        // followed by 3. Comparing areas first keeps each area's bars together.
        return a.first->area != b.first->area ? a.first->area < b.first->area : a.first->index < b.first->index;
    });
    for (auto const& [place, bar] : placed) {
        mainWindow.removeToolBarBreak(bar);
        // removeToolBar also hides the bar without deleting it, which is why the bars have to be
        // shown again below.
        mainWindow.removeToolBar(bar);
    }
    for (auto const& [place, bar] : placed) {
        // addToolBar appends at the end of the area, so the sorted order becomes the order on
        // screen. This holds only because all the placed bars were taken out beforehand.
        mainWindow.addToolBar(place->area, bar);
        mainWindow.removeToolBarBreak(bar);
    }
    for (QToolBar* bar : docked)
        bar->show();
}

} // namespace QDS_PanelStates

// --- the application's panel loaders and savers ---

UI_CarbonFloatingToolBar* QDSApplication::FloatingToolBar(char const* name)
{
    // The cast gives null both for an unknown name and for a target of another class, so callers
    // need just one check.
    return qobject_cast<UI_CarbonFloatingToolBar*>(GUT_ActionTargetList::GetInstance()->FindTarget(name));
}

// The other panel loaders follow this pattern: find the panel, choose its section, and pass the
// layout's place along with the preset flag.
void QDSApplication::LoadPropertyBarState(UT_String const& name)
{
    if (QWidget* bar = GetPanel(UT_String(QDS_PanelCreators::s_propertyBar)))
        LoadWholeState(bar, LoadSection(name, QDS_PanelStates::s_propertyBarSection),
                       FittedLayout(name).windows[Entry::kPropertyBar], IsPresetName(name));
}

void QDSApplication::LoadSceneListDlgState(UT_String const& name)
{
    if (QWidget* list = GetPanel(UT_String(QDS_PanelCreators::s_sceneList)))
        LoadWholeState(list, LoadSection(name, QDS_PanelStates::s_sceneListSection),
                       FittedLayout(name).windows[Entry::kSceneList], IsPresetName(name));
}

void QDSApplication::LoadTemplateBrowserState(UT_String const& name)
{
    if (QWidget* browser = GetTemplateBrowser())
        LoadStateWithSplitters(browser, LoadSection(name, QDS_PanelStates::s_templateBrowserSection),
                               FittedLayout(name).windows[Entry::kTemplateBrowser],
                               QDS_PanelStates::s_templateBrowserSplitterCount, IsPresetName(name));
}

void QDSApplication::LoadDopeSheetState(UT_String const& name)
{
    if (QWidget* sheet = GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet)))
        LoadStateWithSplitters(sheet, LoadSection(name, QDS_PanelStates::s_exposureSheetSection),
                               FittedLayout(name).windows[Entry::kExposureSheet],
                               QDS_PanelStates::s_exposureSheetSplitterCount, IsPresetName(name));
}

void QDSApplication::LoadFunctionEditorState(UT_String const& name)
{
    if (QWidget* editor = GetPanel(UT_String(QDS_PanelCreators::s_functionEditor)))
        LoadWholeState(editor, LoadSection(name, QDS_PanelStates::s_functionEditorSection),
                       FittedLayout(name).windows[Entry::kFunctionEditor], IsPresetName(name));
}

void QDSApplication::LoadTimelineState(UT_String const& name)
{
    if (QWidget* timeline = GetPanel(UT_String(QDS_PanelCreators::s_timeline)))
        LoadStateWithSplitters(timeline, LoadSection(name, QDS_PanelStates::s_timelineSection),
                               FittedLayout(name).windows[Entry::kTimeline], QDS_PanelStates::s_timelineSplitterCount,
                               IsPresetName(name));
}

// The name serves only to tell a preset from other names; no section is made from it.
void QDSApplication::LoadDrawingBarState(UT_String const& name)
{
    if (UI_CarbonFloatingToolBar* bar = FloatingToolBar(UI_CarbonFloatingToolBar::kDrawingToolBarName))
        bar->RestoreState(IsPresetName(name));
}

void QDSApplication::LoadSceneOpBarState(UT_String const& name)
{
    if (UI_CarbonFloatingToolBar* bar = FloatingToolBar(QDS_PanelStates::s_sceneOperationBarName))
        bar->RestoreState(IsPresetName(name));
}

void QDSApplication::LoadEditorWindowState(UT_String const& name)
{
    // Editor windows follow the layout only for a layout's own name; anything else reads the stored states.
    bool const preset = m_layouts.count(name) != 0;
    PresetLayout const& layout = FittedLayout(name);
    // The editor windows are built anew here, so a window pointer taken before this call must not
    // be used after it. LeaveFullScreen therefore asks its environment for the window again.
    QDS_DocumentViews::DeleteEditorWindows(m_editorWindows);
    for (std::size_t which = 0; which < m_environments.size(); ++which) {
        if (!m_environments[which])
            continue;
        // The editors' places share the environments' indexes, so the two orders must agree.
        QDS_WindowInfo const& place = layout.windows[which];
        UT_String const section = EditorSection(name, which);
        // A preset decides visibility by itself. Otherwise the stored state wins, and the layout's
        // value serves only when none is stored.
        int const visibility =
            preset ? place.visibility
                   : PR_Preferences::GetInstance()->LoadUserPref(section, UT_String(kStateEntry), place.visibility);
        // Skipped before ShowEditor, so a hidden editor gets no window at all.
        if (visibility == UI_WindowState::eHidden)
            continue;
        CScrollDrawView* window = QDS_DocumentViews::ShowEditor(m_environments, which, m_workspace, m_editorWindows);
        UI_WindowState::Get()->LoadState(
            section, window, place.x, place.y, place.width, place.height,
            preset ? UI_WindowState::eNormal : static_cast<UI_WindowState::Visibility_t>(visibility), preset);
        // The followed widget is the sub-window frame around the editor, not the editor itself.
        // FollowWorkspace ignores it if a stored place put it elsewhere than the layout does.
        if (m_layoutArea && UI_WindowState::IsMDIWindow(window))
            m_layoutArea->FollowWorkspace(window->parentWidget(), place);
    }
    // Must come after the loop, when it is settled which editors have windows.
    QDS_ViewWiring::KeepAnActiveEditorWindow(m_environments, m_editorWindows);
}

void QDSApplication::SavePropertyBarState(UT_String const& name)
{
    QWidget* bar = GetPanel(UT_String(QDS_PanelCreators::s_propertyBar));
    // EnterFullScreen stores the places before it sets m_fullScreen, so its own call passes. Later
    // saves are held back, since they would overwrite the places that LeaveFullScreen loads.
    if (bar && !m_fullScreen)
        UI_WindowState::Get()->SaveState(SaveSection(name, QDS_PanelStates::s_propertyBarSection), bar);
}

void QDSApplication::SaveSceneListState(UT_String const& name)
{
    QWidget* list = GetPanel(UT_String(QDS_PanelCreators::s_sceneList));
    // EnterFullScreen hides a visible scene list, so a save during full screen would not reflect
    // the user's choice.
    if (list && !m_fullScreen)
        UI_WindowState::Get()->SaveState(SaveSection(name, QDS_PanelStates::s_sceneListSection), list);
}

void QDSApplication::SaveTemplateBrowserState(UT_String const& name)
{
    QWidget* browser = GetTemplateBrowser();
    if (browser && !m_fullScreen)
        SaveStateWithSplitters(browser, SaveSection(name, QDS_PanelStates::s_templateBrowserSection));
}

void QDSApplication::SaveDopeSheetState(UT_String const& name)
{
    QWidget* sheet = GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet));
    if (sheet && !m_fullScreen)
        SaveStateWithSplitters(sheet, SaveSection(name, QDS_PanelStates::s_exposureSheetSection));
}

void QDSApplication::SaveFunctionEditorState(UT_String const& name)
{
    if (QWidget* editor = GetPanel(UT_String(QDS_PanelCreators::s_functionEditor)))
        UI_WindowState::Get()->SaveState(SaveSection(name, QDS_PanelStates::s_functionEditorSection), editor);
}

void QDSApplication::SaveTimelineState(UT_String const& name)
{
    if (QWidget* timeline = GetPanel(UT_String(QDS_PanelCreators::s_timeline)))
        SaveStateWithSplitters(timeline, SaveSection(name, QDS_PanelStates::s_timelineSection));
}

void QDSApplication::SaveDrawingBarState(UT_String const& name)
{
    (void)name; // the bar keeps one place of its own
    if (UI_CarbonFloatingToolBar* bar = FloatingToolBar(UI_CarbonFloatingToolBar::kDrawingToolBarName))
        bar->SaveState();
}

void QDSApplication::SaveSceneOpBarState(UT_String const& name)
{
    (void)name;
    if (UI_CarbonFloatingToolBar* bar = FloatingToolBar(QDS_PanelStates::s_sceneOperationBarName))
        bar->SaveState();
}

void QDSApplication::SaveEditorWindowState(UT_String const& name)
{
    // An empty environment slot leaves its section untouched, while an environment without a
    // window is recorded as hidden. Without that record, an older stored state could bring a
    // closed editor back at the next load that is not a preset.
    for (std::size_t which = 0; which < m_environments.size(); ++which) {
        QDSEditorEnvironment const* environment = m_environments[which];
        if (!environment)
            continue;
        UT_String const section = EditorSection(name, which);
        if (CScrollDrawView* window = environment->GetEditorWindow())
            UI_WindowState::Get()->SaveState(section, window);
        else
            PR_Preferences::GetInstance()->StoreUserPref(section, UT_String(kStateEntry), UI_WindowState::eHidden);
    }
}

void QDSApplication::LoadDefaultToolbarPos()
{
    if (m_mainWindow)
        QDS_PanelStates::DockToolBarsAtDefaultPlaces(*m_mainWindow);
}
