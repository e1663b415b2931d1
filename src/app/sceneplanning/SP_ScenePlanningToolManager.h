#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/CSceneView.h"
#include "document/planning/SPO_SettingsObserverInterface.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "foundation/units/UT_Point.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class AS_CameraLevelObj;
class AS_PegLevelObj;
class C3DFunctionPoint;
class C3DPoint;
class SP_CopyPaste;
class UT_ComplexCommand;
struct SP_SplinePointClipboardInfo;
struct SP_SplinePointPasteSpec;
class CAnimationSetObj;
class CameraListWidget;
class SP_PickableObject;
class SPO_SettingsMgr;

// The tool manager of the camera, top and side views, twin of the drawing tool manager. It owns the canvas tools and
// their one context, decides which tool gets the mouse and keys (the chosen one, or a temporary tool while Space,
// Control+Space or Command is held), filters small pointer moves, sets the cursor from what lies under the pointer,
// and keeps the tool bars' camera list in step with the scene's cameras. Menus and tool bars reach it under the
// action-target name "ScenePlanningToolManager".
//
// The tools register a factory under their number before a manager is built; a number without one has no tool.
class SP_ScenePlanningToolManager : public DT_ScenePlanningToolManagerInterface,
                                    public CScenePlanningViewsInterface,
                                    public AS_CellIteratorObserverInterface,
                                    public AS_DopeSheetObserverInterface,
                                    public SPO_SettingsObserverInterface
{
    Q_OBJECT

public:
    enum ToolEnum
    {
        kNoTool = 0,
        kSelect = 1,
        kTransform = 2,
        kRotate = 3,
        kScale = 4,
        kSkew = 5,
        kMotion = 6,
        kGrabber = 7,
        kZoom = 8,
    };
    using ToolFactory = std::function<std::unique_ptr<SP_CanvasTool>()>;

    // The tools one cycle command steps through, and the one remembered (0 until then).
    class SP_ToolGroup
    {
    public:
        void Append(int id) { m_toolIds.push_back(id); }
        int GetToolIndex(int id) const;
        // The entry at index modulo the number of entries.
        int GetToolAt(int index) const;
        // Remembers the id only when it is an entry; its index, or -1.
        int SetActive(int id);
        int GetActive() const { return m_activeTool; }
        int GetToolCount() const { return static_cast<int>(m_toolIds.size()); }

    private:
        std::vector<int> m_toolIds;
        int m_activeTool = 0;
    };

    // The squared distance in device pixels the pointer must exceed from the button-down point before moves count.
    static double const _m_movementThreshold;

    // Puts the factory under the number (an empty one removes it) and returns the one it replaces.
    static ToolFactory RegisterTool(ToolEnum id, ToolFactory factory);

    SP_ScenePlanningToolManager(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings);
    ~SP_ScenePlanningToolManager() override;

    // Set up by the application when it builds a project's views.
    void SetCameraView(CSceneView* view) override;
    void SetTopView(CSceneView* view) override;
    void SetSideView(CSceneView* view) override;
    void SetCameraList(CameraListWidget* list) override;
    CameraListWidget* GetCameraList() const override;
    void SetTimelineCommandHandler(TL_CommandHandlerQT* handler) override;
    TL_CommandHandlerQT* GetTimelineCommandHandler() const override { return m_timelineCommandHandler; }

    void SetCurrentView(CSceneView* view) override;
    bool HasCameraView() const override { return !m_cameraView.isNull(); }
    CSceneView* GetCurrentView() const { return m_currentView; }
    int GetCurrentViewType() const { return m_currentViewType; }
    CSceneView* GetViewWithFocus() const;
    void InvalidateAllViews();
    void InvalidateCurrentView();

    bool SelectTool(ToolEnum id);
    SP_CanvasTool* GetCurrentTool() const { return m_currentTool; }
    SP_CanvasTool* GetBaseCurrentTool() const { return m_baseCurrentTool; }
    SP_CanvasTool* GetTool(ToolEnum id) const;
    int GetCurrentToolID() const override { return m_currentToolId; }
    bool IsOverrideActive() const { return m_overrideActive != 0; }
    bool ToolShouldBeEnabled(ToolEnum id) const;
    // Starts or ends the temporary tool the held keys ask for; whether the current tool changed.
    bool OverrideTool();
    void CycleThroughToolGroupAndSelect(SP_ToolGroup const& group);
    std::vector<SP_ToolGroup> const& GetToolGroups() const { return m_toolGroups; }
    void HintApplyOnFunction(bool& motionPath, bool& scale, bool& rotation, bool& skew) const override;
    bool IsTransformToolCurrent() const override;
    SP_CanvasToolContext& GetToolContext() { return *m_toolContext; }
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }

    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text) override;
    bool HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags, UT_Point const* points,
                           float* pressures, int count, PL_Window const& window) override;
    void ResetCurrentTool() override;
    void SetCurrentCursor(UT_Point const& point) override;
    void OnInteractivePlaybackStart() override;
    void OnInteractivePlaybackStop() override;

    // Picks in the current view for the tool: the hit object selects itself on the tool, or the tool's selection
    // empties; then the tool tells everyone.
    void PerformPicking(SP_CanvasToolContext& context, SP_CanvasTool* tool, UT_Point const& point, bool tolerance);
    // Leaves the picking image alone while the current tool is interactive.
    bool BuildPickingCanvas(CSceneView* view);
    // Tells the observers of the global cell iterator, all but this manager, that the selection changed.
    void NotifyForNewSelection();

    void SetCurrentCamera(AS_CameraLevelObj* camera);
    // Row of the camera list to camera, for the tests and the tool bars.
    std::map<int, AS_CameraLevelObj*> const& GetCameraListLevels() const { return m_cameraListLevels; }

    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;
    void OnUpdateSPSettings(SPO_SettingsUpdateData const& data) override;

public slots:
    void OnDropdownCameraList();
    void OnSelectionChangedCameraList();

    void OnSceneSelectTool();
    void OnUpdateSceneSelectTool(GUT_CmdUI* cmdUI);
    void OnTransformTool();
    void OnUpdateTransformTool(GUT_CmdUI* cmdUI);
    void OnRotateTool();
    void OnUpdateRotateTool(GUT_CmdUI* cmdUI);
    void OnScaleTool();
    void OnUpdateScaleTool(GUT_CmdUI* cmdUI);
    void OnSkewTool();
    void OnUpdateSkewTool(GUT_CmdUI* cmdUI);
    void OnMotionTool();
    void OnUpdateMotionTool(GUT_CmdUI* cmdUI);
    void OnSceneZoomTool() override;
    void OnUpdateSceneZoomTool(GUT_CmdUI* cmdUI) override;
    void OnSceneGrabberTool() override;
    void OnUpdateSceneGrabberTool(GUT_CmdUI* cmdUI) override;
    void OnCycleRotate();

    // Display toggles of the scene views.
    void OnShowAllPegs();
    void OnUpdateShowAllPegs(GUT_CmdUI* cmdUI);
    void OnShowPivotPath();
    void OnUpdateShowPivotPath(GUT_CmdUI* cmdUI);
    void OnShowPegGhosts();
    void OnUpdateShowPegGhosts(GUT_CmdUI* cmdUI);
    void OnShowElementsArms();
    void OnUpdateShowElementsArms(GUT_CmdUI* cmdUI);
    void OnShowFrames();
    void OnUpdateShowFrames(GUT_CmdUI* cmdUI);
    void OnDisableAllEffects();
    void OnUpdateDisableAllEffects(GUT_CmdUI* cmdUI);
    void OnSelectCurrentCamera();
    void OnUpdateSelectCurrentCamera(GUT_CmdUI* cmdUI);
    void OnPegOnlyMode();
    void OnUpdatePegOnlyMode(GUT_CmdUI* cmdUI);
    // Mirror the current element, or the current peg's scale at the current frame.
    void OnElementFlipVertical();
    void OnUpdateElementFlipVertical(GUT_CmdUI* cmdUI);
    void OnElementFlipHorizontal();
    void OnUpdateElementFlipHorizontal(GUT_CmdUI* cmdUI);
    void OnPreviousSplinePoint();
    void OnUpdatePreviousSplinePoint(GUT_CmdUI* cmdUI);
    void OnNextSplinePoint();
    void OnUpdateNextSplinePoint(GUT_CmdUI* cmdUI);
    void OnDeleteSplinePoint();
    // A keyframe on the current peg at the current frame, for the functions of the chosen tool, with a hold key
    // before it, after it or on both sides.
    void OnAddLeftKeyframe();
    void OnUpdateAddLeftKeyframe(GUT_CmdUI* cmdUI);
    void OnAddRightKeyframe();
    void OnUpdateAddRightKeyframe(GUT_CmdUI* cmdUI);
    void OnAddBothKeyframe();
    void OnUpdateAddBothKeyframe(GUT_CmdUI* cmdUI);

    // Edit commands: a motion-path point is deleted here, anything else goes to the timeline.
    void OnClear() override;
    void OnUpdateClear(GUT_CmdUI* cmdUI) override;
    void selectAll() override;
    void updateSelectAll(GUT_CmdUI* cmdUI) override;
    void deselect() override;
    void updateDeselect(GUT_CmdUI* cmdUI) override;

    // Edit commands on the selected motion-path point, or else on whole levels at the current frame.
    void cut() override;
    void updateCut(GUT_CmdUI* cmdUI) override;
    void copy() override;
    void updateCopy(GUT_CmdUI* cmdUI) override;
    void paste() override;
    void updatePaste(GUT_CmdUI* cmdUI) override;
    void OnEditPasteSpecial() override;
    void OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI) override;
    virtual void OnEditPasteSpecialAgain();
    virtual void OnUpdateEditPasteSpecialAgain(GUT_CmdUI* cmdUI);

public:
    // Pastes the copied motion-path point onto the selected one through the chosen tool; special asks which parts.
    int PerformPastePoint(bool special);
    // The edits of a pasted point's parts, for the current peg's selected point: added to the group, or, without
    // one, done at once as one step of the history.
    void PastePointMotion(UT_ComplexCommand* group, C3DPoint const& position, SP_SplinePointPasteSpec& spec,
                          AS_PegLevelObj* peg, C3DFunctionPoint* point);
    void PastePointMotionProperties(UT_ComplexCommand* group, SP_SplinePointClipboardInfo const& info,
                                    SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg, C3DFunctionPoint* point);
    void PastePointPivot(UT_ComplexCommand* group, C3DPoint const& pivot, SP_SplinePointPasteSpec& spec,
                         AS_PegLevelObj* peg, C3DFunctionPoint* point);
    void PastePointRotation(UT_ComplexCommand* group, float rotation, SP_SplinePointPasteSpec& spec,
                            AS_PegLevelObj* peg, C3DFunctionPoint* point);
    void PastePointScale(UT_ComplexCommand* group, float scaleEW, float scaleNS, SP_SplinePointPasteSpec& spec,
                         AS_PegLevelObj* peg, C3DFunctionPoint* point);
    SP_CopyPaste& GetCopyPaste() { return *m_copyPaste; }

    void PerformDelete(bool fromCut);
    // A selected motion-path point other than the first and the last.
    bool IsDeletePossible() const;
    // Selects the path point step places from the selected one (or the first or last from the selected peg); a
    // step off either end of the path selects nothing.
    void NavigateSplinePoints(int step);

private:
    void SetupToolGroups();
    void InitPredefinedTools();
    void RefreshTools();
    void ChooseTool(ToolEnum id);
    void UpdateToolCommand(GUT_CmdUI* cmdUI, ToolEnum id, bool checkNeedsEnabled);
    void FlipCurrentLevel(bool vertical);
    void AddKeyframes(bool left, bool right);
    void DispatchToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags, UT_Point const* points,
                             float* pressures, int count);
    // Reports what a tool handler threw and resets the tool, so that no tool stays interactive.
    void RecoverFromToolFailure(char const* what);

    std::unique_ptr<SP_CanvasToolContext> m_toolContext;
    std::map<int, std::unique_ptr<SP_CanvasTool>> m_tools;
    SP_CanvasTool* m_currentTool = nullptr;
    SP_CanvasTool* m_baseCurrentTool = nullptr;
    int m_overrideActive = 0;
    int m_currentToolId = 0;
    CAnimationSetObj* m_animationSet = nullptr;
    QPointer<CameraListWidget> m_cameraList;
    std::map<int, AS_CameraLevelObj*> m_cameraListLevels;
    // The views go with their editor environments, possibly before the manager.
    QPointer<CSceneView> m_currentView;
    QPointer<CSceneView> m_topView;
    QPointer<CSceneView> m_sideView;
    QPointer<CSceneView> m_cameraView;
    int m_currentViewType = 1;
    SPO_SettingsMgr* m_settingsMgr = nullptr;
    QPointer<TL_CommandHandlerQT> m_timelineCommandHandler;
    UT_Point m_mouseDownPoint;
    bool m_dragStarted = false;
    bool m_playbackActive = false;
    std::vector<SP_ToolGroup> m_toolGroups;
    std::unique_ptr<SP_CopyPaste> m_copyPaste;
};
