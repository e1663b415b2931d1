#pragma once

#include "app/timeline/toolkit/TL_CommandHandlerQT.h"

#include <functional>

class CDopeSheetObj;
class GUT_CmdUI;
class TL_WebQuenLayerList;
class TL_WebQuenTimeline;

// Where the timeline's menu and tool-bar actions land ("TimeLine"). Each action slot calls one operation of the
// timeline's layer list, tracks view or window; each update slot reads the same objects into the command's state.
// The handler keeps nothing but the timeline it serves: without one (or without its layer list) action slots do
// nothing and update slots disable, and what an operation throws is shown to the user instead of leaving the slot.
class TL_TimelineCommandQT : public TL_CommandHandlerQT
{
    Q_OBJECT

public:
    TL_TimelineCommandQT() = default;

    void SetTimeline(TL_WebQuenTimeline* timeline) { m_timeline = timeline; }
    TL_WebQuenTimeline* GetTimeline() const { return m_timeline; }
    // The exposure sheet is not the timeline's business; kept for callers that pair the two views.
    void SetDopeSheet(CDopeSheetObj*) {}

    // The dock window's clear command and the scene-planning tools' delete call this directly.
    bool IsDeletePossible() override;

public slots:
    void OnDopeSheetAddElement();
    void OnDopeSheetDeleteElement();
    void OnDopeSheetRenameElement();
    void OnCloneColumn();
    void OnDuplicateColumn();
    void OnInsertLevelAnnotation();
    void OnUpdateDopeSheetAddElement(GUT_CmdUI* cmdUI);
    void OnUpdateDopeSheetDeleteElement(GUT_CmdUI* cmdUI);
    void OnUpdateDopeSheetRenameElement(GUT_CmdUI* cmdUI);
    void OnUpdateCloneColumn(GUT_CmdUI* cmdUI);
    void OnUpdateDuplicateColumn(GUT_CmdUI* cmdUI);
    void OnUpdateInsertLevelAnnotation(GUT_CmdUI* cmdUI);
    void OnAddVectorElement();
    void OnAddImageElement();
    void OnAddSoundElement();
    void OnAddPegElement();
    void OnAddPegReparent();
    void OnAddCameraElement();
    void OnAddMediaElement();
    void OnAddColorFxElement();
    void OnAddClipFxElement();
    void OnUpdateAddMediaElement(GUT_CmdUI* cmdUI);
    void OnSelectParent();
    void OnUpdateSelectParent(GUT_CmdUI* cmdUI);
    void OnSelectChild();
    void OnUpdateSelectChild(GUT_CmdUI* cmdUI);
    void OnSelectNextChild();
    void OnUpdateSelectNextChild(GUT_CmdUI* cmdUI);
    void OnSelectPreviousChild();
    void OnUpdateSelectPreviousChild(GUT_CmdUI* cmdUI);
    void OnSelectAll() override;
    void OnDeselectAll() override;
    void OnUpdateDeselectAll(GUT_CmdUI* cmdUI) override;
    void OnShowAll();
    void OnHideAll();
    void OnUpdateHideAll(GUT_CmdUI* cmdUI);
    void OnSelectChilds();
    void OnUpdateSelectChilds(GUT_CmdUI* cmdUI);
    void OnChangeElementColor();
    void OnUpdateChangeElementColor(GUT_CmdUI* cmdUI);
    void OnDefaultElementColor();
    void OnUpdateDefaultElementColor(GUT_CmdUI* cmdUI);
    void OnElementBringToFront();
    void OnUpdateElementBringToFront(GUT_CmdUI* cmdUI);
    void OnElementBringForward();
    void OnUpdateElementBringForward(GUT_CmdUI* cmdUI);
    void OnElementSendBackward();
    void OnUpdateElementSendBackward(GUT_CmdUI* cmdUI);
    void OnElementSendToBack();
    void OnUpdateElementSendToBack(GUT_CmdUI* cmdUI);
    void OnSetExposureTo1();
    void OnSetExposureTo2();
    void OnSetExposureTo3();
    void OnAddExposure();
    void OnUpdateAddExposure(GUT_CmdUI* cmdUI);
    void OnRemoveExposure();
    void OnUpdateRemoveExposure(GUT_CmdUI* cmdUI);
    void OnSetExposure();
    void OnUpdateSetExposure(GUT_CmdUI* cmdUI);
    void OnInsertBlankFrame();
    void OnUpdateInsertBlankFrame(GUT_CmdUI* cmdUI);
    void OnRemoveBlankFrame();
    void OnUpdateRemoveBlankFrame(GUT_CmdUI* cmdUI);
    void OnInsertCells();
    void OnUpdateInsertCells(GUT_CmdUI* cmdUI);
    void OnCut() override;
    void OnCutSpecial() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnPasteSpecial() override;
    void OnPasteSpecialAgain() override;
    void OnUpdateCut(GUT_CmdUI* cmdUI) override;
    void OnUpdateCutSpecial(GUT_CmdUI* cmdUI) override;
    void OnUpdateCopy(GUT_CmdUI* cmdUI) override;
    void OnUpdatePaste(GUT_CmdUI* cmdUI) override;
    void OnUpdateDelete(GUT_CmdUI* cmdUI) override;
    void OnUpdatePasteSpecial(GUT_CmdUI* cmdUI) override;
    void OnUpdatePasteSpecialAgain(GUT_CmdUI* cmdUI) override;
    void OnUpdateCreateAdvancedCycle(GUT_CmdUI* cmdUI);
    void OnCreateAdvancedCycle();
    void OnCreateCycle();
    void OnUpdateCreateCycle(GUT_CmdUI* cmdUI);
    void OnChangeBarStartFrame();
    void OnUpdateChangeBarStartFrame(GUT_CmdUI* cmdUI);
    void OnChangeDuration();
    void OnUpdateChangeDuration(GUT_CmdUI* cmdUI);
    void OnChangeNumberOfLoops();
    void OnUpdateChangeNumberOfLoops(GUT_CmdUI* cmdUI);
    void OnChangeElementBkColor();
    void OnUpdateChangeElementBkColor(GUT_CmdUI* cmdUI);
    void OnAttachToNextObject();
    void OnUpdateAttachToNextObject(GUT_CmdUI* cmdUI);
    void OnDetachFromParent();
    void OnUpdateDetachFromParent(GUT_CmdUI* cmdUI);
    void OnSelectChildren();
    void OnUpdateSelectChildren(GUT_CmdUI* cmdUI);
    void OnCollapseExpand();
    void OnUpdateCollapseExpand(GUT_CmdUI* cmdUI);
    void OnShowEffectParameters();
    void OnUpdateShowEffectParameters(GUT_CmdUI* cmdUI);
    void OnShowAllEffectsParameters();
    void OnHideAllEffectsParameters();
    void OnEditSound();
    void OnUpdateEditSound(GUT_CmdUI* cmdUI);
    void OnShowSoundWaveforms();
    void OnUpdateShowSoundWaveforms(GUT_CmdUI* cmdUI);
    void OnSoundPlayback();
    void OnUpdateSoundPlayback(GUT_CmdUI* cmdUI);
    void OnSoundScrubbing();
    void OnUpdateSoundScrubbing(GUT_CmdUI* cmdUI);
    void OnChangeCurrentFrame();
    void OnPlaybackRangeFree();
    void OnUpdatePlaybackRangeFree(GUT_CmdUI* cmdUI);
    void OnPlaybackRangeAutomaticFit();
    void OnUpdatePlaybackRangeAutomaticFit(GUT_CmdUI* cmdUI);
    void OnChangePlaybackStartFrame();
    void OnUpdateChangePlaybackStartFrame(GUT_CmdUI* cmdUI);
    void OnChangePlaybackEndFrame();
    void OnUpdateChangePlaybackEndFrame(GUT_CmdUI* cmdUI);
    void OnShowHide();
    void OnUpdateShowHide(GUT_CmdUI* cmdUI);
    void OnExtendExposure();
    void OnUpdateExtendExposure(GUT_CmdUI* cmdUI);
    void OnAddExposureKeyframe();
    void OnUpdateAddExposureKeyframe(GUT_CmdUI* cmdUI);
    void OnRemoveExposureKeyframe();
    void OnUpdateRemoveExposureKeyframe(GUT_CmdUI* cmdUI);
    void OnClearPeg();
    void OnUpdateClearPeg(GUT_CmdUI* cmdUI);
    void OnClearSelectedPegs();
    void OnUpdateClearSelectedPegs(GUT_CmdUI* cmdUI);
    void OnToggleConstantZ();
    void OnUpdateToggleConstantZ(GUT_CmdUI* cmdUI);
    void OnSetNonConstantKeyframe();
    void OnSetConstantKeyframe();
    void OnUpdateSetConstantKeyframe(GUT_CmdUI* cmdUI);
    void OnUpdateSetNonConstantKeyframe(GUT_CmdUI* cmdUI);
    void OnUniformLeftKeyframe();
    void OnUpdateUniformLeftKeyframe(GUT_CmdUI* cmdUI);
    void OnUniformRightKeyframe();
    void OnUpdateUniformRightKeyframe(GUT_CmdUI* cmdUI);
    // An action slot, despite its name.
    void OnUpdateDrawingsFromTemplate();
    void OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* cmdUI);
    void OnDuplicateDrawing();
    void OnUpdateDuplicateDrawing(GUT_CmdUI* cmdUI);
    void OnCenterSelectedLevel();
    void OnUpdateCenterSelectedLevel(GUT_CmdUI* cmdUI);
    void OnAddDefaultKeyframe();
    void OnUpdateAddDefaultKeyframe(GUT_CmdUI* cmdUI);
    void OnLockAll();
    void OnUnlockAll();
    void OnUnlock();
    void OnLock();
    void OnLockOthers();
    // Deletes the selected cells: the tracks menu's delete entry, as well as the dock's clear command and the
    // scene-planning tools' delete, which call it directly.
    void OnDelete() override;

private:
    TL_WebQuenLayerList* LayerList() const;
    // Runs an edit on the layer list; nothing without one, and a failure is reported, never thrown on.
    void Run(const std::function<void(TL_WebQuenLayerList&)>& edit) const;
    // Runs an operation of the timeline window itself, under the same rules.
    void RunOnTimeline(const std::function<void(TL_WebQuenTimeline&)>& edit) const;
    // Fills the command's state from the layer list; without one the command is disabled.
    void Update(GUT_CmdUI* cmdUI, const std::function<void(TL_WebQuenLayerList&, GUT_CmdUI&)>& update) const;
    // The common form: the command is enabled exactly while the predicate holds.
    void Enable(GUT_CmdUI* cmdUI, const std::function<bool(const TL_WebQuenLayerList&)>& predicate) const;
    // The same, but the first and only selected layer must be movable and have the right neighbour.
    void EnableArrange(GUT_CmdUI* cmdUI, bool towardsFront) const;
    // The current level's index among its parent's children, and how many children the parent has; false when
    // there is no current level or it has no parent.
    bool CurrentLevelSiblingPosition(int& position, int& count) const;

    TL_WebQuenTimeline* m_timeline = nullptr;
};
