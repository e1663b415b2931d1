#pragma once

#include <Qt>

#include <array>

class QMainWindow;

// Where the panels keep their places in the preferences, and the tool bars' default docking. The loaders and savers
// themselves are members of the application (QDS_PanelStates.cpp), which owns the panels.
namespace QDS_PanelStates {

// The preference sections of the panels, each preceded by the layout prefix (empty for the panels' own places).
inline constexpr char s_propertyBarSection[] = "Property Bar";
inline constexpr char s_sceneListSection[] = "Scene List";
inline constexpr char s_templateBrowserSection[] = "Template Browser";
inline constexpr char s_exposureSheetSection[] = "Exposure Sheet";
inline constexpr char s_functionEditorSection[] = "Function Editor";
inline constexpr char s_timelineSection[] = "TimeLine";
// The object name of the floating scene-operation bar (its tool bar definition's id).
inline constexpr char s_sceneOperationBarName[] = "scene_toolbar";
// The editors' words in "Editor %s", in the order of the environments.
inline constexpr std::array<char const*, 4> s_editorWords{"drawing", "camera", "top", "side"};

// How many splitter sizes each panel's layout entry hands to its splitters.
inline constexpr int s_exposureSheetSplitterCount = 4;
inline constexpr int s_templateBrowserSplitterCount = 4;
inline constexpr int s_timelineSplitterCount = 3;

// The docked tool bars the default docking places: dock windows of this class, or of one derived from it.
inline constexpr char s_dockedToolBarClass[] = "GUT_ToolBar";
struct ToolBarPlace
{
    char const* name;
    Qt::ToolBarArea area;
    int index;
};
inline constexpr std::array<ToolBarPlace, 8> s_defaultToolBarPlaces{{
    {"drawing_toolbar", Qt::LeftToolBarArea, 0},
    {"scene-operation_toolbar", Qt::LeftToolBarArea, 1},
    {"main_toolbar", Qt::TopToolBarArea, 0},
    {"playback_toolbar", Qt::TopToolBarArea, 1},
    {"onionSkin_toolbar", Qt::TopToolBarArea, 3},
    {"grid_toolbar", Qt::TopToolBarArea, 4},
    {"peg_toolbar", Qt::TopToolBarArea, 5},
    {"scene-view_toolbar", Qt::TopToolBarArea, 6},
}};

// Puts the docked tool bars of the table at their places, in one row per area and in the order of their indexes,
// then shows every docked tool bar; other tool bars are not touched.
void DockToolBarsAtDefaultPlaces(QMainWindow& mainWindow);

} // namespace QDS_PanelStates
