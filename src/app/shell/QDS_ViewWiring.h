#pragma once

#include <array>
#include <cstddef>
#include <vector>

class CScrollDrawView;
class DT_ToolManager;
class QDSEditorEnvironment;

// The application's reach into the editors: the canvas back end of the editor windows, the OpenGL context all
// OpenGL canvases share, the editor environments and their tool managers. Kept in one place, so that the rest of the
// shell reaches the editor views through these few calls alone.
namespace QDS_ViewWiring {

using Environments = std::array<QDSEditorEnvironment*, 4>;
// The places of the environments in Environments.
constexpr size_t kDrawing = 0;
constexpr size_t kCamera = 1;
constexpr size_t kTop = 2;
constexpr size_t kSide = 3;

// Editor windows build OpenGL canvases when set, plain-widget canvases otherwise.
void SetUseOpenGL(bool useOpenGL);
void DestroyCommonGLContext();
void DeleteEnvironment(QDSEditorEnvironment* environment);
void DeleteEditorWindow(CScrollDrawView* window);
// The editor window that view commands reach: the one whose canvas is the chain of command's active view. It stays
// so while a floating tool bar, a panel or another window has the keyboard focus. Null when none is.
CScrollDrawView* ActiveEditorWindow(std::vector<CScrollDrawView*> const& editorWindows);
// Makes the window's canvas the active view; null makes none active.
void MakeActiveEditorWindow(CScrollDrawView* window);
// Keeps an active editor while there are editor windows: the drawing editor's window when it is shown, else the
// first window.
void KeepAnActiveEditorWindow(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows);
// Whether the drawing environment is shown in the active editor window.
bool DrawingViewInFocus(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows);
DT_ToolManager* CurrentToolManager(Environments const& environments, bool drawingViewInFocus);
// Playback started or stopped: the drawing environment's drawing tools and the camera environment's scene-planning
// tools hear of it.
void TellPlayback(Environments const& environments, bool started);

} // namespace QDS_ViewWiring
