// The scene-planning tool manager's side of the scene views and of the document: routing mouse messages and keys
// to the current tool, the cursor, picking, the camera list, the notifications it follows and its tool commands.

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"

#include "document/commands/DC_CameraElementCommand.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/resources/RM_CursorManager.h"
#include "uikit/toolbars/CameraListWidget.h"

#include <exception>
#include <optional>

// --- Messages from the views -------------------------------------------------------------------------------------

bool SP_ScenePlanningToolManager::HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags,
                                                    UT_Point const* points, float* pressures, int count,
                                                    PL_Window const&)
{
    // Runs before m_currentTool is tested, so the message goes to the tool that the override
    // leaves current.
    OverrideTool();
    // False tells the view that the message wasn't used. The later code reads points[0] and
    // points[count - 1], so at least one point is required.
    if (!m_currentTool || m_playbackActive || !points || count <= 0)
        return false;
    // The tool's feedback goes into the view's canvas, whatever pass last borrowed its drawing context.
    std::optional<GR_GraphicOpsCanvas> binding;
    // The binding lives to the end of the method, so it covers both the tool's handling and a
    // reset after a failure. With no view or no visual canvas it stays empty and the tool still
    // gets the message.
    if (m_currentView)
        if (VS_Canvas* visual = m_currentView->GetVisualCanvas())
            binding.emplace(m_currentView->GetGrOps(), visual);
    // Measures from the press to the newest point of the batch, not from the previous move, so
    // slow movement adds up. The limit applies to the squared distance: 3 across and 4 down
    // compares 25 with it. This comes before the dispatch so that the move which crosses the limit
    // reaches the tool as well.
    if (message == MouseMove && !m_dragStarted) {
        double const dx = m_mouseDownPoint.x - points[count - 1].x;
        double const dy = m_mouseDownPoint.y - points[count - 1].y;
        if (dx * dx + dy * dy > _m_movementThreshold)
            m_dragStarted = true;
    }
    try {
        DispatchToolMessage(message, flags, points, pressures, count);
    } catch (std::exception const& error) {
        // A tool that throws is reset, and the message still counts as handled: the redraw below
        // runs and the method returns true.
        RecoverFromToolFailure(error.what());
    }
    // The override is worked out again once the tool has finished with the release, not before, so
    // that the tool which took the press also gets its release.
    if (message == LeftButtonUp)
        OverrideTool();
    // Moves of the grabber and zoom tools are the one case without a general redraw. Everything
    // else redraws all views, including a move too short to be passed on.
    if (message != MouseMove || (m_currentToolId != kGrabber && m_currentToolId != kZoom))
        InvalidateAllViews();
    return true;
}

void SP_ScenePlanningToolManager::DispatchToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags,
                                                      UT_Point const* points, float* pressures, int count)
{
    // HandleToolMessage has already tested the current tool and the point count, so neither is
    // tested again here.
    SP_CanvasToolContext& context = *m_toolContext;
    SP_CanvasTool& tool = *m_currentTool;
    switch (message) {
    case LeftButtonDown:
        // The press point and the flag are set before the tool runs, so they hold for the new
        // press even if the tool throws.
        m_mouseDownPoint = points[0];
        m_dragStarted = false;
        // A device that gives no pressures counts as pressing with 1.0.
        tool.OnLButtonDown(context, flags, points[0], pressures ? pressures[0] : 1.0f);
        break;
    case LeftButtonUp:
        tool.OnLButtonUp(context, flags, points[0]);
        break;
    case MouseMove:
        // Until the press has turned into a drag, moves are dropped, so a slightly shaky click
        // doesn't shift anything. Afterwards the tool gets the whole batch of points, not just the
        // newest.
        if (m_dragStarted)
            tool.OnMouseMove(context, flags, points, pressures, static_cast<unsigned>(count));
        break;
    case DoubleClick:
        tool.OnLButtonDblClk(context, flags, points[0]);
        break;
    case RightButtonUp:
        tool.OnRButtonUp(context, flags, points[0]);
        break;
    }
}

// Called from inside catch blocks, so it must not throw a std::exception of its own: one raised by
// the reset is caught and reported as a second failure.
void SP_ScenePlanningToolManager::RecoverFromToolFailure(char const* what)
{
    GUT_ReportCommandFailure(what);
    if (!m_currentTool)
        return;
    try {
        m_currentTool->ResetTool(*m_toolContext);
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

bool SP_ScenePlanningToolManager::OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const&)
{
    OverrideTool();
    if (!m_currentTool)
        return false;
    bool used = false;
    try {
        // If the tool throws, this assignment never happens, so the key is returned as unused.
        used = m_currentTool->OnKeyDown(*m_toolContext, key, autoRepeat);
    } catch (std::exception const& error) {
        RecoverFromToolFailure(error.what());
    }
    if (used)
        InvalidateAllViews();
    return used;
}

bool SP_ScenePlanningToolManager::OnKeyUp(PL_Keyboard::Key key)
{
    OverrideTool();
    bool used = false;
    // Only the transform tool is told about key releases; for any other tool the key is returned
    // as unused.
    if (m_currentToolId == kTransform && m_currentTool) {
        try {
            used = m_currentTool->OnKeyUp(*m_toolContext, key);
        } catch (std::exception const& error) {
            RecoverFromToolFailure(error.what());
        }
    }
    // Unlike OnKeyDown, this redraws whether or not the key was used, since OverrideTool has run
    // for the release in either case.
    InvalidateAllViews();
    return used;
}

void SP_ScenePlanningToolManager::SetCurrentCursor(UT_Point const& point)
{
    if (!m_currentView)
        return;
    // The arrow stays when there is no tool or while playback runs.
    int cursor = SP_CanvasTool::s_arrowCursor;
    if (m_currentTool && !m_playbackActive) {
        // In the middle of an interaction the tool picks its cursor from the point alone. Picking
        // is left out because BuildPickingCanvas refuses to rebuild its canvas during that time.
        if (m_currentTool->InInteractiveMode())
            cursor = m_currentTool->GetInteractiveCursor(*m_toolContext, point);
        else
            cursor = m_currentTool->GetCursor(*m_toolContext, m_currentView->PerformPicking(point, true));
    }
    RM_CursorManager::Instance().ChangeCursor(static_cast<RM_CursorManager::Cursor>(cursor),
                                              m_currentView->GetWindow());
}

void SP_ScenePlanningToolManager::OnInteractivePlaybackStart()
{
    // While this is set, HandleToolMessage refuses mouse messages and SetCurrentCursor shows the
    // arrow. The key handlers don't look at it.
    m_playbackActive = true;
}

void SP_ScenePlanningToolManager::OnInteractivePlaybackStop()
{
    m_playbackActive = false;
}

// --- Picking -----------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::PerformPicking(SP_CanvasToolContext&, SP_CanvasTool* tool, UT_Point const& point,
                                                 bool tolerance)
{
    if (!tool)
        return;
    // Without a view this counts as a miss, and like a click on nothing it empties the tool's
    // selection.
    SP_PickableObject* picked = m_currentView ? m_currentView->PerformPicking(point, tolerance) : nullptr;
    if (picked)
        picked->PerformSelection(tool);
    else
        tool->SetEmptySelection();
    // Sent after both a hit and a miss, once the selection is settled, so that listeners see the
    // new state and also learn of a cleared one.
    tool->NotifyForNewSelection();
}

bool SP_ScenePlanningToolManager::BuildPickingCanvas(CSceneView* view)
{
    // During an interaction the picking canvas is left as it is; false tells the caller that
    // nothing was built.
    if ((m_currentTool && m_currentTool->InInteractiveMode()) || !view)
        return false;
    return view->BuildPickingCanvas();
}

void SP_ScenePlanningToolManager::NotifyForNewSelection()
{
    AS_CellIteratorObserverData data{1, -1};
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, data);
}

// --- Cameras -----------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::SetCurrentCamera(AS_CameraLevelObj* camera)
{
    // A null camera leaves the views as they are. OnUpdateDopeSheetObj relies on this when its
    // cast finds that the level isn't a camera.
    if (!camera)
        return;
    for (CSceneView* view : {m_cameraView.data(), m_topView.data(), m_sideView.data()})
        if (view)
            if (VL_View* parameters = view->GetViewParameters())
                parameters->SetCamera(camera);
    // Rebuilds the list so that its marked row follows. The row comes from the scene's current
    // camera, not from the argument, so the scene has to be updated before this call.
    OnDropdownCameraList();
    InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnDropdownCameraList()
{
    // Emptied before any early return, so that no row keeps pointing to a camera of a scene that
    // is gone.
    m_cameraListLevels.clear();
    if (!m_cameraList)
        return;
    m_cameraList->clear();
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    if (!scene)
        return;
    AS_CameraLevelObj* defaultCamera = scene->GetDefaultCamera();
    // Row 0 is filled even when there is no default camera, with an empty name and a null pointer.
    // This keeps the rows of the widget and the keys of the map in step.
    m_cameraList->insertItem(defaultCamera ? defaultCamera->GetDecoratedLevelName() : UT_String());
    m_cameraListLevels[0] = defaultCamera;
    // The walk uses an iterator of its own, so the global one isn't stepped through the levels.
    AS_CellIterator iterator(AS_GlobalCellIteratorObservable);
    if (iterator.BeginVisibleFullIteration(true)) {
        do {
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(iterator.GetCurrentLevelPtr())) {
                // The count before the insertion is the row that the new item will get: with only
                // the default camera listed it is 1. Swapping these two lines would shift every
                // key by one.
                m_cameraListLevels[m_cameraList->count()] = camera;
                m_cameraList->insertItem(camera->GetDecoratedLevelName());
            }
        } while (iterator.NextLevel());
    }
    // Row 0, the default camera, stays marked when no listed camera is the current one.
    unsigned long current = 0;
    for (auto const& [row, camera] : m_cameraListLevels)
        if (camera == scene->GetCurrentCamera())
            current = static_cast<unsigned long>(row);
    m_cameraList->setCurrentItem(current);
}

void SP_ScenePlanningToolManager::OnSelectionChangedCameraList()
{
    if (!m_cameraList || !m_animationSet)
        return;
    // An unknown row and a row 0 without a camera both end as null and are ignored below.
    auto const found = m_cameraListLevels.find(m_cameraList->currentItem());
    AS_CameraLevelObj* camera = found != m_cameraListLevels.end() ? found->second : nullptr;
    CDopeSheetObj* scene = m_animationSet->GetCurrentDopeSheet();
    // Choosing the camera that is already current stops here, so it adds no step to the history.
    if (!camera || !scene || camera == scene->GetCurrentCamera())
        return;
    AS_CameraLevelObj* current = scene->GetCurrentCamera();
    // Passes the old camera along with the new one, or an empty level id if there was none. The
    // views aren't touched here; SetCurrentCamera changes them when a kCurrentCameraSet update
    // arrives.
    DC_SetCurrentCameraCommand command(m_animationSet, scene->GetId(),
                                       current ? current->GetLevelId() : DopeSheetLevelId(), camera->GetLevelId());
    try {
        m_animationSet->GetUndoRedoManager()->ExecuteCommand(&command, command.GetLabel());
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

// --- Following the document --------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::RefreshTools()
{
    // The second argument tells the tools apart: false for the one in use, true for the base tool
    // waiting behind an override. Both are refreshed so that the waiting one isn't out of date
    // when it returns.
    if (m_currentTool)
        m_currentTool->Refresh(*m_toolContext, false);
    if (m_overrideActive && m_baseCurrentTool)
        m_baseCurrentTool->Refresh(*m_toolContext, true);
}

void SP_ScenePlanningToolManager::OnUpdateCellIterator(AS_CellIteratorObserverData const& data)
{
    switch (data.m_code) {
    case 1: {
        // Remembered so that a redraw of all views is asked for only if the steps below end with a
        // different tool.
        SP_CanvasTool* const before = m_currentTool;
        // Selects the current id again, so that the choice is made anew for the changed selection.
        // This is skipped during an override, which must not be replaced by it.
        if (!m_overrideActive)
            SelectTool(static_cast<ToolEnum>(m_currentToolId));
        OverrideTool();
        RefreshTools();
        if (m_currentTool != before)
            InvalidateAllViews();
        break;
    }
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
        RefreshTools();
        break;
    default:
        break;
    }
}

void SP_ScenePlanningToolManager::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    using Data = AS_DopeSheetUpdateData;
    switch (data.m_category) {
    case Data::kLevelCategory:
        // The camera list holds level pointers and names, so it is rebuilt whenever levels come or
        // go. A rename matters only for a camera, as other levels aren't listed.
        if (data.m_kind == Data::kLevelsRemoved || data.m_kind == Data::kLevelsAdded ||
            data.m_kind == Data::kLevelsCreated)
            OnDropdownCameraList();
        else if (data.m_kind == Data::kLevelRenamed && dynamic_cast<AS_CameraLevelObj*>(data.m_level))
            OnDropdownCameraList();
        break;
    case Data::kTimingCategory:
        if (data.m_kind == Data::kTimingChanged || data.m_kind == Data::kCellsRemoved)
            RefreshTools();
        break;
    case Data::kScenePlanningCategory:
        RefreshTools();
        // The tools are refreshed for any update of this category, but the views change camera
        // only for this kind.
        if (data.m_kind == Data::kCurrentCameraSet)
            SetCurrentCamera(dynamic_cast<AS_CameraLevelObj*>(data.m_level));
        break;
    default:
        break;
    }
}

void SP_ScenePlanningToolManager::OnUpdateSPSettings(SPO_SettingsUpdateData const&) {}

// --- Tool commands -----------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::ChooseTool(ToolEnum id)
{
    // This manager takes over before the tool is selected, and the override is applied last, on
    // top of the newly selected base tool.
    SetCurrentToolManager(true);
    SelectTool(id);
    OverrideTool();
    InvalidateAllViews();
}

void SP_ScenePlanningToolManager::UpdateToolCommand(GUT_CmdUI* cmdUI, ToolEnum id, bool checkNeedsEnabled)
{
    // A tool this program does not have yet is offered nowhere.
    bool const needsSelection = id == kRotate || id == kScale || id == kSkew || id == kMotion;
    // The tool must exist, and the four that work on a selection must also be usable now. Zoom,
    // for example, needs only to exist, while scale is disabled as soon as ToolShouldBeEnabled
    // refuses it.
    cmdUI->SetEnabled(GetTool(id) && (!needsSelection || ToolShouldBeEnabled(id)));
    // A tool is shown as chosen only while this manager is the current one. With checkNeedsEnabled
    // set, a current tool that can't be used right now loses its mark too.
    bool const on = IsCurrentToolManager() && m_currentToolId == id &&
                    (!checkNeedsEnabled || ToolShouldBeEnabled(static_cast<ToolEnum>(m_currentToolId)));
    cmdUI->SetCheck(on, true);
}

void SP_ScenePlanningToolManager::OnSceneSelectTool()
{
    ChooseTool(kSelect);
}

void SP_ScenePlanningToolManager::OnUpdateSceneSelectTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kSelect, true);
}

void SP_ScenePlanningToolManager::OnTransformTool()
{
    ChooseTool(kTransform);
}

void SP_ScenePlanningToolManager::OnUpdateTransformTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kTransform, true);
}

void SP_ScenePlanningToolManager::OnRotateTool()
{
    ChooseTool(kRotate);
}

void SP_ScenePlanningToolManager::OnUpdateRotateTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kRotate, true);
}

void SP_ScenePlanningToolManager::OnScaleTool()
{
    ChooseTool(kScale);
}

void SP_ScenePlanningToolManager::OnUpdateScaleTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kScale, true);
}

void SP_ScenePlanningToolManager::OnSkewTool()
{
    ChooseTool(kSkew);
}

void SP_ScenePlanningToolManager::OnUpdateSkewTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kSkew, true);
}

void SP_ScenePlanningToolManager::OnMotionTool()
{
    ChooseTool(kMotion);
}

void SP_ScenePlanningToolManager::OnUpdateMotionTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kMotion, true);
}

void SP_ScenePlanningToolManager::OnSceneZoomTool()
{
    ChooseTool(kZoom);
}

void SP_ScenePlanningToolManager::OnUpdateSceneZoomTool(GUT_CmdUI* cmdUI)
{
    // False keeps the mark for as long as zoom is the current tool, whatever ToolShouldBeEnabled
    // says; the grabber does the same.
    UpdateToolCommand(cmdUI, kZoom, false);
}

void SP_ScenePlanningToolManager::OnSceneGrabberTool()
{
    ChooseTool(kGrabber);
}

void SP_ScenePlanningToolManager::OnUpdateSceneGrabberTool(GUT_CmdUI* cmdUI)
{
    UpdateToolCommand(cmdUI, kGrabber, false);
}

void SP_ScenePlanningToolManager::OnCycleRotate()
{
    // The group decides which of its tools comes next, so no tool id is given here.
    CycleThroughToolGroupAndSelect(m_toolGroups.at(0));
    SetCurrentToolManager(true);
}
