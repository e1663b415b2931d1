#pragma once

#include "document/commands/SP_ToolContext.h"
#include "document/planning/SP_PickableToolInterface.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/units/UT_Point.h"

class CAnimationSetObj;
class CCanvas;
class CGraphicOps;
class SP_PickableObject;
struct SP_SplinePointClipboardInfo;
struct SP_SplinePointPasteSpec;
class SP_ScenePlanningToolManager;
class SPO_SettingsMgr;
class UT_UndoRedoManager;
class VL_View;

// The one record the scene-planning tool manager hands every tool handler: the view the user works in and the
// project, its history and display settings. The manager fills the project fields once and the view fields whenever
// another view becomes current; the interactive manipulators see it through SP_ToolContext.
class SP_CanvasToolContext : public SP_ToolContext
{
public:
    CAnimationSetObj* GetAnimationSet() const override { return m_animationSet; }
    UT_UndoRedoManager& GetUndoRedoManager() const override { return *m_undoRedoManager; }
    CGraphicOps* GetGraphicOps() const override { return m_grOps; }
    int GetMode() const override { return m_toolMode; }

    VL_View* m_view = nullptr;
    // VL_View::ViewType of the current view; meaningless until a view was made current.
    int m_viewType = 0;
    CAnimationSetObj* m_animationSet = nullptr;
    UT_UndoRedoManager* m_undoRedoManager = nullptr;
    CGraphicOps* m_grOps = nullptr;
    CCanvas* m_canvas = nullptr;
    SPO_SettingsMgr* m_settingsMgr = nullptr;
    int m_toolMode = 0;
    SP_ScenePlanningToolManager* m_toolManager = nullptr;
};

// The base of the tools of the camera, top and side views. A tool owns no window: the manager hands it the mouse,
// the keys and the cursor questions, the scene canvas draws it, and picked objects tell it what was hit. Its
// selection lives in the global cell iterator. Cursors are RM_CursorManager numbers, 1 the plain arrow.
class SP_CanvasTool : public SP_PickableToolInterface
{
public:
    static constexpr int s_arrowCursor = 1;

    SP_CanvasTool() = default;
    SP_CanvasTool(SP_CanvasTool const&) = delete;
    SP_CanvasTool& operator=(SP_CanvasTool const&) = delete;
    ~SP_CanvasTool() override;

    virtual void OnEnterTool() {}
    virtual void OnExitTool() {}
    // The chosen tool hears when a key-held temporary tool takes its place, and when it goes.
    virtual void OnEnterOverride() {}
    virtual void OnExitOverride() {}
    // Re-reads the selection after the scene or the cell iterator changed; asSuspendedBase while a temporary tool
    // stands in for this one.
    virtual void Refresh(SP_CanvasToolContext& context, bool asSuspendedBase);
    virtual int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point);
    // The cursor over the picked object (null: nothing); by default the interactive cursor at the mouse.
    virtual int GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked);
    virtual void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                               float pressure) = 0;
    virtual void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) = 0;
    virtual void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                             float const* pressures, unsigned count) = 0;
    virtual void OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) = 0;
    virtual void OnRButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) = 0;
    // Whether the key was used (the views are redrawn then).
    virtual bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) = 0;
    virtual bool OnKeyUp(SP_CanvasToolContext& context, PL_Keyboard::Key key);
    virtual void Draw(CGraphicOps& ops);
    virtual void SetSettingsMgr(SPO_SettingsMgr* settings);

    // What a picked object tells the tool; a point of a peg's path counts as the peg unless the tool says more.
    void SetSelectedHandle(int handle) override;
    void SetSelectedCamera(AS_CameraLevelObj* camera) override;
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) override;
    void SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber) override;
    void SetSelectedGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) override;
    int GetHandleHoverCursor(int handle) override;
    int GetCameraHoverCursor() override;
    int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetLinkHoverCursor() override;
    int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) override;
    int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) override;
    bool SelectsGhostSplines() const override { return false; }

    // Whether the renderer draws the motion-path points of the pegs for this tool.
    virtual bool GetDrawMotionPoints();
    // Tells every observer of the global cell iterator, the manager included, that the selection changed.
    virtual void NotifyForNewSelection();
    // A drag or an edit is under way: no temporary tool switches and the picking image stays as it is.
    virtual bool InInteractiveMode() = 0;
    virtual void SetEmptySelection();
    // Ends an interrupted interaction as a release at the last known point would.
    virtual void ResetTool(SP_CanvasToolContext& context) = 0;

    // The tool's part in pasting a copied motion-path point: the components a plain paste applies, whether it can
    // paste now, and the paste itself (false when it pasted nothing). Only the motion tool pastes points.
    virtual void GetPasteSpecs(SP_SplinePointPasteSpec& spec);
    virtual bool CanPerformPastePoint() { return false; }
    virtual bool PerformPastePoint(SP_CanvasToolContext& context, SP_SplinePointClipboardInfo const& info, bool special,
                                   SP_SplinePointPasteSpec& spec);

protected:
    SPO_SettingsMgr* GetSettingsMgr() const { return m_settingsMgr; }
    // Draws the current view's canvas at once, so that a drag shows every step before the next event.
    static void RedrawNow(SP_CanvasToolContext& context);

private:
    SPO_SettingsMgr* m_settingsMgr = nullptr;
};
