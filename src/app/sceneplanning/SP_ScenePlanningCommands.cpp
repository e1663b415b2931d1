// The scene-planning tool manager's menu and tool-bar commands beyond the tool choice: display toggles, the current
// camera, flips, motion-path point navigation and deletion, keyframes, peg-only mode, and the edit commands it
// answers or hands to the timeline.

#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_PegFunctionKeys.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"

#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/SP_Keyframe.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <exception>

namespace SP_ScenePlanningCommands {

using Iterator = AS_CellIterator;

// The selection, current level and current frame live in this one global observable rather than in
// the tool manager. A selection set by one handler here is therefore what the next handler reads,
// and nothing in this code caches it.
AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

// "Hide pivot path" while it is shown, "Show pivot path" otherwise: the tool-bar button is on while shown.
void UpdateShowHide(GUT_CmdUI* cmdUI, bool shown, char const* feature, char const* hideKey, char const* showKey)
{
    cmdUI->SetCheck(shown, false);
    // The state picks the format string and the feature name is put into it, so the text names
    // what the next click does. With shown true the hideKey format is used, with shown false the
    // showKey format.
    UT_String const format = UT_LoadString(UT_String(shown ? hideKey : showKey), "Localizable");
    cmdUI->SetText(UT_FormatMessage(format, UT_LoadString(UT_String(feature), "Localizable")));
}

void UpdateShowHide(GUT_CmdUI* cmdUI, bool shown, char const* feature)
{
    UpdateShowHide(cmdUI, shown, feature, "IDS_COMMON_SHOWHIDE_HIDE", "IDS_COMMON_SHOWHIDE_SHOW");
}

// Stores the negation of the setting; false without settings.
bool Toggle(SPO_SettingsMgr* settings, bool (SPO_SettingsMgr::*get)() const, void (SPO_SettingsMgr::*set)(bool))
{
    // Without settings nothing is stored, and the false tells the callers to skip their redraw.
    if (!settings)
        return false;
    (settings->*set)(!(settings->*get)());
    // True means that the setting was written, not that it is now on.
    return true;
}

// The motion path of the current peg; null without one.
C3DFunction* CurrentPath()
{
    // Each step can be missing: no current peg, no common part, or no path in its attributes. All
    // three end in null, so callers need a single test.
    AS_PegLevelObj* peg = Cells().GetCurrentPegLevelPtr();
    AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
    return common ? common->GetAttributes().motionPath.Get() : nullptr;
}

int CurrentPathPointCount()
{
    C3DFunction* path = CurrentPath();
    // Zero without a path makes the range tests of the callers fail by themselves: no index is
    // below 0 - 1, and no target from 0 up is below 0.
    return path ? static_cast<int>(path->GetPointList().size()) : 0;
}

bool IsPointSelection()
{
    return Cells().GetSelectionType() == Iterator::kSplinePointSelection;
}

bool IsPegSelection()
{
    return Cells().GetSelectionType() == Iterator::kPegSelection;
}

// The selected motion-path point of the current peg; null when none is selected.
C3DFunctionPoint* SelectedPathPoint()
{
    C3DFunction* path = CurrentPath();
    int const index = Cells().GetSelectedSplinePointIndex();
    // The selected index only has meaning for a point selection, and it is held apart from the
    // path, so it is checked against the current point list before it is used. Any mismatch counts
    // as no selected point.
    if (!path || !IsPointSelection() || index < 0 || index >= static_cast<int>(path->GetPointList().size()))
        return nullptr;
    // The list keeps ownership and the caller gets a bare pointer, which is good only while the
    // path keeps that point. Use it before any edit of the path.
    return path->GetPointList()[static_cast<size_t>(index)].get();
}

// Runs the action at once and turns a std::exception into a reported command failure, so it does
// not leave the handler. Anything thrown that does not derive from std::exception still passes
// through.
template <class Action> void ReportingFailure(Action&& action)
{
    try {
        action();
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

} // namespace SP_ScenePlanningCommands

namespace spcmd = SP_ScenePlanningCommands;

// --- Display toggles ---------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::OnShowAllPegs()
{
    // The redraw comes after the new value is stored, so the views draw by it. The other display
    // toggles below follow the same pattern.
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::DisplayAllPegs, &SPO_SettingsMgr::SetDisplayAllPegs))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowAllPegs(GUT_CmdUI* cmdUI)
{
    // Only the check state follows the setting here; the text is left alone, unlike the toggles
    // that go through UpdateShowHide. Missing settings count as off.
    cmdUI->SetCheck(m_settingsMgr && m_settingsMgr->DisplayAllPegs(), true);
}

void SP_ScenePlanningToolManager::OnShowPivotPath()
{
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::DisplayPivotPath, &SPO_SettingsMgr::SetDisplayPivotPath))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowPivotPath(GUT_CmdUI* cmdUI)
{
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->DisplayPivotPath(), "IDS_VIEWPEGS_PIVOTPATH");
}

void SP_ScenePlanningToolManager::OnShowPegGhosts()
{
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::DisplayPegGhosts, &SPO_SettingsMgr::SetDisplayPegGhosts))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowPegGhosts(GUT_CmdUI* cmdUI)
{
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->DisplayPegGhosts(), "IDS_VIEWPEGS_GHOSTS");
}

void SP_ScenePlanningToolManager::OnShowElementsArms()
{
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::ShowElementArms, &SPO_SettingsMgr::SetShowElementArms))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowElementsArms(GUT_CmdUI* cmdUI)
{
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->ShowElementArms(), "IDS_VIEWPEGS_ARMS");
}

void SP_ScenePlanningToolManager::OnShowFrames()
{
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::DisplayPegTicks, &SPO_SettingsMgr::SetDisplayPegTicks))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateShowFrames(GUT_CmdUI* cmdUI)
{
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->DisplayPegTicks(), "IDS_VIEWPEGS_FRAMES");
}

void SP_ScenePlanningToolManager::OnDisableAllEffects()
{
    if (spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::DisableAllEffects, &SPO_SettingsMgr::SetDisableAllEffects))
        InvalidateAllViews();
}

void SP_ScenePlanningToolManager::OnUpdateDisableAllEffects(GUT_CmdUI* cmdUI)
{
    // The setting is a negative one, so the pair of texts is turned round: while DisableAllEffects
    // is true the text comes from the enable key, and while it is false from the disable key.
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->DisableAllEffects(),
                          "IDS_VIEWEFFECTS_EFFECTSENABLEDISABLE", "IDS_COMMON_ENABLEDISABLE_ENABLE",
                          "IDS_COMMON_ENABLEDISABLE_DISABLE");
}

// Peg-only mode changes what the selection tools pick, not what the views show: no redraw.
void SP_ScenePlanningToolManager::OnPegOnlyMode()
{
    spcmd::Toggle(m_settingsMgr, &SPO_SettingsMgr::IsPegOnlyMode, &SPO_SettingsMgr::SetPegOnlyMode);
}

void SP_ScenePlanningToolManager::OnUpdatePegOnlyMode(GUT_CmdUI* cmdUI)
{
    // While the mode is on the text offers to turn it off, so the off key stands in the place of
    // the hide key.
    spcmd::UpdateShowHide(cmdUI, m_settingsMgr && m_settingsMgr->IsPegOnlyMode(), "IDS_TOOLSPEG_PEGONLYMODE",
                          "IDS_COMMON_TURNONOFF_OFF", "IDS_COMMON_TURNONOFF_ON");
}

// --- Current camera ----------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::OnSelectCurrentCamera()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    AS_CameraLevelObj* camera = scene ? scene->GetCurrentCamera() : nullptr;
    // A camera that is not null implies a scene, so the scene can be used in the second test. The
    // default camera is never selected by this command.
    if (!camera || camera == scene->GetDefaultCamera())
        return;
    // The selection must be set before the notification, so that whoever reacts to it reads the
    // camera and not the previous selection.
    spcmd::Cells().SetSelection(camera);
    NotifyForNewSelection();
}

void SP_ScenePlanningToolManager::OnUpdateSelectCurrentCamera(GUT_CmdUI* cmdUI)
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    // The same condition as in the command, so the action is enabled just when the command would
    // select something.
    cmdUI->SetEnabled(scene && scene->GetCurrentCamera() && scene->GetCurrentCamera() != scene->GetDefaultCamera());
}

// --- Flips -------------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::FlipCurrentLevel(bool vertical)
{
    // The transform tool flips its own selection; no other flip happens while it is chosen, nor while a temporary
    // tool stands in for it.
    if (m_currentToolId == kTransform) {
        if (auto* transform = dynamic_cast<SP_CanvasTransformTool*>(m_currentTool))
            transform->FlipSelection(*m_toolContext, !vertical, vertical);
        // Returns even when the cast failed, so a temporary tool never lets the flip fall through
        // to the element or peg code below.
        return;
    }
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentDopeSheet() : nullptr;
    if (!scene)
        return;
    // Dereferencing the animation set is allowed here because a scene was obtained from it just
    // above.
    UT_UndoRedoManager& history = *m_animationSet->GetUndoRedoManager();
    // A current element takes precedence; the peg's scale is only touched when there is none.
    if (AS_BaseLevelElement* element = spcmd::Cells().GetCurrentBaseLevelElementPtr()) {
        using Command = DC_UpdateElementCommand;
        Command command(m_animationSet, element->GetLevelId(),
                        vertical ? Command::eFlipVertical : Command::eFlipHorizontal, Command::stElementData_t(),
                        scene->GetId());
        history.ExecuteCommand(&command, command.GetLabel());
        return;
    }
    AS_PegLevelObj* peg = spcmd::Cells().GetCurrentPegLevelPtr();
    AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
    if (!common)
        return;
    int const frame = spcmd::Cells().GetCurrentFrame();
    CFunctionBase* scale = vertical ? common->GetAttributes().scaleNS.Get() : common->GetAttributes().scaleEW.Get();
    if (!scale)
        return;
    auto const& keys = scale->GetConstPointList();
    // The keys are compared in the function's own frame f, while the peg's value getters further
    // down take the scene frame. Both end keys count as inside: with keys at 5 and 20, f = 5 and f
    // = 20 are flipped, f = 4 and f = 21 are left alone.
    int const f = SP_PegFunctionKeys::FunctionFrame(*peg, frame);
    // Outside its keys a function holds no value of its own to mirror.
    if (keys.empty() || f < keys.front()->GetEW() || f > keys.back()->GetEW())
        return;
    // The value in force at the frame is read before any edit, whether or not a key sits there. It
    // is then keyed at f with its sign changed, so a scale of 1.5 becomes -1.5.
    double const value = vertical ? peg->GetPegScaleNSValueAt(frame) : peg->GetPegScaleEWValueAt(frame);
    char const* label = vertical ? "IDS_SC_FLIP_VERTICAL" : "IDS_SC_FLIP_HORIZONTAL";
    // Created only after every early return, so a flip with nothing to do opens no edit on the
    // history.
    DC_ExecutedEdits edits(history, UT_LoadString(UT_String(label), "SceneCmd_Strings"));
    // The last argument tells whether f is the peg's last frame. Function frames count from 0, so
    // for a duration of 24 it is true at f = 23.
    SP_PegFunctionKeys::Apply(edits, m_animationSet, *peg,
                              vertical ? DC_UpdatePegCommand::eScaleNS : DC_UpdatePegCommand::eScaleEW,
                              SP_PegFunctionKeys::CopyKeyedAt(*scale, f, -value), f == peg->GetPegDuration() - 1);
}

void SP_ScenePlanningToolManager::OnElementFlipVertical()
{
    spcmd::ReportingFailure([this] { FlipCurrentLevel(true); });
}

void SP_ScenePlanningToolManager::OnUpdateElementFlipVertical(GUT_CmdUI* cmdUI)
{
    // Only asks whether there is something to flip. The finer conditions, such as the range of the
    // scale keys, are left to FlipCurrentLevel.
    cmdUI->SetEnabled(spcmd::Cells().GetCurrentBaseLevelElementPtr() || spcmd::Cells().GetCurrentPegLevelPtr());
}

void SP_ScenePlanningToolManager::OnElementFlipHorizontal()
{
    spcmd::ReportingFailure([this] { FlipCurrentLevel(false); });
}

void SP_ScenePlanningToolManager::OnUpdateElementFlipHorizontal(GUT_CmdUI* cmdUI)
{
    OnUpdateElementFlipVertical(cmdUI);
}

// --- Motion-path points ------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::NavigateSplinePoints(int step)
{
    AS_PegLevelObj* peg = spcmd::Cells().GetCurrentPegLevelPtr();
    if (step == 0 || !peg)
        return;
    int const count = spcmd::CurrentPathPointCount();
    // Stays -1 when neither a point nor a peg is selected, which the range test below rejects.
    // With 4 points, a peg selection enters the path at 0 going forward and at 3 going back; from
    // point 3 a step forward gives 4 and nothing happens, as there is no wrapping round.
    int target = -1;
    if (spcmd::IsPointSelection())
        target = spcmd::Cells().GetSelectedSplinePointIndex() + step;
    else if (spcmd::IsPegSelection())
        target = step > 0 ? 0 : count - 1;
    // The command may come without its update slot having run (a key, another panel): stay on the path.
    if (target < 0 || target >= count)
        return;
    spcmd::Cells().SelectSplinePoint(peg, target);
    AS_CellIteratorObserverData data{1, -1};
    // Observers are told after the new point is selected, so they read the new selection.
    spcmd::Cells().UpdateAllObserver(nullptr, data);
}

void SP_ScenePlanningToolManager::OnPreviousSplinePoint()
{
    NavigateSplinePoints(-1);
}

void SP_ScenePlanningToolManager::OnUpdatePreviousSplinePoint(GUT_CmdUI* cmdUI)
{
    // From a peg selection the command enters the path at its last point, so no index is needed.
    // From a point it needs one before it, which index 0 does not have.
    cmdUI->SetEnabled(spcmd::IsPegSelection() ||
                      (spcmd::IsPointSelection() && spcmd::Cells().GetSelectedSplinePointIndex() > 0));
}

void SP_ScenePlanningToolManager::OnNextSplinePoint()
{
    NavigateSplinePoints(1);
}

void SP_ScenePlanningToolManager::OnUpdateNextSplinePoint(GUT_CmdUI* cmdUI)
{
    // With 4 points, index 2 still has a next point and index 3 has none. Without a path the count
    // is 0, so the bound is -1 and no index from 0 up passes.
    bool const beforeLast = spcmd::IsPointSelection() && spcmd::Cells().GetCurrentPegLevelPtr() &&
                            spcmd::Cells().GetSelectedSplinePointIndex() < spcmd::CurrentPathPointCount() - 1;
    cmdUI->SetEnabled(spcmd::IsPegSelection() || beforeLast);
}

void SP_ScenePlanningToolManager::OnDeleteSplinePoint()
{
    // The guard matters because PerformDelete hands any other selection to the timeline, and this
    // command must delete nothing but a path point.
    if (spcmd::IsPointSelection())
        PerformDelete(false);
}

// Only inner points of the path may go; its first and last points stay. With 3 points just index 1
// passes, and with 2 points none does.
bool SP_ScenePlanningToolManager::IsDeletePossible() const
{
    int const index = spcmd::Cells().GetSelectedSplinePointIndex();
    return spcmd::IsPointSelection() && index > 0 && index < spcmd::CurrentPathPointCount() - 1;
}

void SP_ScenePlanningToolManager::PerformDelete(bool fromCut)
{
    // A motion-path point is the motion tool's to delete, whichever tool is chosen.
    if (spcmd::IsPointSelection()) {
        // The tool is fetched by its id instead of using the current one, and it alone is told
        // whether the deletion belongs to a cut.
        if (auto* motion = dynamic_cast<SP_CanvasControlPointTool*>(GetTool(kMotion)))
            motion->DeleteControlPoint(*m_toolContext, fromCut);
        // A point selection ends here even if no motion tool was found, so the timeline never
        // deletes the level in place of the point.
        return;
    }
    if (!spcmd::Cells().IsEmptySelection() && m_timelineCommandHandler)
        m_timelineCommandHandler->OnDelete();
}

// --- Edit commands -----------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::OnClear()
{
    spcmd::ReportingFailure([this] { PerformDelete(false); });
}

void SP_ScenePlanningToolManager::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    bool possible = false;
    // Follows the same branches as PerformDelete. A selected end point gives false without asking
    // the timeline, even if the timeline could delete something.
    if (spcmd::IsPointSelection())
        possible = IsDeletePossible();
    else if (!spcmd::Cells().IsEmptySelection() && m_timelineCommandHandler)
        possible = m_timelineCommandHandler->IsDeletePossible();
    cmdUI->SetEnabled(possible);
    cmdUI->SetText(
        UT_LoadString(UT_String(possible ? "IDS_SPT_DELETE_POINT" : "IDS_SPT_DELETE_NOTHING"), "SPT_Strings"));
}

void SP_ScenePlanningToolManager::selectAll()
{
    if (m_timelineCommandHandler)
        m_timelineCommandHandler->OnSelectAll();
}

void SP_ScenePlanningToolManager::updateSelectAll(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void SP_ScenePlanningToolManager::deselect()
{
    if (m_timelineCommandHandler)
        m_timelineCommandHandler->OnDeselectAll();
}

void SP_ScenePlanningToolManager::updateDeselect(GUT_CmdUI* cmdUI)
{
    // Disabled is the default; the timeline's handler, when there is one, then decides the state.
    cmdUI->SetEnabled(false);
    if (m_timelineCommandHandler)
        m_timelineCommandHandler->OnUpdateDeselectAll(cmdUI);
}

// --- Keyframes ---------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::AddKeyframes(bool left, bool right)
{
    if (!m_animationSet)
        return;
    // The functions of the chosen tool; unlike the timeline's hint, the general tools key skew too.
    int const id = m_currentToolId;
    // The select and transform tools key all four functions, while a tool such as rotate keys only
    // its own. With any tool not named here all four flags stay false.
    bool const general = id == kSelect || id == kTransform;
    SP_Keyframe::Functions functions;
    functions.rotation = general || id == kRotate;
    functions.scale = general || id == kScale;
    functions.motionPath = general || id == kMotion;
    functions.skew = general || id == kSkew;

    int frame = spcmd::Cells().GetCurrentFrame();
    // A selected point only overrides the current frame when the motion path is to be keyed. With
    // the rotate tool the keyframe goes to the current frame even while a point is selected.
    if (functions.motionPath && spcmd::IsPointSelection()) {
        C3DFunctionPoint* point = spcmd::SelectedPathPoint();
        AS_PegLevelObj* peg = spcmd::Cells().GetCurrentPegLevelPtr();
        // A point free in time has no frame of its own to key.
        if (!point || !peg || !point->GetLockedInTime())
            return;
        // The point's frame counts from the start of the peg, while AddKeyFrame is given a scene
        // frame, as in the other case. A point at frame 7 of a peg whose first frame is 10 is
        // keyed at 17.
        frame = static_cast<int>(point->GetFrame()) + peg->FirstFrame();
    }
    // The index is taken in the group of all levels, so it must not be mixed with an index from
    // another grouping.
    int const level = spcmd::Cells().GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
    // Opened after the checks above, so a point that cannot be keyed leaves the history alone.
    DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(), UT_String("Add Keyframe"));
    // The sides come straight from the three handlers below: left only, right only or both. The
    // constant-key preference is read on each call, so a changed preference applies from the next
    // keyframe on.
    SP_Keyframe::AddKeyFrame(edits, m_animationSet, frame, level, false, left, right, functions,
                             SceneKeyPreferences::CreateConstantKeyFrame());
}

void SP_ScenePlanningToolManager::OnAddLeftKeyframe()
{
    spcmd::ReportingFailure([this] { AddKeyframes(true, false); });
}

void SP_ScenePlanningToolManager::OnUpdateAddLeftKeyframe(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void SP_ScenePlanningToolManager::OnAddRightKeyframe()
{
    spcmd::ReportingFailure([this] { AddKeyframes(false, true); });
}

void SP_ScenePlanningToolManager::OnUpdateAddRightKeyframe(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}

void SP_ScenePlanningToolManager::OnAddBothKeyframe()
{
    spcmd::ReportingFailure([this] { AddKeyframes(true, true); });
}

void SP_ScenePlanningToolManager::OnUpdateAddBothKeyframe(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(true);
}
