#include "app/timeline/TL_TimelineCommandQT.h"

#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_WebQuenTimeline.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <exception>

namespace TL_TimelineCommandQTDetail {

// A menu text built from a pattern ("Show %S", "Turn Off %S") and the name of the feature it switches.
UT_String FeatureText(const char* patternKey, const char* featureKey)
{
    const UT_String name = UT_LoadString(UT_String(featureKey), nullptr);
    return UT_FormatMessage(UT_LoadString(UT_String(patternKey), nullptr).c_str(), name);
}

// The internal index of the first layer of the list's selection, −1 for none.
int FirstSelected(const TL_WebQuenLayerList& list)
{
    TL_Selection selection = list.GetInternalSelection();
    return selection.GetFirstLayer();
}

int SelectedCount(const TL_WebQuenLayerList& list)
{
    return list.GetInternalSelection().GetNumberOfLayers();
}

// Runs a slot's work; what it throws is told to the user, since nothing may leave a slot.
template <class Work> void Guarded(Work work)
{
    try {
        work();
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        GUT_ReportCommandFailure("The timeline command failed.");
    }
}

} // namespace TL_TimelineCommandQTDetail

using TL_TimelineCommandQTDetail::FeatureText;
using TL_TimelineCommandQTDetail::FirstSelected;
using TL_TimelineCommandQTDetail::Guarded;
using TL_TimelineCommandQTDetail::SelectedCount;

// --- the handler's plumbing ---

TL_WebQuenLayerList* TL_TimelineCommandQT::LayerList() const
{
    return m_timeline ? dynamic_cast<TL_WebQuenLayerList*>(m_timeline->GetLayerList()) : nullptr;
}

void TL_TimelineCommandQT::Run(const std::function<void(TL_WebQuenLayerList&)>& edit) const
{
    if (TL_WebQuenLayerList* list = LayerList())
        Guarded([&] { edit(*list); });
}

void TL_TimelineCommandQT::RunOnTimeline(const std::function<void(TL_WebQuenTimeline&)>& edit) const
{
    if (m_timeline && LayerList())
        Guarded([&] { edit(*m_timeline); });
}

void TL_TimelineCommandQT::Update(GUT_CmdUI* cmdUI,
                                  const std::function<void(TL_WebQuenLayerList&, GUT_CmdUI&)>& update) const
{
    if (!cmdUI)
        return;
    TL_WebQuenLayerList* list = LayerList();
    if (!list) {
        cmdUI->SetEnabled(false);
        return;
    }
    Guarded([&] { update(*list, *cmdUI); });
}

void TL_TimelineCommandQT::Enable(GUT_CmdUI* cmdUI,
                                  const std::function<bool(const TL_WebQuenLayerList&)>& predicate) const
{
    Update(cmdUI, [&](TL_WebQuenLayerList& list, GUT_CmdUI& ui) { ui.SetEnabled(predicate(list)); });
}

void TL_TimelineCommandQT::EnableArrange(GUT_CmdUI* cmdUI, bool towardsFront) const
{
    Enable(cmdUI, [towardsFront](const TL_WebQuenLayerList& list) {
        if (SelectedCount(list) != 1)
            return false;
        const int selected = FirstSelected(list);
        const TL_Layer* layer = list.GetInternalLayer(selected);
        if (towardsFront) {
            const int previous = list.FindInternalSameLevelPreviousLayerIndex(selected);
            const TL_Layer* neighbour = previous >= 0 ? list.GetInternalLayer(previous) : nullptr;
            return neighbour && neighbour->IsMoveable();
        }
        return layer && layer->IsMoveable() && list.FindInternalSameLevelNextLayerIndex(selected) >= 0;
    });
}

bool TL_TimelineCommandQT::CurrentLevelSiblingPosition(int& position, int& count) const
{
    const TL_WebQuenLayerList* list = LayerList();
    AS_CellIteratorObservable* cells = list ? list->GetCellIterator() : nullptr;
    AS_SPCompositionOrder* order = cells ? cells->GetCompositionOrder() : nullptr;
    if (!order || !cells->GetCurrentLevelPtr())
        return false;
    const int current = order->GetIdxFromLevelId(cells->GetCurrentLevelId());
    const int parent = current >= 0 ? order->GetParentIdx(current) : -1;
    if (parent < 0)
        return false;
    position = -1;
    count = 0;
    for (int child = order->GetChildIndex(parent, 0, true); child >= 0;
         child = order->GetChildIndex(parent, ++count, true)) {
        if (child == current)
            position = count;
    }
    return position >= 0;
}

void TL_TimelineCommandQT::OnDelete()
{
    Run([](TL_WebQuenLayerList& list) { list.DeleteCells(); });
}

bool TL_TimelineCommandQT::IsDeletePossible()
{
    const TL_WebQuenLayerList* list = LayerList();
    return list && list->IsDeleteCellsPossible();
}

// --- elements ---

void TL_TimelineCommandQT::OnDopeSheetAddElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddElement(); });
}

void TL_TimelineCommandQT::OnDopeSheetDeleteElement()
{
    Run([](TL_WebQuenLayerList& list) { list.DeleteSelection(); });
}

void TL_TimelineCommandQT::OnDopeSheetRenameElement()
{
    Run([](TL_WebQuenLayerList& list) { list.RenameSelection(); });
}

void TL_TimelineCommandQT::OnCloneColumn()
{
    Run([](TL_WebQuenLayerList& list) { list.CloneSelection(); });
}

void TL_TimelineCommandQT::OnDuplicateColumn()
{
    Run([](TL_WebQuenLayerList& list) { list.DuplicateSelection(); });
}

void TL_TimelineCommandQT::OnInsertLevelAnnotation()
{
    Run([](TL_WebQuenLayerList& list) { list.InsertSelectionAnnotation(); });
}

void TL_TimelineCommandQT::OnUpdateDopeSheetAddElement(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        const AS_CellIteratorObservable* cells = list.GetCellIterator();
        const CDopeSheetObj* scene = cells ? cells->GetDopeSheet() : nullptr;
        return scene && scene->GetNumberOfLiveLevels() < static_cast<std::size_t>(list.GetMaxNumberOfLayers());
    });
}

void TL_TimelineCommandQT::OnUpdateDopeSheetDeleteElement(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsSelectionCanBeDeleted(); });
}

void TL_TimelineCommandQT::OnUpdateDopeSheetRenameElement(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.CanRenameSelection(); });
}

void TL_TimelineCommandQT::OnUpdateCloneColumn(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.CanCloneSelection(); });
}

void TL_TimelineCommandQT::OnUpdateDuplicateColumn(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.CanDuplicateSelection(); });
}

void TL_TimelineCommandQT::OnUpdateInsertLevelAnnotation(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList& list, GUT_CmdUI& ui) {
        const bool possible = list.IsInsertNotePossible();
        const TL_Layer* first = possible ? list.GetInternalLayer(FirstSelected(list)) : nullptr;
        const bool hasNote = first && !first->GetAnnotation().empty();
        ui.SetEnabled(possible);
        ui.SetText(UT_LoadString(UT_String(hasNote ? "IDS_UPDATE_ANNOT" : "IDS_INSERT_ANNOT"), "DS_Strings"));
    });
}

void TL_TimelineCommandQT::OnAddVectorElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddVectorElement(); });
}

void TL_TimelineCommandQT::OnAddImageElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddImageElement(); });
}

void TL_TimelineCommandQT::OnAddSoundElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddSoundElement(); });
}

void TL_TimelineCommandQT::OnAddPegElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddPegElement(); });
}

void TL_TimelineCommandQT::OnAddPegReparent()
{
    Run([](TL_WebQuenLayerList& list) { list.AddPegReparent(); });
}

void TL_TimelineCommandQT::OnAddCameraElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddCameraElement(); });
}

void TL_TimelineCommandQT::OnAddMediaElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddMediaElement(); });
}

void TL_TimelineCommandQT::OnAddColorFxElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddColorFxElement(); });
}

void TL_TimelineCommandQT::OnAddClipFxElement()
{
    Run([](TL_WebQuenLayerList& list) { list.AddClipFxElement(); });
}

void TL_TimelineCommandQT::OnUpdateAddMediaElement(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        return list.GetAnimationSet() && list.GetAnimationSet()->IsCurrDSaScene();
    });
}

// --- selection and structure ---

void TL_TimelineCommandQT::OnSelectParent()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectParent(); });
}

void TL_TimelineCommandQT::OnUpdateSelectParent(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        const AS_CellIteratorObservable* cells = list.GetCellIterator();
        const AS_SPCompositionOrder* order = cells ? cells->GetCompositionOrder() : nullptr;
        if (!order || !cells->GetCurrentLevelPtr())
            return false;
        const int current = order->GetIdxFromLevelId(cells->GetCurrentLevelId());
        return current >= 0 && order->GetParentIdx(current) >= 0;
    });
}

void TL_TimelineCommandQT::OnSelectChild()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectChild(); });
}

void TL_TimelineCommandQT::OnUpdateSelectChild(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        const AS_CellIteratorObservable* cells = list.GetCellIterator();
        const AS_SPCompositionOrder* order = cells ? cells->GetCompositionOrder() : nullptr;
        if (!order || !cells->GetCurrentLevelPtr())
            return false;
        const int current = order->GetIdxFromLevelId(cells->GetCurrentLevelId());
        return current >= 0 && order->GetChildIndex(current, 0, true) >= 0;
    });
}

void TL_TimelineCommandQT::OnSelectNextChild()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectNextChild(); });
}

void TL_TimelineCommandQT::OnUpdateSelectNextChild(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        int position = 0;
        int count = 0;
        ui.SetEnabled(CurrentLevelSiblingPosition(position, count) && position + 1 < count);
    });
}

void TL_TimelineCommandQT::OnSelectPreviousChild()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectPreviousChild(); });
}

void TL_TimelineCommandQT::OnUpdateSelectPreviousChild(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        int position = 0;
        int count = 0;
        ui.SetEnabled(CurrentLevelSiblingPosition(position, count) && position > 0);
    });
}

void TL_TimelineCommandQT::OnSelectAll()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectAll(); });
}

void TL_TimelineCommandQT::OnDeselectAll()
{
    Run([](TL_WebQuenLayerList& list) { list.DeselectAll(); });
}

void TL_TimelineCommandQT::OnUpdateDeselectAll(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return SelectedCount(list) > 0; });
}

void TL_TimelineCommandQT::OnShowAll()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowAll(true); });
}

void TL_TimelineCommandQT::OnHideAll()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowAllOtherElements(false); });
}

void TL_TimelineCommandQT::OnUpdateHideAll(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return SelectedCount(list) > 0; });
}

void TL_TimelineCommandQT::OnSelectChilds()
{
    Run([](TL_WebQuenLayerList& list) {
        TL_Selection selection = list.GetInternalSelection();
        list.AddChildsToSelection(selection);
        list.SetInternalSelection(selection);
        list.NotifySelectionListeners();
        list.NotifyListeners(0);
    });
}

void TL_TimelineCommandQT::OnUpdateSelectChilds(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        if (SelectedCount(list) != 1)
            return false;
        const int selected = FirstSelected(list);
        if (selected < 0 || selected + 1 >= list.GetNumberOfInternalLayers())
            return false;
        const TL_Layer* layer = list.GetInternalLayer(selected);
        const TL_Layer* next = list.GetInternalLayer(selected + 1);
        return layer && next && next->GetDepth() > layer->GetDepth();
    });
}

void TL_TimelineCommandQT::OnSelectChildren()
{
    Run([](TL_WebQuenLayerList& list) { list.SelectChildren(); });
}

void TL_TimelineCommandQT::OnUpdateSelectChildren(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsSelectChildrenPossible(); });
}

void TL_TimelineCommandQT::OnCollapseExpand()
{
    Run([](TL_WebQuenLayerList& list) { list.CollapseExpand(); });
}

void TL_TimelineCommandQT::OnUpdateCollapseExpand(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsCollapseExpandPossible(); });
}

void TL_TimelineCommandQT::OnShowHide()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowHide(); });
}

void TL_TimelineCommandQT::OnUpdateShowHide(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsShowHidePossible(); });
}

void TL_TimelineCommandQT::OnCenterSelectedLevel()
{
    Run([](TL_WebQuenLayerList& list) { list.CenterOnSelectedLevel(); });
}

void TL_TimelineCommandQT::OnUpdateCenterSelectedLevel(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        return list.GetCellIterator() && list.GetCellIterator()->GetCurrentLevelPtr();
    });
}

void TL_TimelineCommandQT::OnAttachToNextObject()
{
    Run([](TL_WebQuenLayerList& list) { list.AttachToNextObject(); });
}

void TL_TimelineCommandQT::OnUpdateAttachToNextObject(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsAttachToNextObjectPossible(); });
}

void TL_TimelineCommandQT::OnDetachFromParent()
{
    Run([](TL_WebQuenLayerList& list) { list.DetachSelection(); });
}

void TL_TimelineCommandQT::OnUpdateDetachFromParent(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsDetachFromParentPossible(); });
}

// --- colours and stacking order ---

void TL_TimelineCommandQT::OnChangeElementBkColor()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) {
        timeline.GetInternalLayerList()->ChangeBackgroundColor(timeline.GetLayersView());
    });
}

void TL_TimelineCommandQT::OnUpdateChangeElementBkColor(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsChangeBackgroundPossible(); });
}

void TL_TimelineCommandQT::OnChangeElementColor()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) {
        timeline.GetInternalLayerList()->ChangeSelectionBarColor(timeline.GetLayersView());
    });
}

void TL_TimelineCommandQT::OnUpdateChangeElementColor(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return SelectedCount(list) == 1; });
}

void TL_TimelineCommandQT::OnDefaultElementColor()
{
    Run([](TL_WebQuenLayerList& list) { list.SetSelectionDefaultColors(); });
}

void TL_TimelineCommandQT::OnUpdateDefaultElementColor(GUT_CmdUI* cmdUI)
{
    OnUpdateChangeElementColor(cmdUI);
}

void TL_TimelineCommandQT::OnElementBringToFront()
{
    Run([](TL_WebQuenLayerList& list) { list.BringToFrontSelection(); });
}

void TL_TimelineCommandQT::OnUpdateElementBringToFront(GUT_CmdUI* cmdUI)
{
    EnableArrange(cmdUI, true);
}

void TL_TimelineCommandQT::OnElementBringForward()
{
    Run([](TL_WebQuenLayerList& list) { list.BringForwardSelection(); });
}

void TL_TimelineCommandQT::OnUpdateElementBringForward(GUT_CmdUI* cmdUI)
{
    EnableArrange(cmdUI, true);
}

void TL_TimelineCommandQT::OnElementSendBackward()
{
    Run([](TL_WebQuenLayerList& list) { list.SendBackwardSelection(); });
}

void TL_TimelineCommandQT::OnUpdateElementSendBackward(GUT_CmdUI* cmdUI)
{
    EnableArrange(cmdUI, false);
}

void TL_TimelineCommandQT::OnElementSendToBack()
{
    Run([](TL_WebQuenLayerList& list) { list.SendToBackSelection(); });
}

void TL_TimelineCommandQT::OnUpdateElementSendToBack(GUT_CmdUI* cmdUI)
{
    EnableArrange(cmdUI, false);
}

// --- exposure, cells and bars ---

void TL_TimelineCommandQT::OnSetExposureTo1()
{
    Run([](TL_WebQuenLayerList& list) { list.SetExposureTo(1); });
}

void TL_TimelineCommandQT::OnSetExposureTo2()
{
    Run([](TL_WebQuenLayerList& list) { list.SetExposureTo(2); });
}

void TL_TimelineCommandQT::OnSetExposureTo3()
{
    Run([](TL_WebQuenLayerList& list) { list.SetExposureTo(3); });
}

void TL_TimelineCommandQT::OnSetExposure()
{
    Run([](TL_WebQuenLayerList& list) { list.SetExposureTo(-1); });
}

void TL_TimelineCommandQT::OnUpdateSetExposure(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsEditExposurePossible(); });
}

void TL_TimelineCommandQT::OnAddExposure()
{
    Run([](TL_WebQuenLayerList& list) { list.AddExposure(); });
}

void TL_TimelineCommandQT::OnUpdateAddExposure(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsAddExposurePossible(); });
}

void TL_TimelineCommandQT::OnRemoveExposure()
{
    Run([](TL_WebQuenLayerList& list) { list.RemoveExposure(); });
}

void TL_TimelineCommandQT::OnUpdateRemoveExposure(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsRemoveExposurePossible(); });
}

void TL_TimelineCommandQT::OnInsertBlankFrame()
{
    Run([](TL_WebQuenLayerList& list) { list.InsertBlankFrame(); });
}

void TL_TimelineCommandQT::OnUpdateInsertBlankFrame(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsInsertBlankFramePossible(); });
}

void TL_TimelineCommandQT::OnRemoveBlankFrame()
{
    Run([](TL_WebQuenLayerList& list) { list.RemoveBlankFrame(); });
}

void TL_TimelineCommandQT::OnUpdateRemoveBlankFrame(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsRemoveBlankFramePossible(); });
}

void TL_TimelineCommandQT::OnInsertCells()
{
    Run([](TL_WebQuenLayerList& list) { list.InsertCells(); });
}

void TL_TimelineCommandQT::OnUpdateInsertCells(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList& list, GUT_CmdUI& ui) {
        const bool possible = list.IsInsertCellsPossible();
        ui.SetEnabled(possible);
        // On one cell the command asks how many cells to insert, hence the text that promises a dialog.
        if (possible)
            ui.SetText(UT_LoadString(
                UT_String(list.IsOneCellSelected() ? "IDS_TL_INSERT_MANY_CELL" : "IDS_TL_INSERT_ONE_CELL"),
                "TL_Strings"));
    });
}

void TL_TimelineCommandQT::OnExtendExposure()
{
    Run([](TL_WebQuenLayerList& list) { list.ExtendLevel(); });
}

void TL_TimelineCommandQT::OnUpdateExtendExposure(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) {
        bool isPeg = false;
        bool askFrame = false;
        return list.IsExtendPossible(isPeg, askFrame);
    });
}

void TL_TimelineCommandQT::OnCut()
{
    Run([](TL_WebQuenLayerList& list) { list.CutCells(false); });
}

void TL_TimelineCommandQT::OnCutSpecial()
{
    Run([](TL_WebQuenLayerList& list) { list.CutCells(true); });
}

void TL_TimelineCommandQT::OnCopy()
{
    Run([](TL_WebQuenLayerList& list) { list.CopyCells(); });
}

void TL_TimelineCommandQT::OnPaste()
{
    Run([](TL_WebQuenLayerList& list) { list.PasteCells(false, false); });
}

void TL_TimelineCommandQT::OnPasteSpecial()
{
    Run([](TL_WebQuenLayerList& list) { list.PasteCells(true, true); });
}

void TL_TimelineCommandQT::OnPasteSpecialAgain()
{
    Run([](TL_WebQuenLayerList& list) { list.PasteCells(true, false); });
}

void TL_TimelineCommandQT::OnUpdateCut(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsCutCellsPossible(); });
}

void TL_TimelineCommandQT::OnUpdateCutSpecial(GUT_CmdUI* cmdUI)
{
    OnUpdateCut(cmdUI);
}

void TL_TimelineCommandQT::OnUpdateCopy(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsCopyCellsPossible(); });
}

void TL_TimelineCommandQT::OnUpdatePaste(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsPasteCellsPossible(); });
}

void TL_TimelineCommandQT::OnUpdateDelete(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsDeleteCellsPossible(); });
}

void TL_TimelineCommandQT::OnUpdatePasteSpecial(GUT_CmdUI* cmdUI)
{
    OnUpdatePaste(cmdUI);
}

void TL_TimelineCommandQT::OnUpdatePasteSpecialAgain(GUT_CmdUI* cmdUI)
{
    OnUpdatePaste(cmdUI);
}

void TL_TimelineCommandQT::OnUpdateCreateAdvancedCycle(GUT_CmdUI* cmdUI)
{
    OnUpdateCreateCycle(cmdUI);
}

void TL_TimelineCommandQT::OnCreateAdvancedCycle()
{
    Run([](TL_WebQuenLayerList& list) { list.CreateAdvancedCycle(); });
}

void TL_TimelineCommandQT::OnCreateCycle()
{
    Run([](TL_WebQuenLayerList& list) { list.CreateCycle(); });
}

void TL_TimelineCommandQT::OnUpdateCreateCycle(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsCreateCyclePossible(); });
}

void TL_TimelineCommandQT::OnChangeBarStartFrame()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) {
        timeline.GetInternalLayerList()->ChangeBarStartFrame(timeline.GetLayersView());
    });
}

void TL_TimelineCommandQT::OnUpdateChangeBarStartFrame(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsChangeBarStartFramePossible(); });
}

void TL_TimelineCommandQT::OnChangeDuration()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) {
        timeline.GetInternalLayerList()->ChangeDuration(timeline.GetLayersView());
    });
}

void TL_TimelineCommandQT::OnUpdateChangeDuration(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsChangeDurationPossible(); });
}

void TL_TimelineCommandQT::OnChangeNumberOfLoops()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) {
        timeline.GetInternalLayerList()->ChangeNumberOfLoops(timeline.GetLayersView());
    });
}

void TL_TimelineCommandQT::OnUpdateChangeNumberOfLoops(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsChangeNumberOfLoopsPossible(); });
}

// --- effects, sound and playback ---

void TL_TimelineCommandQT::OnShowEffectParameters()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowEffectParameters(); });
}

void TL_TimelineCommandQT::OnUpdateShowEffectParameters(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList& list, GUT_CmdUI& ui) {
        if (!list.IsShowEffectParametersPossible()) {
            ui.SetEnabled(false);
            ui.SetCheck(false, true);
            return;
        }
        const auto* effect = dynamic_cast<const TL_EffectLayer*>(list.GetInternalLayer(FirstSelected(list)));
        const bool on = effect && effect->IncludeChildGroups();
        ui.SetEnabled(effect && effect->HasParameters());
        ui.SetCheck(on, false);
        ui.SetText(FeatureText(on ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW", "IDS_VIEWEFFECTS_PARAMS"));
    });
}

void TL_TimelineCommandQT::OnShowAllEffectsParameters()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowAllEffectsParameters(); });
}

void TL_TimelineCommandQT::OnHideAllEffectsParameters()
{
    Run([](TL_WebQuenLayerList& list) { list.HideAllEffectsParameters(); });
}

void TL_TimelineCommandQT::OnEditSound()
{
    Run([](TL_WebQuenLayerList& list) { list.EditSelection(); });
}

void TL_TimelineCommandQT::OnUpdateEditSound(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.IsEditSelectionPossible(); });
}

void TL_TimelineCommandQT::OnShowSoundWaveforms()
{
    Run([](TL_WebQuenLayerList& list) { list.ShowSoundWaveform(); });
}

void TL_TimelineCommandQT::OnUpdateShowSoundWaveforms(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList& list, GUT_CmdUI& ui) {
        const bool on = list.MustDrawSoundWaveforms();
        ui.SetCheck(on, false);
        ui.SetText(
            FeatureText(on ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW", "IDS_VIEWTIMELINE_WAVEFORMS"));
    });
}

void TL_TimelineCommandQT::OnSoundPlayback()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.OnSoundPlayback(); });
}

void TL_TimelineCommandQT::OnUpdateSoundPlayback(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        const bool on = m_timeline->GetSoundPlayback();
        ui.SetCheck(on, false);
        ui.SetText(
            FeatureText(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDPLAYBACK"));
    });
}

void TL_TimelineCommandQT::OnSoundScrubbing()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.OnSoundScrubbing(); });
}

void TL_TimelineCommandQT::OnUpdateSoundScrubbing(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        const bool on = m_timeline->GetSoundScrubbing();
        ui.SetEnabled(m_timeline->GetSoundPlayback());
        ui.SetCheck(on, false);
        ui.SetText(
            FeatureText(on ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON", "IDS_PLAYOPTIONS_SOUNDSCRUBBING"));
    });
}

void TL_TimelineCommandQT::OnChangeCurrentFrame()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.GetTracksView().ChangeCurrentFrame(); });
}

void TL_TimelineCommandQT::OnPlaybackRangeFree()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.GetTracksView().PlaybackRangeFree(); });
}

void TL_TimelineCommandQT::OnUpdatePlaybackRangeFree(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        ui.SetCheck(m_timeline->GetTracksView().IsPlaybackRangeFree(), true);
    });
}

void TL_TimelineCommandQT::OnPlaybackRangeAutomaticFit()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.GetTracksView().PlaybackRangeAutomaticFit(); });
}

void TL_TimelineCommandQT::OnUpdatePlaybackRangeAutomaticFit(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        ui.SetCheck(!m_timeline->GetTracksView().IsPlaybackRangeFree(), true);
    });
}

void TL_TimelineCommandQT::OnChangePlaybackStartFrame()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.GetTracksView().ChangePlaybackStartFrame(); });
}

void TL_TimelineCommandQT::OnUpdateChangePlaybackStartFrame(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [this](TL_WebQuenLayerList&, GUT_CmdUI& ui) {
        ui.SetEnabled(m_timeline->GetTracksView().IsPlaybackRangeFree());
    });
}

void TL_TimelineCommandQT::OnChangePlaybackEndFrame()
{
    RunOnTimeline([](TL_WebQuenTimeline& timeline) { timeline.GetTracksView().ChangePlaybackEndFrame(); });
}

void TL_TimelineCommandQT::OnUpdateChangePlaybackEndFrame(GUT_CmdUI* cmdUI)
{
    OnUpdateChangePlaybackStartFrame(cmdUI);
}

// --- pegs and keyframes ---

void TL_TimelineCommandQT::OnAddExposureKeyframe()
{
    Run([](TL_WebQuenLayerList& list) { list.AddKeyframe(); });
}

void TL_TimelineCommandQT::OnUpdateAddExposureKeyframe(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList&) { return true; });
}

void TL_TimelineCommandQT::OnRemoveExposureKeyframe()
{
    Run([](TL_WebQuenLayerList& list) { list.RemoveKeyframe(); });
}

void TL_TimelineCommandQT::OnUpdateRemoveExposureKeyframe(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList&) { return true; });
}

// Clearing one peg does nothing: Clear Pegs (OnClearSelectedPegs) clears the selected ones. No menu names it.
void TL_TimelineCommandQT::OnClearPeg() {}

void TL_TimelineCommandQT::OnUpdateClearPeg(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList&, GUT_CmdUI&) {});
}

void TL_TimelineCommandQT::OnClearSelectedPegs()
{
    Run([](TL_WebQuenLayerList& list) { list.ClearSelectedPegs(); });
}

void TL_TimelineCommandQT::OnUpdateClearSelectedPegs(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.HasAtLeastOnePegSelected(); });
}

void TL_TimelineCommandQT::OnToggleConstantZ()
{
    Run([](TL_WebQuenLayerList& list) {
        if (list.GetCellIterator() && list.GetCellIterator()->GetCurrentPegLevelPtr())
            list.OnSetConstantZ(true);
    });
}

void TL_TimelineCommandQT::OnUpdateToggleConstantZ(GUT_CmdUI* cmdUI)
{
    OnUpdateClearSelectedPegs(cmdUI);
}

void TL_TimelineCommandQT::OnSetNonConstantKeyframe()
{
    Run([](TL_WebQuenLayerList& list) {
        if (list.GetCellIterator() && list.GetCellIterator()->GetCurrentPegLevelPtr())
            list.OnSetConstantKeyframe(false);
    });
}

void TL_TimelineCommandQT::OnSetConstantKeyframe()
{
    Run([](TL_WebQuenLayerList& list) {
        if (list.GetCellIterator() && list.GetCellIterator()->GetCurrentPegLevelPtr())
            list.OnSetConstantKeyframe(true);
    });
}

void TL_TimelineCommandQT::OnUpdateSetConstantKeyframe(GUT_CmdUI* cmdUI)
{
    OnUpdateClearSelectedPegs(cmdUI);
}

void TL_TimelineCommandQT::OnUpdateSetNonConstantKeyframe(GUT_CmdUI* cmdUI)
{
    OnUpdateClearSelectedPegs(cmdUI);
}

void TL_TimelineCommandQT::OnUpdateDrawingsFromTemplate()
{
    Run([](TL_WebQuenLayerList& list) { list.UpdateDrawingFromTemplate(); });
}

void TL_TimelineCommandQT::OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.HasAtLeastOneDrawingSelected(); });
}

void TL_TimelineCommandQT::OnDuplicateDrawing()
{
    Run([](TL_WebQuenLayerList& list) { list.DuplicateDrawing(); });
}

void TL_TimelineCommandQT::OnUpdateDuplicateDrawing(GUT_CmdUI* cmdUI)
{
    OnUpdateUpdateDrawingsFromTemplate(cmdUI);
}

void TL_TimelineCommandQT::OnUniformLeftKeyframe()
{
    Run([](TL_WebQuenLayerList& list) { list.UniformKeyframe(true, false); });
}

void TL_TimelineCommandQT::OnUpdateUniformLeftKeyframe(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList&, GUT_CmdUI&) {});
}

void TL_TimelineCommandQT::OnUniformRightKeyframe()
{
    Run([](TL_WebQuenLayerList& list) { list.UniformKeyframe(false, true); });
}

void TL_TimelineCommandQT::OnUpdateUniformRightKeyframe(GUT_CmdUI* cmdUI)
{
    Update(cmdUI, [](TL_WebQuenLayerList&, GUT_CmdUI&) {});
}

void TL_TimelineCommandQT::OnAddDefaultKeyframe()
{
    Run([](TL_WebQuenLayerList& list) { list.AddDefaultKeyframe(); });
}

void TL_TimelineCommandQT::OnUpdateAddDefaultKeyframe(GUT_CmdUI* cmdUI)
{
    Enable(cmdUI, [](const TL_WebQuenLayerList& list) { return list.CanAddDefaultKeyframe(); });
}

// --- locks ---

void TL_TimelineCommandQT::OnLockAll()
{
    Run([](TL_WebQuenLayerList& list) { list.LockAll(); });
}

void TL_TimelineCommandQT::OnUnlockAll()
{
    Run([](TL_WebQuenLayerList& list) { list.UnlockAll(); });
}

void TL_TimelineCommandQT::OnUnlock()
{
    Run([](TL_WebQuenLayerList& list) { list.Unlock(); });
}

void TL_TimelineCommandQT::OnLock()
{
    Run([](TL_WebQuenLayerList& list) { list.Lock(); });
}

void TL_TimelineCommandQT::OnLockOthers()
{
    Run([](TL_WebQuenLayerList& list) { list.LockOthers(); });
}
