// Pegs, keyframes and locks of the timeline's layer list: resets of pegs, keys at the current frame on the
// functions the chosen scene-planning tool edits, the constant toggles, default keys for the transform tool, the
// scene-planning locks, and centring the panes on the current element.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TracksView.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/SP_Keyframe.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TL_WebQuenLayerListPegs {

UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TL_Strings");
}

// The functions a keyframe command edits: all four, unless the chosen scene-planning tool concerns fewer.
SP_Keyframe::Functions ToolFunctions(const DT_ScenePlanningToolManagerInterface* tools)
{
    SP_Keyframe::Functions functions;
    // The flags start as true because without a tool manager nobody narrows them.
    functions.motionPath = functions.scale = functions.rotation = functions.skew = true;
    if (tools)
        tools->HintApplyOnFunction(functions.motionPath, functions.scale, functions.rotation, functions.skew);
    return functions;
}

// Null for an index outside the order as well as for a level that is not a peg, so the -1 of a
// failed id lookup can be passed in directly.
AS_PegLevelObj* PegOf(const AS_SPCompositionOrder& order, int entry)
{
    return entry >= 0 && entry < order.GetSize()
               ? dynamic_cast<AS_PegLevelObj*>(order.GetLevelPtr(static_cast<unsigned>(entry)))
               : nullptr;
}

} // namespace TL_WebQuenLayerListPegs

// --- what is selected ---

bool TL_WebQuenLayerList::HasAtLeastOneLevelSelectedOfType(AS_DopeSheetLevelType a, AS_DopeSheetLevelType b,
                                                           AS_DopeSheetLevelType c) const
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !GetSelectedLayerRange(entries, true, true, false))
        return false;
    // Entries without a level count as no match, and one hit is enough.
    return std::any_of(entries.begin(), entries.end(), [order, a, b, c](const AS_COVisIdx& entry) {
        const AS_DopeSheetLevelObj* level = order->GetLevelVisiblePtr(entry);
        return level && (level->GetType() == a || level->GetType() == b || level->GetType() == c);
    });
}

bool TL_WebQuenLayerList::HasAtLeastOneDrawingSelected() const
{
    // Two types are wanted and three are asked for, so one is simply repeated.
    return HasAtLeastOneLevelSelectedOfType(kVectorLevelType, kBitmapLevelType, kVectorLevelType);
}

bool TL_WebQuenLayerList::HasAtLeastOnePegSelected() const
{
    return HasAtLeastOneLevelSelectedOfType(kPegLevelType, kPegLevelType, kPegLevelType);
}

// --- peg resets ---

void TL_WebQuenLayerList::ClearPeg(DopeSheetLevelId id, UT_ComplexCommand* group)
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !TL_WebQuenLayerListPegs::PegOf(*order, order->GetIdxFromLevelId(id)))
        return;
    // These are neutral values: zero for the plain ones, but 1.0 for the two scales, since a scale
    // of zero would flatten everything below the peg.
    DC_UpdatePegCommand::stPegData_t data;
    data.value = 0.0;
    data.secondValue = 0.0;
    data.scaleEWValue = 1.0;
    data.scaleNSValue = 1.0;
    auto command =
        std::make_unique<DC_UpdatePegCommand>(m_animationSet, id, DC_UpdatePegCommand::eReset, data, SceneId());
    // With a group the caller decides when the reset runs, and several pegs can share one undo
    // step. Without one it runs at once as a step of its own.
    if (group) {
        group->AddCommand(std::move(command));
        return;
    }
    // A peg already as a reset leaves it refuses, and leaves no step.
    m_animationSet->GetUndoRedoManager()->ExecuteCommand(command.get(),
                                                         TL_WebQuenLayerListPegs::Text("IDS_TL_CLEAR_PEG"));
}

void TL_WebQuenLayerList::ClearPegHierarchy(DopeSheetLevelId id, UT_ComplexCommand* group)
{
    AS_SPCompositionOrder* order = Order();
    const int top = order ? order->GetIdxFromLevelId(id) : -1;
    if (top < 0)
        return;
    // The top entry may be something other than a peg. ClearPeg then does nothing for it, and the
    // pegs below are still reset.
    ClearPeg(id, group);
    // Descendants directly follow their ancestor in the order, so the first entry that is not one
    // ends the walk. Levels other than pegs are passed over without ending it. With a null group,
    // each peg becomes a separate undo step.
    for (int j = top + 1; j < order->GetSize() && order->IsAncestorOf(top, j); ++j) {
        if (TL_WebQuenLayerListPegs::PegOf(*order, j))
            ClearPeg(order->GetLevelId(j), group);
    }
}

// Resets the pegs in the selected range one by one into a shared group. The range itself brings in
// the children, so ClearPeg is enough and no hierarchy walk is needed.
void TL_WebQuenLayerList::ClearSelectedPegs()
{
    PegGroupEdit("IDS_TL_CLEAR_PEG_HIERARCHY",
                 [this](DopeSheetLevelId id, UT_ComplexCommand& group) { ClearPeg(id, &group); });
}

// Common frame of the peg edits: the action is called with the id of each peg in the selected
// range and adds its commands to the group, which runs after the loop. Nothing changes while the
// range is being walked, so its entries stay valid.
template <class Action> void TL_WebQuenLayerList::PegGroupEdit(const char* labelKey, Action action)
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, true, true, false))
        return;
    // Running the commands may disturb the selection, so it is kept and put back afterwards.
    const TL_Selection saved = GetSelection();
    UT_ComplexCommand group;
    for (const AS_COVisIdx& entry : entries) {
        const AS_DopeSheetLevelObj* level = order->GetLevelVisiblePtr(entry);
        if (level && level->GetType() == kPegLevelType)
            action(level->GetLevelId(), group);
    }
    ExecuteGroup(group, TL_WebQuenLayerListPegs::Text(labelKey));
    SetSelection(saved);
    MarkForUpdate(true);
}

// --- keys at the current frame ---

template <class Operation>
void TL_WebQuenLayerList::KeyframeEdit(bool includeHiddenChildren, const char* label, Operation operation)
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, includeHiddenChildren, true, false))
        return;
    // The functions and the current frame are read once before the first edit, so the pegs all get
    // the same treatment even if an edit refreshes the list.
    const SP_Keyframe::Functions functions = TL_WebQuenLayerListPegs::ToolFunctions(m_spToolManager);
    const TL_Selection saved = GetSelection();
    const int frame = m_cellIterator->GetCurrentFrame();
    {
        // Pegs that refuse (the frame lies outside them) add nothing; with nothing done there is no step.
        DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(), UT_String(label));
        // Each entry is converted from its visible position to the index within the whole order,
        // which the keyframe operations take as the level.
        for (const AS_COVisIdx& entry : entries)
            operation(edits, frame, order->ToEntryIdx(entry), functions);
    }
    SetSelection(saved);
    MarkForUpdate(true);
}

// Adding reaches hidden children of the selection as well, while RemoveKeyframe and
// UniformKeyframe leave them out. The preference for constant keys is read once and holds for the
// whole edit.
void TL_WebQuenLayerList::AddKeyframe()
{
    const bool constant = SceneKeyPreferences::CreateConstantKeyFrame();
    KeyframeEdit(true, "Add Keyframe",
                 [this, constant](DC_ExecutedEdits& edits, int frame, int level, const SP_Keyframe::Functions& f) {
                     SP_Keyframe::AddKeyFrame(edits, m_animationSet, frame, level, true, false, false, f, constant);
                 });
}

void TL_WebQuenLayerList::RemoveKeyframe()
{
    KeyframeEdit(false, "Remove Keyframe",
                 [this](DC_ExecutedEdits& edits, int frame, int level, const SP_Keyframe::Functions& f) {
                     SP_Keyframe::DeleteKeyframe(edits, m_animationSet, frame, level, f);
                 });
}

void TL_WebQuenLayerList::UniformKeyframe(bool left, bool right)
{
    KeyframeEdit(false, "Uniform Keyframe",
                 [this, left, right](DC_ExecutedEdits& edits, int frame, int level, const SP_Keyframe::Functions& f) {
                     SP_Keyframe::UniformKeyframe(edits, m_animationSet, frame, level, left, right, f);
                 });
}

// --- constant toggles ---

void TL_WebQuenLayerList::SetConstantKeyframe(DopeSheetLevelId id, bool constant, UT_ComplexCommand* group)
{
    AS_SPCompositionOrder* order = Order();
    AS_PegLevelObj* peg = order ? TL_WebQuenLayerListPegs::PegOf(*order, order->GetIdxFromLevelId(id)) : nullptr;
    // Unlike ClearPeg, this needs a group: without one nothing happens, and the interval is not
    // set on its own.
    if (!peg || !group || !m_cellIterator)
        return;
    // The interval is addressed relative to the peg, not to the scene: at current frame 25, a peg
    // whose first frame is 10 gets 15.
    SP_Keyframe::SetConstantInterval(m_animationSet, peg, m_cellIterator->GetCurrentFrame() - peg->FirstFrame(),
                                     constant, TL_WebQuenLayerListPegs::ToolFunctions(m_spToolManager), *group);
}

void TL_WebQuenLayerList::OnSetConstantKeyframe(bool constant)
{
    PegGroupEdit("IDS_TL_TOGGLE_CONSTANT_INTERVAL", [this, constant](DopeSheetLevelId id, UT_ComplexCommand& group) {
        SetConstantKeyframe(id, constant, &group);
    });
}

void TL_WebQuenLayerList::OnSetConstantZ(bool constant)
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, true, false, false))
        return;
    const TL_Selection saved = GetSelection();
    // If the first selected entry is a peg with a path through points, the argument is replaced by
    // the opposite of that path's state. The other pegs take the same value: if the first is
    // constant, the whole selection is turned off, including paths that differed from it.
    if (auto* first = dynamic_cast<AS_PegLevelObj*>(order->GetLevelVisiblePtr(entries.front()))) {
        const AS_CommonPegLevel* common = first->GetPegCommon();
        if (const auto* curve =
                common ? dynamic_cast<const CCatmullCurve*>(common->GetAttributes().motionPath.Get()) : nullptr)
            constant = !curve->IsConstantZ();
    }
    DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(), UT_String("Set Constant Z"));
    for (const AS_COVisIdx& entry : entries) {
        const auto* peg = dynamic_cast<AS_PegLevelObj*>(order->GetLevelVisiblePtr(entry));
        const AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
        // Only a path through points keeps its depth constant; other pegs have nothing to change.
        if (!common || !dynamic_cast<const CCatmullCurve*>(common->GetAttributes().motionPath.Get()))
            continue;
        DC_UpdatePegCommand::stPegData_t data;
        data.flagA = constant ? 1 : 0;
        DC_UpdatePegCommand command(m_animationSet, peg->GetLevelId(), DC_UpdatePegCommand::eConstantZ, data,
                                    SceneId());
        edits.Execute(command);
    }
    // The selection is put back only if a command took effect.
    if (!edits.IsEmpty())
        SetSelection(saved);
}

// --- default keys of the transform tool ---

bool TL_WebQuenLayerList::CanAddDefaultKeyframe() const
{
    return m_spToolManager && m_spToolManager->GetCurrentToolID() == 2;
}

void TL_WebQuenLayerList::AddDefaultKeyframe()
{
    if (!m_cellIterator || !m_animationSet)
        return;
    UT_ComplexCommand group;
    // One list of visited indexes serves the whole walk, so a peg that is selected itself and also
    // lies under another selected peg is not keyed twice.
    std::vector<int> visited;
    // Walking moves the iterator, so a copy is used and the list's current position stays put.
    AS_CellIterator walk(*m_cellIterator);
    for (bool more = walk.FirstLevel(); more; more = walk.NextLevel()) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(walk.GetCurrentLevelPtr()))
            AddDefaultKeyframe(group, *peg, visited);
    }
    ExecuteGroup(group, TL_WebQuenLayerListPegs::Text("IDS_TL_ADD_DEFAULT_KEYFRAME"));
}

// Every peg below a walked peg gets its key once, however many selected pegs it lies under.
void TL_WebQuenLayerList::AddDefaultKeyframe(UT_ComplexCommand& group, AS_PegLevelObj& peg, std::vector<int>& visited)
{
    AS_SPCompositionOrder* order = Order();
    // Indexes can serve as marks because the group runs only after the walk, so the order does not
    // change meanwhile. With pegs 2, 3 and 4 nested, the call for 2 reaches 3, which reaches 4;
    // when the loop of 2 comes to 4, it is already marked and returns at once.
    const int index = order ? order->GetIdxFromLevelId(peg.GetLevelId()) : -1;
    if (index < 0 || std::find(visited.begin(), visited.end(), index) != visited.end())
        return;
    visited.push_back(index);
    AddDefaultKeyframeToPeg(group, peg);
    for (int j = index + 1; j < order->GetSize() && order->IsAncestorOf(index, j); ++j) {
        if (AS_PegLevelObj* child = TL_WebQuenLayerListPegs::PegOf(*order, j))
            AddDefaultKeyframe(group, *child, visited);
    }
}

void TL_WebQuenLayerList::AddDefaultKeyframeToPeg(UT_ComplexCommand& group, AS_PegLevelObj& peg)
{
    AS_CommonPegLevel* common = peg.GetPegCommon();
    // Keys count from the peg's own start: a peg starting at 10 with 20 frames has keys 0 to 19,
    // so current frame 29 gives 19 and current frame 30 is refused.
    const int key = m_cellIterator->GetCurrentFrame() - peg.GetStartFrame();
    // A key outside the peg's frames would lie outside its functions.
    if (!common || key < 0 || key >= peg.GetPegDuration())
        return;
    AS_CommonPegLevel::Attributes& functions = common->GetAttributes();
    C3DFunction* path = functions.motionPath.Get();
    CFunctionBase* rotation = functions.rotationAngle.Get();
    CFunctionBase* scaleEW = functions.scaleEW.Get();
    CFunctionBase* scaleNS = functions.scaleNS.Get();
    CFunctionBase* skew = functions.skewingAngle.Get();
    // The command replaces the five functions together, so a peg lacking one of them is skipped
    // before any copy is made.
    if (!path || !rotation || !scaleEW || !scaleNS || !skew)
        return;
    DC_UpdatePegCommand::stPegData_t data;
    data.flagA = 0;
    // Set for the peg's last frame alone: with 20 frames, key 19 gives 1 and the others give 0.
    data.noSnap = key == peg.GetPegDuration() - 1 ? 1 : 0;
    // The key is made on a copy. The peg's own functions stay as they are until the group is
    // executed.
    std::unique_ptr<C3DFunction> newPath = path->Duplicate(true);
    short number = 0;
    newPath->MakeKeyPoint(C3DPoint(0.0F, 0.0F, 0.0F), key, number, true, false, 0.0);
    // Returns a raw pointer that has already been released, so the result must go straight into
    // the command data or the copy is lost.
    const auto keyed = [key](CFunctionBase& function, double value) {
        std::unique_ptr<CFunctionBase> copy = function.Duplicate(true);
        copy->MakeKeyPoint(key, value, false, 0.0, true);
        return copy.release();
    };
    // The command owns the copies from here on.
    data.motionPath = newPath.release();
    // Together with the zero point on the path, these values form a transform that changes
    // nothing: no rotation or skew, and a scale of one.
    data.rotation = keyed(*rotation, 0.0);
    data.scaleEW = keyed(*scaleEW, 1.0);
    data.scaleNS = keyed(*scaleNS, 1.0);
    data.skew = keyed(*skew, 0.0);
    group.AddCommand(std::make_unique<DC_UpdatePegCommand>(m_animationSet, peg.GetLevelId(),
                                                           DC_UpdatePegCommand::eTransform, data, SceneId()));
}

// --- scene-planning locks: flags of the levels, not undoable ---

void TL_WebQuenLayerList::SetLock(const AS_COVisIdxCol& entries, bool locked)
{
    // The lock is kept twice, on the level and on the layer that stands for it in the list, and
    // both are set here to stay in step. The refresh and the notification follow once for the
    // whole set of entries, even if it is empty.
    AS_SPCompositionOrder* order = Order();
    for (const AS_COVisIdx& entry : entries) {
        if (AS_DopeSheetLevelObj* level = order ? order->GetLevelVisiblePtr(entry) : nullptr)
            level->SetScenePlanningLock(locked);
        if (TL_Layer* layer = order ? GetInternalLayer(order->ToEntryIdx(entry)) : nullptr)
            layer->SetLock(locked);
    }
    MarkForUpdate(true);
    NotifyListeners(0);
}

void TL_WebQuenLayerList::Lock()
{
    AS_COVisIdxCol entries;
    // The result is not tested: with nothing gathered, SetLock has no entries to go through and
    // just refreshes the list.
    GetSelectedLayerRange(entries, true, false, false);
    SetLock(entries, true);
}

void TL_WebQuenLayerList::Unlock()
{
    AS_COVisIdxCol entries;
    GetSelectedLayerRange(entries, true, false, false);
    SetLock(entries, false);
}

namespace TL_WebQuenLayerListPegs {

// Gathers the entries of the all-levels group regardless of the selection. A null order gives an
// empty collection, which SetLock accepts.
AS_COVisIdxCol EveryEntry(const AS_SPCompositionOrder* order)
{
    AS_COVisIdxCol entries;
    const int size = order ? order->GetVisibleSize(AS_COVisIdx::kAllLevelsGroup) : 0;
    for (int i = 0; i < size; ++i)
        entries.emplace_back(AS_COVisIdx::kAllLevelsGroup, i);
    return entries;
}

} // namespace TL_WebQuenLayerListPegs

void TL_WebQuenLayerList::LockAll()
{
    SetLock(TL_WebQuenLayerListPegs::EveryEntry(Order()), true);
}

void TL_WebQuenLayerList::UnlockAll()
{
    SetLock(TL_WebQuenLayerListPegs::EveryEntry(Order()), false);
}

void TL_WebQuenLayerList::LockOthers()
{
    // The order of the two calls matters: everything is locked first and the selected range is
    // then released. The other way round, the selection would end up locked too. Listeners are
    // notified twice, once for each pass.
    LockAll();
    Unlock();
}

// --- centring ---

void TL_WebQuenLayerList::CenterOnSelectedLevel()
{
    // Goes from the current level to its entry in the order, then to the row that shows it, and
    // from there to a scroll position. Without an order or a current level the panes stay where
    // they are.
    AS_SPCompositionOrder* order = Order();
    const AS_DopeSheetLevelObj* level = m_cellIterator ? m_cellIterator->GetCurrentLevelPtr() : nullptr;
    if (!order || !level)
        return;
    int entry = order->GetIdxFromLevelId(level->GetLevelId());
    // Hidden under a collapsed parent: the nearest ancestor shown stands for it.
    while (entry >= 0 && !order->IsTimelineVisible(entry))
        entry = order->GetParentIdx(entry);
    // The climb ends at -1 when no ancestor is shown either, and there is then no row to scroll
    // to.
    const int row = entry >= 0 ? GetRowOfInternal(entry) : -1;
    if (row < 0)
        return;
    // Rows share one height, so the top of a row is its number times that height; at a height of
    // 20, row 12 would lie at 240. Both panes get the same position, which keeps the layer names
    // level with their bars.
    const int y = row * TL_Layer::GetLayerHeight();
    if (TL_LayersView* layers = GetLayersView())
        layers->SetYScrollPosition(y, true);
    if (TL_TracksView* tracks = GetTracksView())
        tracks->SetYScrollPosition(y, true);
}
