// Arrangement, visibility, solo and scenes of the timeline's layer list, and the moves of the selection through the
// tree of elements.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <climits>

namespace TL_WebQuenLayerListArrange {

// Gives the internal index of the first selected layer, or -1 for an empty selection. The four
// reorder commands below take it as their starting point, so with several layers selected the
// first one decides the target.
int FirstSelected(const TL_Selection& selection)
{
    return selection.GetNumberOfLayers() > 0 ? selection.GetLayerIndex(0) : -1;
}

} // namespace TL_WebQuenLayerListArrange

// --- same-level neighbours and reordering ---

int TL_WebQuenLayerList::FindInternalSameLevelNextLayerIndex(int internal) const
{
    // The internal list is a flattened tree: a layer's descendants follow it directly with a
    // greater depth. A scan that skips deeper rows therefore steps over whole subtrees.
    const TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return -1;
    for (int j = internal + 1; j < GetNumberOfInternalLayers(); ++j) {
        const int depth = GetInternalLayer(j)->GetDepth();
        // A shallower row means the parent's subtree has ended. With depths 1, 2, 2, 1, the layer
        // at index 2 has no next sibling because index 3 is shallower, while the layer at index 0
        // skips the two deeper rows and finds index 3.
        if (depth < layer->GetDepth())
            return -1;
        if (depth == layer->GetDepth())
            return j;
    }
    return -1;
}

int TL_WebQuenLayerList::FindInternalSameLevelPreviousLayerIndex(int internal) const
{
    const TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return -1;
    // The same scan upwards. With depths 1, 2, 2, 1, the search from index 3 passes indexes 2 and
    // 1 and returns 0; from index 1 it meets the shallower parent at 0 and returns -1.
    for (int j = internal - 1; j >= 0; --j) {
        const int depth = GetInternalLayer(j)->GetDepth();
        if (depth < layer->GetDepth())
            return -1;
        if (depth == layer->GetDepth())
            return j;
    }
    return -1;
}

// Shared last step of the four arrange commands. The target is the sibling to land next to, and
// after chooses its far side. A negative target, the neighbour searches' answer for no sibling,
// makes the command do nothing.
void TL_WebQuenLayerList::Reorder(const char* labelKey, int target, bool after)
{
    if (target >= 0)
        MoveInternalSelectionOnLayer(labelKey, target, false, after, "DS_Strings");
}

void TL_WebQuenLayerList::BringToFrontSelection()
{
    int target = TL_WebQuenLayerListArrange::FirstSelected(m_selection);
    // Climbs sibling by sibling and stops below the first one that is not moveable, so the
    // selection never jumps over a fixed layer. If siblings 0, 3 and 5 precede the selection and 0
    // is fixed, the target becomes 3.
    for (int p = FindInternalSameLevelPreviousLayerIndex(target); p >= 0 && GetInternalLayer(p)->IsMoveable();
         p = FindInternalSameLevelPreviousLayerIndex(p))
        target = p;
    // An unchanged target means there was no sibling to pass, and no move is issued.
    if (target != TL_WebQuenLayerListArrange::FirstSelected(m_selection))
        Reorder("IDS_DS_ARRANGE_SEND_TO_FRONT", target, false);
}

void TL_WebQuenLayerList::BringForwardSelection()
{
    // One step towards the top of the list: the selection goes before its previous sibling. At the
    // top of its level the search returns -1 and Reorder drops the call.
    Reorder("IDS_DS_ARRANGE_SEND_FORWARD",
            FindInternalSameLevelPreviousLayerIndex(TL_WebQuenLayerListArrange::FirstSelected(m_selection)), false);
}

void TL_WebQuenLayerList::SendBackwardSelection()
{
    // The selection must land after the next sibling; placing it before that sibling would leave
    // the order as it was.
    Reorder("IDS_DS_ARRANGE_SEND_BACKWARD",
            FindInternalSameLevelNextLayerIndex(TL_WebQuenLayerListArrange::FirstSelected(m_selection)), true);
}

void TL_WebQuenLayerList::SendToBackSelection()
{
    int target = TL_WebQuenLayerListArrange::FirstSelected(m_selection);
    // Follows the next siblings to the last one at this level. The search ends at the parent's
    // boundary, so the layer stays under the same parent.
    for (int n = FindInternalSameLevelNextLayerIndex(target); n >= 0; n = FindInternalSameLevelNextLayerIndex(n))
        target = n;
    if (target != TL_WebQuenLayerListArrange::FirstSelected(m_selection))
        Reorder("IDS_DS_ARRANGE_SEND_TO_BACK", target, true);
}

void TL_WebQuenLayerList::DetachSelection()
{
    AS_SPCompositionOrder* order = Order();
    if (!order)
        return;
    // The order is pushed before the first ChangeParent, so that the undo step holds the tree as
    // it was.
    PushCurrentCompositionOrder(UT_LoadString(UT_String("IDS_TL_DETACH"), "TL_Strings"));
    // Only the top selected layer of each selected branch moves; its descendants come along.
    const std::vector<DopeSheetLevelId> taken = TopSelectedLevelIds();
    // Each change of parent can shift the indexes of other entries. The layers are therefore held
    // by level id, and the index is looked up again just before each move. A parent of -1 is the
    // top level.
    for (DopeSheetLevelId id : taken)
        order->ChangeParent(order->GetIdxFromLevelId(id), -1);
    OrderEdited();
}

// --- collapse and child elements: view state kept in the scene, not undoable ---

void TL_WebQuenLayerList::SetRowCollapsed(int row, bool collapsed)
{
    const int internal = GetInternalIndex(row);
    if (internal < 0 || !Order())
        return;
    // The flag is written twice: on the layer object that is displayed, and on the composition
    // order that keeps it with the scene. Both must agree, or the row would change state when the
    // list is built again.
    GetInternalLayer(internal)->SetCollapsed(collapsed);
    Order()->SetCollapsed(internal, collapsed);
    MarkForUpdate(true);
    NotifyListeners(0);
}

void TL_WebQuenLayerList::CollapseLayer(int row)
{
    SetRowCollapsed(row, true);
}

void TL_WebQuenLayerList::ExpandLayer(int row)
{
    SetRowCollapsed(row, false);
}

void TL_WebQuenLayerList::ShowChildElements(int row, bool show)
{
    const int internal = GetInternalIndex(row);
    if (internal < 0 || !Order())
        return;
    // As with collapsing, the layer and the composition order are kept in step.
    GetInternalLayer(internal)->SetShowChildElements(show);
    Order()->SetShowChildElements(internal, show);
    MarkForUpdate(true);
    NotifyListeners(0);
}

// --- selection ---

void TL_WebQuenLayerList::SelectAll()
{
    // Selects by entry of the composition order rather than by displayed row, so layers inside
    // collapsed parents are selected too.
    TL_Selection all;
    const int size = Order() ? Order()->GetSize() : 0;
    for (int i = 0; i < size; ++i)
        all.AddLayer(i);
    // The first layer becomes the current one; -1 marks an empty scene as having no current layer.
    all.SetCurrentSelectedLayer(size > 0 ? 0 : -1);
    SetInternalSelection(all);
    NotifySelectionListeners();
    NotifyListeners(0);
}

void TL_WebQuenLayerList::DeselectAll()
{
    SetInternalSelection(TL_Selection());
    NotifySelectionListeners();
    NotifyListeners(0);
}

// --- shown flags ---

void TL_WebQuenLayerList::ShowAll(bool show)
{
    if (!m_animationSet)
        return;
    // Collects the changes of the single layers, so that showing or hiding a whole scene is one
    // undo step.
    UT_ComplexCommand group;
    for (int i = 0; i < GetNumberOfInternalLayers(); ++i) {
        TL_Layer* layer = GetInternalLayer(i);
        // Pegs hidden on purpose stay hidden when everything is shown again.
        if (show && dynamic_cast<TL_PegLayer*>(layer))
            continue;
        layer->SetVisibility(show);
        // Receives the group so that the change of this layer is added to it instead of being
        // executed alone.
        UpdateInternalLayerShowState(i, &group);
    }
    // With nothing to change the group stays empty, and no empty step reaches the undo list.
    if (!group.IsEmpty())
        Execute(group, show ? "IDS_TL_SHOW_ALL" : "IDS_TL_HIDE_ALL");
}

void TL_WebQuenLayerList::ShowAllOtherElements(bool show)
{
    if (!m_animationSet)
        return;
    UT_ComplexCommand group;
    AS_COVisIdxCol columns;
    // The selected layers come back as columns. They are compared below with entries of the
    // kAllLevelsGroup group, whose index is the internal layer index.
    GetSelectedLayerRange(columns, true, false, false);
    for (int i = 0; i < GetNumberOfInternalLayers(); ++i) {
        const AS_COVisIdx entry(AS_COVisIdx::kAllLevelsGroup, i);
        // Selected layers keep their present state, whichever it is; the command does not force
        // them to be shown.
        if (std::find(columns.begin(), columns.end(), entry) != columns.end())
            continue;
        GetInternalLayer(i)->SetVisibility(show);
        UpdateInternalLayerShowState(i, &group);
    }
    if (!group.IsEmpty())
        Execute(group, show ? "IDS_TL_SHOW_ALL_OTHERS" : "IDS_TL_HIDE_ALL_OTHERS");
}

// Tells whether a hidden layer exists. Pegs are ignored to match ShowAll, which would not show
// them again either.
bool TL_WebQuenLayerList::TestHidedLayer()
{
    for (const TL_Layer* layer : m_internalLayers) {
        if (!dynamic_cast<const TL_PegLayer*>(layer) && !layer->IsShown())
            return true;
    }
    return false;
}

void TL_WebQuenLayerList::SetSoloMode(bool solo)
{
    // The mode is remembered even without a composition order; only the marking of entries is
    // skipped then.
    m_soloMode = solo;
    AS_SPCompositionOrder* order = Order();
    if (!order)
        return;
    // Two passes: the first sets every entry to the opposite of solo, the second brings the
    // selected ones back. Leaving solo needs just the first, which makes every entry considered
    // again.
    for (int i = 0; i < order->GetSize(); ++i)
        order->SetConsidered(i, !solo);
    if (solo) {
        for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i)
            order->SetConsidered(m_selection.GetLayerIndex(i), true);
    }
    OrderChanged();
}

// --- scenes ---

void TL_WebQuenLayerList::SetCurrentScene(int index)
{
    // The negative test has to come before the cast to size_t, where -1 would turn into a huge
    // index.
    if (!m_animationSet || index < 0 || index >= GetNumberOfScenes())
        return;
    CDopeSheetObj* scene = m_animationSet->GetDopeSheetAt(static_cast<size_t>(index));
    m_animationSet->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
    // Sent after the scene has been switched, so listeners that ask for the current scene already
    // get the new one.
    m_animationSet->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                                                              *scene);
}

// --- frames of a row's family ---

int TL_WebQuenLayerList::GetChildsStartFrame(int row) const
{
    const int internal = GetInternalIndex(row);
    const TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return 0;
    // INT_MAX stands for no frames found yet. Tracks without frames are passed over, and a family
    // with none at all gives 0.
    int start = INT_MAX;
    for (int j = internal; j < GetNumberOfInternalLayers(); ++j) {
        const TL_Layer* member = GetInternalLayer(j);
        // The first later row that is not deeper than the starting layer ends the family. The test
        // on j keeps the layer itself from ending the loop at once.
        if (j > internal && member->GetDepth() <= layer->GetDepth())
            break;
        if (member->GetTrack().GetNumberOfFrames() > 0)
            start = std::min(start, member->GetTrack().GetStartFrame());
    }
    return start == INT_MAX ? 0 : start;
}

int TL_WebQuenLayerList::GetChildsEndFrame(int row) const
{
    const int internal = GetInternalIndex(row);
    const TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return 0;
    // The end is the last frame held, not the one after it: a start of 5 with 10 frames ends at
    // 14. A child starting at 12 with 6 frames ends at 17 and moves the result there.
    int end = layer->GetTrack().GetStartFrame() + layer->GetTrack().GetNumberOfFrames() - 1;
    for (int j = internal + 1; j < GetNumberOfInternalLayers(); ++j) {
        const TL_Track& track = GetInternalLayer(j)->GetTrack();
        if (GetInternalLayer(j)->GetDepth() <= layer->GetDepth())
            break;
        if (track.GetNumberOfFrames() > 0)
            end = std::max(end, track.GetStartFrame() + track.GetNumberOfFrames() - 1);
    }
    return end;
}

void TL_WebQuenLayerList::ClearExternalMoveOnLayer()
{
    for (int row = 0; row < GetNumberOfLayers(); ++row)
        GetLayer(row)->ClearOverwrite();
    MarkForUpdate(true);
}

// --- moving through the tree ---

void TL_WebQuenLayerList::SelectInternal(int internal)
{
    // Common end of the moves through the tree: one layer becomes both the whole selection and the
    // current layer, then the listeners are told.
    TL_Selection selection(internal);
    selection.SetCurrentSelectedLayer(internal);
    SetInternalSelection(selection);
    NotifySelectionListeners();
    NotifyListeners(0);
}

void TL_WebQuenLayerList::SelectParent()
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_cellIterator->GetCurrentLevelPtr())
        return;
    const DopeSheetLevelId id = m_cellIterator->GetCurrentLevelId();
    const int parent = order->GetParentIdx(order->GetIdxFromLevelId(id));
    if (parent < 0)
        return;
    // Notes under the parent's id which child the selection came from, for SelectChild to return
    // to. Ids are stored because indexes shift when layers are moved or removed.
    m_rememberedChildren[order->GetLevelId(parent)] = id;
    SelectInternal(parent);
}

void TL_WebQuenLayerList::SelectChild()
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_cellIterator->GetCurrentLevelPtr())
        return;
    const DopeSheetLevelId id = m_cellIterator->GetCurrentLevelId();
    const int index = order->GetIdxFromLevelId(id);
    // The first child is the default, and a negative value means there is none.
    int child = order->GetChildIndex(index, 0, true);
    // Back to the child the selection came up from, while it is still below.
    const auto remembered = m_rememberedChildren.find(id);
    if (remembered != m_rememberedChildren.end()) {
        // The remembered layer may have been deleted or moved elsewhere since. It is used only if
        // its id still has an index and that entry still lies below the current one; otherwise the
        // first child stands.
        const int back = order->GetIdxFromLevelId(remembered->second);
        if (back >= 0 && order->IsAncestorOf(index, back))
            child = back;
    }
    if (child >= 0)
        SelectInternal(child);
}

namespace TL_WebQuenLayerListArrange {

// The direct children of a parent (−1: the top level) in order.
std::vector<int> Siblings(const AS_CompositionOrder& order, int parent)
{
    std::vector<int> children;
    if (parent < 0) {
        // The top level has no parent entry to ask for children, so its members are found by
        // scanning for entries without a parent.
        for (int i = 0; i < order.GetSize(); ++i) {
            if (order.GetParentIdx(i) < 0)
                children.push_back(i);
        }
        return children;
    }
    // The number of children is not asked for: the loop counts up until a negative index reports
    // that there are no more.
    for (int k = 0;; ++k) {
        const int child = order.GetChildIndex(parent, k, true);
        if (child < 0)
            return children;
        children.push_back(child);
    }
}

} // namespace TL_WebQuenLayerListArrange

void TL_WebQuenLayerList::SelectNextChild()
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_cellIterator->GetCurrentLevelPtr())
        return;
    const int index = order->GetIdxFromLevelId(m_cellIterator->GetCurrentLevelId());
    const std::vector<int> siblings = TL_WebQuenLayerListArrange::Siblings(*order, order->GetParentIdx(index));
    const auto at = std::find(siblings.begin(), siblings.end(), index);
    // Stops at the last sibling without wrapping round to the first.
    if (at != siblings.end() && at + 1 != siblings.end())
        SelectInternal(*(at + 1));
}

void TL_WebQuenLayerList::SelectPreviousChild()
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_cellIterator->GetCurrentLevelPtr())
        return;
    const int index = order->GetIdxFromLevelId(m_cellIterator->GetCurrentLevelId());
    const std::vector<int> siblings = TL_WebQuenLayerListArrange::Siblings(*order, order->GetParentIdx(index));
    const auto at = std::find(siblings.begin(), siblings.end(), index);
    // The test against begin must precede the step back; the first sibling has no predecessor.
    if (at != siblings.end() && at != siblings.begin())
        SelectInternal(*(at - 1));
}

bool TL_WebQuenLayerList::IsSelectChildrenPossible() const
{
    if (m_selection.GetNumberOfLayers() != 1)
        return false;
    const int internal = m_selection.GetLayerIndex(0);
    // A first child always sits directly below its parent in the flattened list, so looking at the
    // next row is enough.
    return internal + 1 < GetNumberOfInternalLayers() &&
           GetInternalLayer(internal + 1)->GetDepth() > GetInternalLayer(internal)->GetDepth();
}

void TL_WebQuenLayerList::SelectChildren()
{
    // Extends a copy and installs it as a whole, which keeps the present layers selected along
    // with their descendants.
    TL_Selection extended = m_selection;
    AddChildsToSelection(extended);
    SetInternalSelection(extended);
    NotifySelectionListeners();
    NotifyListeners(0);
}

bool TL_WebQuenLayerList::IsAttachToNextObjectPossible() const
{
    if (m_selection.GetNumberOfLayers() != 1)
        return false;
    const int internal = m_selection.GetLayerIndex(0);
    if (!GetInternalLayer(internal)->IsMoveable())
        return false;
    const int next = FindInternalSameLevelNextLayerIndex(internal);
    // Tries the move with the same target and flags that AttachToNextObject then uses, so the
    // command is offered only when that move would be accepted.
    return next != -1 && TestInternalMoveSelectionOnLayer(next, true, false);
}

void TL_WebQuenLayerList::AttachToNextObject()
{
    // Checking again here also guarantees that exactly one layer is selected and that the next
    // sibling exists.
    if (!IsAttachToNextObjectPossible())
        return;
    MoveInternalSelectionOnLayer("IDS_TL_ARRANGE_ATTACHTONEXTOBJECT",
                                 FindInternalSameLevelNextLayerIndex(m_selection.GetLayerIndex(0)), true, false);
}

bool TL_WebQuenLayerList::IsDetachFromParentPossible() const
{
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        const TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(i));
        // Depth 1 is the top level, where there is no parent to leave. One deeper, moveable layer
        // is enough to offer the command.
        if (layer->GetDepth() > 1 && layer->IsMoveable())
            return true;
    }
    return false;
}
