/*
 * Builds the scene planning tools from registered factories, tracks which one is current, and
 * hands them a shared context that follows the current view. Registration has to come before
 * construction, because the constructor creates the tools and selects the first. Menu-style
 * choices and group cycling end in SelectTool, which swaps tools with reset, exit and enter calls.
 * OverrideTool swaps in a temporary tool but leaves the chosen id alone, and that id is how the
 * chosen tool is found again. Tools are held by the manager's map; the current and base pointers
 * only refer into it.
 */
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"

#include "app/sceneplanning/SP_CopyPaste.h"
#include "app/views/QDSCanvasImplementation.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/VL_View.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {

std::map<int, SP_ScenePlanningToolManager::ToolFactory>& SP_ScenePlanningToolManager_Factories()
{
    // A function-local static is built on first use, so factories can be registered during static
    // initialisation whatever the order of the translation units.
    static std::map<int, SP_ScenePlanningToolManager::ToolFactory> s_factories;
    return s_factories;
}

} // namespace

// Being squared, 9 stands for a distance of 3 pixels.
double const SP_ScenePlanningToolManager::_m_movementThreshold = 9.0;

// --- Tool groups ------------------------------------------------------------------------------------------------

int SP_ScenePlanningToolManager::SP_ToolGroup::GetToolIndex(int id) const
{
    for (size_t i = 0; i < m_toolIds.size(); ++i)
        if (m_toolIds[i] == id)
            return static_cast<int>(i);
    return -1;
}

int SP_ScenePlanningToolManager::SP_ToolGroup::GetToolAt(int index) const
{
    if (m_toolIds.empty())
        return kNoTool;
    // The remainder of a negative number is negative in C++, hence the second step. With 2
    // entries, index -1 gives -1, then 1, the last entry; index 2 wraps to 0.
    int const size = static_cast<int>(m_toolIds.size());
    return m_toolIds[static_cast<size_t>(((index % size) + size) % size)];
}

int SP_ScenePlanningToolManager::SP_ToolGroup::SetActive(int id)
{
    int const index = GetToolIndex(id);
    // An id outside the group leaves the remembered tool unchanged.
    if (index >= 0)
        m_activeTool = id;
    return index;
}

// --- Construction ------------------------------------------------------------------------------------------------

SP_ScenePlanningToolManager::ToolFactory SP_ScenePlanningToolManager::RegisterTool(ToolEnum id, ToolFactory factory)
{
    auto& factories = SP_ScenePlanningToolManager_Factories();
    // The old factory is copied out before it is replaced. The count check keeps operator[] from
    // inserting an empty entry for an unknown id.
    ToolFactory previous = factories.count(id) ? factories[id] : ToolFactory();
    if (factory)
        factories[id] = std::move(factory);
    else
        factories.erase(id);
    return previous;
}

SP_ScenePlanningToolManager::SP_ScenePlanningToolManager(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings)
    : DT_ScenePlanningToolManagerInterface("ScenePlanningToolManager")
{
    SetupToolGroups();
    m_animationSet = animationSet;
    m_copyPaste = std::make_unique<SP_CopyPaste>(animationSet);
    if (m_animationSet)
        m_animationSet->GetDopeSheetNotifProxy()->AttachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    m_settingsMgr = settings;
    if (m_settingsMgr)
        m_settingsMgr->AttachObserver(this);
    // Needs the animation set and settings stored above, since it copies both into the tool
    // context.
    InitPredefinedTools();
    GUT_ActionTargetList::RegisterTarget(this);
}

SP_ScenePlanningToolManager::~SP_ScenePlanningToolManager()
{
    GUT_ActionTargetList::UnregisterTarget(this);
    if (m_animationSet)
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    if (m_settingsMgr)
        m_settingsMgr->DetachObserver(this);
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    // These point into m_tools without owning anything, so they are cleared before the tools go.
    // The context outlives the tools that work with it.
    m_currentTool = nullptr;
    m_baseCurrentTool = nullptr;
    m_tools.clear();
    m_toolContext.reset();
}

void SP_ScenePlanningToolManager::SetupToolGroups()
{
    m_toolGroups.clear();
    SP_ToolGroup rotateAndSkew;
    rotateAndSkew.Append(kRotate);
    rotateAndSkew.Append(kSkew);
    m_toolGroups.push_back(rotateAndSkew);
}

void SP_ScenePlanningToolManager::InitPredefinedTools()
{
    for (ToolEnum id : {kSelect, kTransform, kRotate, kScale, kSkew, kMotion, kZoom, kGrabber}) {
        auto const& factories = SP_ScenePlanningToolManager_Factories();
        auto const found = factories.find(id);
        // An id whose factory is absent or returns null gets no map entry, so GetTool gives null
        // and ToolShouldBeEnabled refuses it.
        if (found != factories.end() && found->second)
            if (std::unique_ptr<SP_CanvasTool> tool = found->second())
                m_tools[id] = std::move(tool);
    }
    m_toolContext = std::make_unique<SP_CanvasToolContext>();
    m_toolContext->m_animationSet = m_animationSet;
    m_toolContext->m_undoRedoManager = m_animationSet ? m_animationSet->GetUndoRedoManager() : nullptr;
    m_toolContext->m_settingsMgr = m_settingsMgr;
    m_toolContext->m_toolManager = this;
    // Comes last because the tool's entry handler may run here, and the context is complete by
    // now.
    SelectTool(kSelect);
}

// --- Views -------------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::SetCameraView(CSceneView* view)
{
    m_cameraView = view;
}

void SP_ScenePlanningToolManager::SetTopView(CSceneView* view)
{
    m_topView = view;
}

void SP_ScenePlanningToolManager::SetSideView(CSceneView* view)
{
    m_sideView = view;
}

CameraListWidget* SP_ScenePlanningToolManager::GetCameraList() const
{
    return m_cameraList;
}

void SP_ScenePlanningToolManager::SetCameraList(CameraListWidget* list)
{
    // Stops signals from the previous list. The QPointer is already null if that widget has been
    // destroyed.
    if (m_cameraList)
        disconnect(m_cameraList, nullptr, this, nullptr);
    m_cameraList = list;
    if (!list)
        return;
    connect(list, &CameraListWidget::selectionChanged, this,
            &SP_ScenePlanningToolManager::OnSelectionChangedCameraList);
    OnDropdownCameraList();
}

void SP_ScenePlanningToolManager::SetTimelineCommandHandler(TL_CommandHandlerQT* handler)
{
    m_timelineCommandHandler = handler;
}

void SP_ScenePlanningToolManager::SetCurrentView(CSceneView* view)
{
    // Null is let through even when m_currentView is null: a destroyed view clears the QPointer by
    // itself, but the context still has to be emptied.
    if (view && view == m_currentView)
        return;
    m_currentView = view;
    SP_CanvasToolContext& context = *m_toolContext;
    // The view type keeps its last value here; only the canvas, graphics and view pointers are
    // cleared.
    if (!view) {
        context.m_canvas = nullptr;
        context.m_grOps = nullptr;
        context.m_view = nullptr;
        return;
    }
    context.m_canvas = view->GetCanvas();
    context.m_grOps = &view->GetGrOps();
    context.m_view = view->GetViewParameters();
    context.m_viewType = context.m_view ? context.m_view->GetViewType() : VL_View::NoView;
    m_currentViewType = context.m_viewType;
}

CSceneView* SP_ScenePlanningToolManager::GetViewWithFocus() const
{
    // Both casts yield null when the focus is nowhere or on some other kind of widget, so callers
    // must expect null.
    auto* implementation = dynamic_cast<QDSCanvasImplementation*>(QApplication::focusWidget());
    return implementation ? dynamic_cast<CSceneView*>(implementation->GetCanvasView()) : nullptr;
}

void SP_ScenePlanningToolManager::InvalidateAllViews()
{
    for (CSceneView* view : {m_topView.data(), m_sideView.data(), m_cameraView.data()})
        if (view)
            view->InvalidateCanvas();
}

void SP_ScenePlanningToolManager::InvalidateCurrentView()
{
    if (m_currentView)
        m_currentView->InvalidateCanvas();
}

// --- Tools -------------------------------------------------------------------------------------------------------

SP_CanvasTool* SP_ScenePlanningToolManager::GetTool(ToolEnum id) const
{
    auto const found = m_tools.find(id);
    return found != m_tools.end() ? found->second.get() : nullptr;
}

bool SP_ScenePlanningToolManager::ToolShouldBeEnabled(ToolEnum id) const
{
    if (!GetTool(id))
        return false;
    if (id == kSelect || id == kTransform || id == kGrabber || id == kZoom)
        return true;
    // A current peg enables the remaining tools. Without one, rotate, scale and skew still work on
    // a current element, but the motion tool does not.
    if (AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr())
        return true;
    return (id == kRotate || id == kScale || id == kSkew) &&
           AS_GlobalCellIteratorObservable.GetCurrentBaseLevelElementPtr();
}

bool SP_ScenePlanningToolManager::SelectTool(ToolEnum id)
{
    SP_CanvasTool* tool = ToolShouldBeEnabled(id) ? GetTool(id) : nullptr;
    SP_CanvasTool* old = m_currentTool;
    // Must run before m_currentTool is reassigned, because ResetCurrentTool acts on that member.
    if (tool != old && old) {
        ResetCurrentTool();
        old->OnExitTool();
    }
    m_overrideActive = 0;
    // A disabled tool leaves both pointers null while its id is still recorded, so the id alone
    // does not prove that a tool is active.
    m_currentTool = m_baseCurrentTool = tool;
    m_currentToolId = id;
    // Choosing the tool already in use still ends an override, but triggers no exit or enter
    // calls.
    if (tool == old)
        return true;
    if (tool) {
        tool->SetSettingsMgr(m_settingsMgr);
        tool->OnEnterTool();
    }
    InvalidateAllViews();
    return true;
}

bool SP_ScenePlanningToolManager::OverrideTool()
{
    // Keys pressed or released during an interaction must not swap the tool under it.
    if (m_currentTool && m_currentTool->InInteractiveMode())
        return false;
    PL_Keyboard::Flags const keys(true);
    bool const space = PL_Keyboard::IsSpacePressed();
    bool const control = keys.IsControlPressed();
    bool const shift = keys.IsShiftPressed();
    bool const command = keys.IsCommandPressed();
    ToolEnum wanted = kNoTool;
    if (control && space && !shift && !command)
        wanted = kZoom;
    else if (space && !control && !keys.IsAlternatePressed() && !shift && !command)
        wanted = kGrabber;
    else if (command && !control && !space)
        wanted = kSelect;

    if (wanted != kNoTool && ToolShouldBeEnabled(wanted)) {
        SP_CanvasTool* tool = GetTool(wanted);
        // Covers repeated calls while the keys stay held, and keys that ask for the tool already
        // chosen.
        if (tool == m_currentTool)
            return false;
        m_baseCurrentTool = m_currentTool;
        m_overrideActive = 1;
        // The replaced tool is told it is being overridden, instead of being reset and exited as
        // in SelectTool.
        if (m_currentTool)
            m_currentTool->OnEnterOverride();
        m_currentTool = tool;
        tool->SetSettingsMgr(m_settingsMgr);
        InvalidateAllViews();
        return true;
    }
    // Reached when the keys ask for nothing or for a disabled tool; only a running override then
    // has anything to undo.
    if (m_overrideActive != 1)
        return false;
    if (m_baseCurrentTool)
        m_baseCurrentTool->OnExitOverride();
    // m_currentTool is still the temporary tool, so SelectTool resets and exits that one before
    // entering the chosen one. m_currentToolId was untouched by the override.
    SelectTool(static_cast<ToolEnum>(m_currentToolId));
    InvalidateAllViews();
    m_overrideActive = 0;
    return true;
}

void SP_ScenePlanningToolManager::ResetCurrentTool()
{
    if (m_currentTool)
        m_currentTool->ResetTool(*m_toolContext);
}

void SP_ScenePlanningToolManager::CycleThroughToolGroupAndSelect(SP_ToolGroup const& group)
{
    int index = group.GetToolIndex(m_currentToolId);
    int start = 0;
    if (index < 0) {
        // When the current tool is outside the group, cycling starts at the remembered entry, or
        // at the first if there is none.
        index = group.GetActive() != kNoTool ? group.GetToolIndex(group.GetActive()) : 0;
        index = std::max(index, 0);
    } else {
        // Starting at 1 moves on to the next entry; starting at 0 tries the current one first.
        start = IsCurrentToolManager() ? 1 : 0;
    }
    // The first try is always made, even past the end of the group.
    int found = kNoTool;
    int i = start;
    do {
        // With rotate and skew in the group and skew current, index 1 plus 1 wraps to rotate. If
        // rotate is disabled, i becomes 2, the loop ends and the selection stays as it is.
        int const id = group.GetToolAt(index + i);
        if (ToolShouldBeEnabled(static_cast<ToolEnum>(id))) {
            found = id;
            break;
        }
        ++i;
    } while (i < group.GetToolCount());
    if (found != kNoTool)
        SelectTool(static_cast<ToolEnum>(found));
}

void SP_ScenePlanningToolManager::HintApplyOnFunction(bool& motionPath, bool& scale, bool& rotation, bool& skew) const
{
    // Tests the chosen id, so a temporary tool does not change the answer.
    switch (m_currentToolId) {
    case kNoTool:
    case kSelect:
    case kTransform:
        motionPath = scale = rotation = true;
        return;
    default:
        // At most one flag ends up true; for the zoom and grabber tools all four are false.
        rotation = m_currentToolId == kRotate;
        scale = m_currentToolId == kScale;
        skew = m_currentToolId == kSkew;
        motionPath = m_currentToolId == kMotion;
    }
}

bool SP_ScenePlanningToolManager::IsTransformToolCurrent() const
{
    SP_CanvasTool* transform = GetTool(kTransform);
    // The null test matters when no transform tool exists and no tool is current: two null
    // pointers would otherwise compare equal. During an override by another tool the result is
    // false.
    return transform && m_currentTool == transform;
}
