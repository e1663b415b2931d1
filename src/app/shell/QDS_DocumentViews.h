#pragma once

#include "app/shell/QDS_ViewWiring.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <cstddef>
#include <functional>
#include <vector>

class CAnimationSetObj;
class CScrollDrawView;
class DT_ToolManager;
class QWidget;
class SPO_SettingsMgr;

// The editors of one open project: the four environments around its animation set, the tool managers they share,
// and the editor windows that show them. Built when a project stands and torn down before it goes; a build that
// fails part-way leaves nothing behind.
namespace QDS_DocumentViews {

// Makes the scene-planning tool manager of a project; until one is installed the scene editors have none.
using ScenePlanningToolManagerCreator = std::function<DT_ToolManager*(CAnimationSetObj*, SPO_SettingsMgr*)>;
UT_Hook<ScenePlanningToolManagerCreator>& ScenePlanningToolManagerCreatorHook();

using QDS_ViewWiring::kCamera;
using QDS_ViewWiring::kDrawing;
using QDS_ViewWiring::kSide;
using QDS_ViewWiring::kTop;

// Fills the empty environments (drawing, camera, top, side) and registers the drawing view as a named action target.
// Throws what the construction threw, with the environments empty again.
void BuildEnvironments(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings,
                       QDS_ViewWiring::Environments& environments);
// Unregisters the drawing view and deletes the environments, which lets go of the tool managers.
void DeleteEnvironments(QDS_ViewWiring::Environments& environments);

// Opens a window in the workspace showing the environment at its default place (or where the user left it), and
// appends it to the windows. The window leaves the list itself when it is destroyed.
CScrollDrawView* ShowEditor(QDS_ViewWiring::Environments const& environments, size_t which, QWidget* workspace,
                            std::vector<CScrollDrawView*>& windows);
// Deletes the windows, always the first one, until none is left.
void DeleteEditorWindows(std::vector<CScrollDrawView*>& windows);
// Deletes one editor window, which stores its place and leaves the list itself, then its empty workspace frame.
void CloseEditorWindow(CScrollDrawView* window);
// The preference section of an editor's place: "Editor drawing", "Editor camera", "Editor top", "Editor side".
UT_String EditorStateSection(size_t which);

} // namespace QDS_DocumentViews
