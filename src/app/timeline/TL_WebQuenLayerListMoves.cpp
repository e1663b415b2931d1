// Row moves and bar gestures of the timeline's layer list: what the layers and tracks panes' drags become in the
// scene.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/commands/DC_LevelCommand.h"
#include "document/commands/DC_SoundCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace TL_WebQuenLayerListMoves {

// These are string-table keys, not display text; Execute looks them up when a command runs.
constexpr char kStartLabel[] = "IDS_TL_CHANGE_START_FRAME";
constexpr char kDurationLabel[] = "IDS_TL_CHANGE_DURATION";

// An empty selection gives -1. The stretch and handle gestures pass that straight to
// GetInternalLayer and stop when no layer comes back.
int FirstSelected(const TL_Selection& selection)
{
    return selection.GetNumberOfLayers() > 0 ? selection.GetLayerIndex(0) : -1;
}

// Internal indexes count within the all-levels group, so a row hidden under a collapsed parent
// still has an index of its own.
AS_COVisIdx Entry(int internal)
{
    return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, internal);
}

// The peg record of a range change: loop value, fixed length, duration and start, and the two stretch flags.
DC_UpdatePegCommand::stPegData_t RangeData(int loopValue, int duration, int start, bool shift, bool fromStart)
{
    DC_UpdatePegCommand::stPegData_t data;
    data.value = loopValue;
    data.loopType = AS_PegLevelObj::eFixedLength;
    data.firstNumber = duration;
    data.secondNumber = start;
    data.flagA = shift ? 1 : 0;
    data.flagB = fromStart ? 1 : 0;
    return data;
}

// The range is the length of the bar and the duration that of the effect's function. A move passes
// on the duration the effect already has, while a stretch prefers the one held by the layer.
DC_GeneralEffectCommand::stCTData_t EffectTiming(int start, int frames, int duration)
{
    DC_GeneralEffectCommand::stCTData_t data;
    data.startFrame = start;
    data.range = frames;
    data.duration = duration;
    return data;
}

// An iterator over frames first to last of one entry, current at (first, entry).
AS_CellIterator FramesOf(const AS_CellIterator& global, int internal, int first, int last)
{
    // The copy keeps the selection and position of the list's own iterator as they were.
    AS_CellIterator cells(global);
    cells.SetSelection(AS_COVisIdx::kAllLevelsGroup, first, internal, last, internal);
    cells.SetCurrentPos(first, Entry(internal));
    return cells;
}

} // namespace TL_WebQuenLayerListMoves

using TL_WebQuenLayerListMoves::Entry;
using TL_WebQuenLayerListMoves::FirstSelected;

// --- shared helpers of the edits ---

AS_SPCompositionOrder* TL_WebQuenLayerList::Order() const
{
    // Null while there is no cell iterator, so an edit has to test the result or be reached from a
    // method that already did.
    return m_cellIterator ? m_cellIterator->GetCompositionOrder() : nullptr;
}

AS_DopeSheetId TL_WebQuenLayerList::SceneId() const
{
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

// The command stays owned by the caller, which passes it by reference. There is no null test on
// m_animationSet here; the bar edits check it before they get this far.
bool TL_WebQuenLayerList::Execute(UT_Command& command, const char* labelKey, const char* table)
{
    return m_animationSet->GetUndoRedoManager()->ExecuteCommand(&command, UT_LoadString(UT_String(labelKey), table));
}

void TL_WebQuenLayerList::OrderChanged()
{
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (scene && m_animationSet)
        m_animationSet->GetDopeSheetNotifProxy()->NotifyCompositionOrder(
            this, AS_DopeSheetUpdateData::kCompositionOrderChanged, *scene);
}

// Runs after a change to the composition order. The visible levels are recomputed before the list
// updates itself, and the notifications come last, so that whoever is told about the change finds
// the list already updated.
void TL_WebQuenLayerList::OrderEdited()
{
    if (AS_SPCompositionOrder* order = Order())
        order->UpdateVisibleLevels();
    MarkForUpdate(true);
    Update(true);
    NotifySelectionListeners();
    NotifyListeners(0);
    OrderChanged();
}

void TL_WebQuenLayerList::PushCurrentCompositionOrder(const UT_String& label)
{
    // Row moves change the composition order directly instead of running a command, so the undo
    // entry is added by hand. The entry gets its own copy of the iterator.
    if (!m_cellIterator || !m_animationSet)
        return;
    m_animationSet->GetUndoRedoManager()->AddUndo(
        std::make_unique<DC_ReSwitchLevelCommand>(m_animationSet, true, AS_CellIterator(*m_cellIterator), SceneId()),
        label);
}

// --- row moves ---

bool TL_WebQuenLayerList::IsMoveableParentSelected(int internal) const
{
    AS_SPCompositionOrder* order = Order();
    if (!order)
        return false;
    // Climbs from parent to parent and stops at the first one that is not selected. With 7 under 5
    // under 2, a moveable 2 counts for 7 only if both 5 and 2 are selected; if 5 is not, the
    // answer is false whatever 2 is.
    for (int p = order->GetParentIdx(internal); p >= 0 && m_selection.IsLayerIncluded(p); p = order->GetParentIdx(p)) {
        if (GetInternalLayer(p)->IsMoveable())
            return true;
    }
    return false;
}

// Checks a single layer against a single target, by internal index. With onLayer the target
// becomes the parent; otherwise the layer goes just before or after the target and takes over the
// target's parent.
bool TL_WebQuenLayerList::TestInternalMoveLayerOnLayer(int layer, int target, bool onLayer, bool after) const
{
    AS_SPCompositionOrder* order = Order();
    const TL_Layer* moved = GetInternalLayer(layer);
    if (!order || !moved)
        return false;
    // A layer that cannot move by itself is still accepted when a selected ancestor can, because
    // it then travels with that ancestor.
    if (!moved->IsMoveable() && !IsMoveableParentSelected(layer))
        return false;
    if (onLayer) {
        // Target -1 means no parent at all, so the tests on a parent do not apply.
        if (target == -1)
            return true;
        const TL_Layer* parent = GetInternalLayer(target);
        if (!parent || !moved->CanBeChild() || m_selection.IsLayerIncluded(target) || !parent->CanBeParent())
            return false;
        // Putting a layer under its own descendant would close a loop in the hierarchy.
        return !order->IsAncestorOf(layer, target);
    }
    const TL_Layer* next = GetInternalLayer(target);
    if (!next || layer == target)
        return false;
    // A move that would leave the layer where it is gets refused. With the target at 6, layer 5 at
    // the same depth is already before it and layer 7 already after it. At another depth the same
    // neighbours are a real move, since the parent changes.
    const bool sameDepth = moved->GetDepth() == next->GetDepth();
    if (sameDepth && ((layer == target - 1 && !after) || (layer == target + 1 && after)))
        return false;
    // The target can pin the neighbour on either side, which closes that gap to a drop.
    if ((after && next->IsNextLayerFixed()) || (!after && next->IsPreviousLayerFixed()))
        return false;
    // Between siblings this is a plain reorder, so the tests on parent and child roles are needed
    // only when the parent changes.
    const int targetParent = order->GetParentIdx(target);
    if (order->GetParentIdx(layer) == targetParent)
        return true;
    if (!moved->CanBeChild())
        return false;
    if (targetParent >= 0 && !GetInternalLayer(targetParent)->CanBeParent())
        return false;
    return !order->IsAncestorOf(layer, target);
}

// One refused layer refuses the whole selection, so a move is not carried out for just a part of
// it. An empty selection passes, and MoveInternalSelectionOnLayer then returns before it adds an
// undo entry.
bool TL_WebQuenLayerList::TestInternalMoveSelectionOnLayer(int target, bool onLayer, bool after) const
{
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        if (!TestInternalMoveLayerOnLayer(m_selection.GetLayerIndex(i), target, onLayer, after))
            return false;
    }
    return true;
}

bool TL_WebQuenLayerList::TestMoveSelectionOnLayer(int row, bool onLayer, bool after)
{
    // Row -1 stands for no row. It is accepted only as a parent, where it moves the selection to
    // the top level; before or after no row has no meaning.
    if (row == -1 && !onLayer)
        return false;
    // A row without an internal index has to be turned away here. Passed on, its negative index
    // would read as the top-level target -1.
    const int target = row == -1 ? -1 : GetInternalIndex(row);
    if (row != -1 && target < 0)
        return false;
    return TestInternalMoveSelectionOnLayer(target, onLayer, after);
}

void TL_WebQuenLayerList::MoveSelectionOnLayer(int row, bool onLayer, bool after)
{
    if (!TestMoveSelectionOnLayer(row, onLayer, after))
        return;
    MoveInternalSelectionOnLayer("IDS_TL_MOVE", row == -1 ? -1 : GetInternalIndex(row), onLayer, after);
}

// Moves one layer without testing whether the move is allowed; the tests belong to the caller. The
// list is refreshed after each layer, so indexes taken before the call may no longer fit
// afterwards.
void TL_WebQuenLayerList::MoveInternalLayerOnLayer(int layer, int target, bool onLayer, bool after)
{
    AS_SPCompositionOrder* order = Order();
    if (!order)
        return;
    if (onLayer) {
        order->ChangeParent(layer, target);
    } else {
        // Reordering takes place among siblings, so a layer from elsewhere first gets the target's
        // parent. That change can renumber the entries, which is why both indexes are looked up
        // again from level ids before ReorderLevel uses them.
        const int targetParent = order->GetParentIdx(target);
        if (order->GetParentIdx(layer) != targetParent) {
            const DopeSheetLevelId layerId = order->GetLevelId(layer);
            const DopeSheetLevelId targetId = order->GetLevelId(target);
            order->ChangeParent(layer, targetParent);
            layer = order->GetIdxFromLevelId(layerId);
            target = order->GetIdxFromLevelId(targetId);
        }
        order->ReorderLevel(layer, target, !after);
    }
    OrderEdited();
}

void TL_WebQuenLayerList::MoveInternalSelectionOnLayer(const char* labelKey, int target, bool onLayer, bool after,
                                                       const char* table)
{
    // Adds one undo entry for the whole selection and then moves the layers one by one. The entry
    // must come before the first move, while the order is still the old one.
    AS_SPCompositionOrder* order = Order();
    if (!order || m_selection.GetNumberOfLayers() == 0)
        return;
    PushCurrentCompositionOrder(UT_LoadString(UT_String(labelKey), table));
    // Selected descendants of a moved layer travel with it.
    const std::vector<DopeSheetLevelId> moved = TopSelectedLevelIds();
    // The target is remembered by level id as well, because each move can shift its index. An id
    // of -1 stands for the top level and is turned back into index -1 in the loop.
    const DopeSheetLevelId targetId = target >= 0 ? GetInternalLevelId(target) : -1;
    for (DopeSheetLevelId id : moved) {
        const int index = order->GetIdxFromLevelId(id);
        const int targetIndex = targetId >= 0 ? order->GetIdxFromLevelId(targetId) : -1;
        if (index >= 0)
            MoveInternalLayerOnLayer(index, targetIndex, onLayer, after);
    }
}

// --- selection operations ---

std::vector<DopeSheetLevelId> TL_WebQuenLayerList::TopSelectedLevelIds() const
{
    // The sort is done on a copy. The first entry of m_selection decides which bar the stretch and
    // handle gestures act on, so its order must not change here.
    TL_Selection ascending = m_selection;
    ascending.AscendOrder();
    std::vector<DopeSheetLevelId> top;
    int topDepth = 0;
    for (int i = 0; i < ascending.GetNumberOfLayers(); ++i) {
        const int internal = ascending.GetLayerIndex(i);
        const int depth = GetInternalLayer(internal)->GetDepth();
        if (!top.empty() && depth > topDepth)
            continue;
        top.push_back(GetInternalLevelId(internal));
        topDepth = depth;
    }
    return top;
}

void TL_WebQuenLayerList::AddChildsToSelection(TL_Selection& selection) const
{
    // New layers go into a copy while the loop reads the original, so the layers added are not
    // expanded again in their turn.
    TL_Selection extended = selection;
    for (int i = 0; i < selection.GetNumberOfLayers(); ++i) {
        const int internal = selection.GetLayerIndex(i);
        const TL_Layer* layer = GetInternalLayer(internal);
        if (!layer)
            continue;
        // Descendants follow their parent directly in the internal order, so the walk ends at the
        // first layer that is not deeper. From a layer of depth 1 followed by depths 2, 3, 2 and
        // 1, it adds the next three and stops at the fourth.
        for (int j = internal + 1; j < GetNumberOfInternalLayers(); ++j) {
            if (GetInternalLayer(j)->GetDepth() <= layer->GetDepth())
                break;
            extended.AddLayer(j);
        }
    }
    selection = extended;
}

void TL_WebQuenLayerList::SetSelectionWithChilds(const TL_Selection& rows)
{
    // The selection is set from the rows first, and the children are then written straight into
    // m_selection as internal indexes, so hidden ones are included too.
    SetSelection(rows);
    TL_Selection extended = m_selection;
    AddChildsToSelection(extended);
    m_selection = extended;
}

bool TL_WebQuenLayerList::CanStretchSelectionFromStart()
{
    // One layer that cannot be stretched rules it out for the whole selection. An empty selection
    // gives true, as it does in CanStretchSelectionFromEnd.
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        if (!GetInternalLayer(m_selection.GetLayerIndex(i))->CanStretchBarFromStart())
            return false;
    }
    return true;
}

bool TL_WebQuenLayerList::CanStretchSelectionFromEnd()
{
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        if (!GetInternalLayer(m_selection.GetLayerIndex(i))->CanStretchBarFromEnd())
            return false;
    }
    return true;
}

// --- bar drags ---

int TL_WebQuenLayerList::ClampBarDrag(int grabOffset, int mouseFrame)
{
    // The grab offset is the distance from the start of the selection to the grabbed frame, so
    // mouseFrame - grabOffset is the new start. With 10 selected frames, a maximum of 60 and a
    // grab offset of 3, mouse frame 1 becomes 3 (start 0) and mouse frame 58 becomes 53 (start 50,
    // last frame 59).
    const int frames = GetSelectionNumberOfFrames();
    if (mouseFrame - grabOffset < 0)
        mouseFrame = grabOffset;
    if (mouseFrame - grabOffset + frames > GetMaxNumberOfFrames())
        mouseFrame = GetMaxNumberOfFrames() - frames + grabOffset;
    return mouseFrame;
}

void TL_WebQuenLayerList::DragSelectionBars(int grabOffset, int mouseFrame, PL_Keyboard::Flags flags)
{
    // The clamp is applied once to the selection as a whole, so the bars keep their distances when
    // the drag hits either limit.
    const int start = GetSelectionStartFrame();
    mouseFrame = ClampBarDrag(grabOffset, mouseFrame);
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(i));
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        const int trackStart = layer->GetTrack().GetStartFrame();
        // The offset is re-based from the selection to this bar or to its selected cells. With the
        // selection starting at 5 and grabbed at 7 (offset 2), a bar starting at 8 gets 2 + 5 - 8
        // = -1, and the mouse at 10 puts it at 11, three frames on like the others.
        const int offset = cells.IsCell() ? grabOffset + start - cells.GetStartCell() : grabOffset + start - trackStart;
        layer->DragBar(offset, mouseFrame, cells, flags);
    }
}

void TL_WebQuenLayerList::DropSelectionBars(int grabOffset, int mouseFrame, PL_Keyboard::Flags flags)
{
    if (!m_animationSet || !m_cellIterator)
        return;
    // The clamp and offsets match those of DragSelectionBars, so the drop lands where the drag
    // showed the bars. The whole-bar moves are collected in one group and undone as one step.
    const int start = GetSelectionStartFrame();
    mouseFrame = ClampBarDrag(grabOffset, mouseFrame);
    auto group = std::make_unique<UT_ComplexCommand>();
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        const int internal = m_selection.GetLayerIndex(i);
        TL_Layer* layer = GetInternalLayer(internal);
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        // Read before DropBar, so that the new start below is reckoned from where the bar stood
        // before the drop.
        const int trackStart = layer->GetTrack().GetStartFrame();
        const int offset = cells.IsCell() ? grabOffset + start - cells.GetStartCell() : grabOffset + start - trackStart;
        layer->DropBar(offset, mouseFrame, cells, flags);
        // Cells selected in a bar move by the cell drag; here only whole bars move.
        if (cells.IsCell())
            continue;
        // The track must have its new start first, because UpdateInternalBarFirstFrame reads it
        // from there. A bar at 8 in a selection starting at 5, grabbed with offset 2 and dropped
        // at 10, goes to 10 + 8 - 2 - 5 = 11.
        layer->GetTrack().SetStartFrame(mouseFrame + trackStart - grabOffset - start);
        UpdateInternalBarFirstFrame(internal, group.get());
    }
    if (!group->IsEmpty())
        Execute(*group, TL_WebQuenLayerListMoves::kStartLabel);
}

// The second argument is ignored. The new start is the one already on the row's track, and without
// a group the edit becomes an undo step of its own.
void TL_WebQuenLayerList::UpdateBarFirstFrame(int row, int)
{
    UpdateInternalBarFirstFrame(GetInternalIndex(row), nullptr);
}

void TL_WebQuenLayerList::UpdateInternalBarFirstFrame(int internal, UT_ComplexCommand* group)
{
    // Turns the start frame on the layer's track into the command that suits the kind of level.
    // The track must already hold the new start while the level still holds the old one, because
    // the shifts are the difference between the two.
    AS_SPCompositionOrder* order = Order();
    TL_Layer* layer = GetInternalLayer(internal);
    if (!order || !layer || !m_animationSet || internal >= order->GetSize())
        return;
    AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(internal));
    if (!level)
        return;
    const int newStart = layer->GetTrack().GetStartFrame();
    std::unique_ptr<UT_Command> command;
    if (dynamic_cast<AS_DrawingLevelObj*>(level) || dynamic_cast<AS_MediaLinkLevelObj*>(level)) {
        // Empty cells inserted at or taken from frame 0 shift the whole exposure.
        const int shift = newStart - level->FirstFrame();
        // An exposure starting at 5 and dropped at 2 has a shift of -3, so frames 0 to 2 are
        // removed and the rest closes up. While the new start is not negative, the removed frames
        // lie before the first exposed one.
        if (shift < 0) {
            DD_DropMode mode;
            mode.m_writeMode = DD_DropMode::eInsert;
            mode.m_removeMode = DD_DropMode::eRemoveAndShift;
            command = std::make_unique<DC_RemoveCellsCommand>(
                m_animationSet, true, TL_WebQuenLayerListMoves::FramesOf(*m_cellIterator, internal, 0, -shift - 1),
                mode, SceneId(), -1);
        } else if (shift > 0) {
            // From 2 to 5 the shift is 3, and three cells are inserted at frame 0. A shift of zero
            // makes no command.
            DD_DropMode mode;
            mode.m_writeMode = DD_DropMode::eInsert;
            mode.m_removeMode = DD_DropMode::eEmptyInPlace;
            command = std::make_unique<DC_CreateCellsCommand>(
                m_animationSet, true, static_cast<unsigned>(shift), false,
                TL_WebQuenLayerListMoves::FramesOf(*m_cellIterator, internal, 0, 0), mode, SceneId());
        }
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        // The length of the bar goes in as the loop value and the peg's own duration as the fixed
        // length; for a looping peg these can differ. The duration shown by the peg's layer wins
        // over the stored one.
        const auto* pegLayer = dynamic_cast<const TL_PegLayer*>(layer);
        const int duration = pegLayer ? pegLayer->GetPegDuration() : peg->GetPegDuration();
        command = std::make_unique<DC_UpdatePegCommand>(
            m_animationSet, peg->GetLevelId(), DC_UpdatePegCommand::eChangeRange,
            TL_WebQuenLayerListMoves::RangeData(layer->GetTrack().GetNumberOfFrames(), duration, newStart, false,
                                                false),
            SceneId());
    } else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        DC_UpdateCameraCommand::stCAMERA_DATA_t data;
        data.frames = newStart;
        command = std::make_unique<DC_UpdateCameraCommand>(m_animationSet, camera->GetLevelId(),
                                                           DC_UpdateCameraCommand::eStartFrame, data, SceneId());
    } else if (auto* sound = dynamic_cast<AS_SoundLevel*>(level)) {
        // The sound command takes a relative shift together with the old range: a sound on frames
        // 10 to 40 whose bar now starts at 14 is shifted by 4.
        const int first = sound->FirstFrame();
        const int last = sound->LastFrame();
        command = std::make_unique<DC_ShiftSoundCommand>(
            m_animationSet, true, TL_WebQuenLayerListMoves::FramesOf(*m_cellIterator, internal, first, last),
            newStart - first, first, last, SceneId());
    } else if (auto* effect = dynamic_cast<AS_EffectLevel*>(level)) {
        command = std::make_unique<DC_GeneralEffectCommand>(
            m_animationSet, effect->GetLevelId(), kCTTiming,
            TL_WebQuenLayerListMoves::EffectTiming(newStart, layer->GetTrack().GetNumberOfFrames(),
                                                   effect->GetFunctionDuration()),
            SceneId());
    }
    if (!command)
        return;
    // An effect moved with other bars joins their one step.
    if (group)
        group->AddCommand(std::move(command));
    else
        Execute(*command, TL_WebQuenLayerListMoves::kStartLabel);
}

// --- stretches and the handle: the first selected layer only ---

void TL_WebQuenLayerList::DragStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags)
{
    TL_Layer* layer = GetInternalLayer(FirstSelected(m_selection));
    if (!layer)
        return;
    // The offset k runs from the bar's start to its new last frame, so the length is k + 1. For a
    // bar at 10 with a minimum of 2 and 60 frames at most, frame 25 gives 15, frame 5 gives 1 (two
    // frames) and frame 80 gives 49 (last frame 59). The outer limit is applied last and wins over
    // the minimum length.
    const int start = layer->GetTrack().GetStartFrame();
    const int k = std::min(std::max({frame - start, 0, layer->GetMinimumNumberOfFrames() - 1}),
                           GetMaxNumberOfFrames() - start - 1);
    layer->DragStretchBarFromEnd(k, flags);
}

void TL_WebQuenLayerList::DropStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags)
{
    const int internal = FirstSelected(m_selection);
    TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return;
    TL_Track& track = layer->GetTrack();
    const int start = track.GetStartFrame();
    const int k = std::min(std::max({frame - start, 0, layer->GetMinimumNumberOfFrames() - 1}),
                           GetMaxNumberOfFrames() - start - 1);
    layer->DropStretchBarFromEnd(k, flags);
    // A length that is already right ends the gesture without an undo step.
    if (track.GetNumberOfFrames() == k + 1)
        return;
    // The new length goes on the track first, because UpdateInternalBarDuration builds its command
    // from the track.
    track.SetNumberOfFrames(k + 1);
    UpdateInternalBarDuration(internal, flags.IsShiftPressed(), false);
}

namespace TL_WebQuenLayerListMoves {

// The stretch from the start, as an offset from the bar's last frame: never past it, never below the minimum
// length, never before frame 0.
int StartStretch(const TL_Layer& layer, int frame)
{
    const TL_Track& track = layer.GetTrack();
    const int last = track.GetStartFrame() + track.GetNumberOfFrames() - 1;
    // For a bar on frames 10 to 19 with a minimum of 3, frame 12 gives -7 (eight frames), frame 18
    // gives -2 (three frames from 17) and frame -4 gives -19 (start at 0).
    return std::max(std::min({frame - last, 0, 1 - layer.GetMinimumNumberOfFrames()}), -last);
}

} // namespace TL_WebQuenLayerListMoves

void TL_WebQuenLayerList::DragStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags)
{
    TL_Layer* layer = GetInternalLayer(FirstSelected(m_selection));
    if (layer)
        layer->DragStretchBarFromStart(TL_WebQuenLayerListMoves::StartStretch(*layer, frame), flags);
}

void TL_WebQuenLayerList::DropStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags)
{
    const int internal = FirstSelected(m_selection);
    TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return;
    TL_Track& track = layer->GetTrack();
    // The last frame is the fixed point of this gesture and must be read before the start and
    // length change.
    const int last = track.GetStartFrame() + track.GetNumberOfFrames() - 1;
    const int k = TL_WebQuenLayerListMoves::StartStretch(*layer, frame);
    layer->DropStretchBarFromStart(k, flags);
    if (track.GetNumberOfFrames() == 1 - k)
        return;
    // With last at 19 and k at -7, the bar starts at 12 and has 8 frames, so it still ends at 19.
    track.SetStartFrame(last + k);
    track.SetNumberOfFrames(std::abs(k) + 1);
    UpdateInternalBarDuration(internal, flags.IsShiftPressed(), true);
}

void TL_WebQuenLayerList::DragHandle(int frame, PL_Keyboard::Flags flags)
{
    TL_Layer* layer = GetInternalLayer(FirstSelected(m_selection));
    if (!layer)
        return;
    const int start = layer->GetTrack().GetStartFrame();
    layer->DragHandle(std::min(std::max({frame - start, 0, layer->GetMinimumNumberOfFrames() - 1}),
                               GetMaxNumberOfFrames() - start - 1),
                      flags);
}

void TL_WebQuenLayerList::DropHandle(int frame, PL_Keyboard::Flags flags)
{
    const int internal = FirstSelected(m_selection);
    TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return;
    // The limits are those of a stretch from the end, but this method does not write the track
    // itself. UpdateInternalBarDuration is called even if nothing moved; for a peg it is
    // UpdatePegDuration that drops an unchanged result.
    const int start = layer->GetTrack().GetStartFrame();
    layer->DropHandle(std::min(std::max({frame - start, 0, layer->GetMinimumNumberOfFrames() - 1}),
                               GetMaxNumberOfFrames() - start - 1),
                      flags);
    UpdateInternalBarDuration(internal, flags.IsShiftPressed(), false);
}

// --- bar lengths ---

void TL_WebQuenLayerList::UpdateInternalBarDuration(int internal, bool shift, bool fromStart)
{
    AS_SPCompositionOrder* order = Order();
    TL_Layer* layer = GetInternalLayer(internal);
    if (!order || !layer || !m_animationSet || internal >= order->GetSize())
        return;
    // A null level needs no test of its own: dynamic_cast gives null for it, and no branch runs.
    // Levels that are neither peg, camera nor effect get no command here.
    AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(internal));
    const TL_Track& track = layer->GetTrack();
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        UpdatePegDuration(internal, *peg, shift, fromStart);
    } else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        DC_UpdateCameraCommand::stCAMERA_DATA_t data;
        data.frames = track.GetNumberOfFrames();
        data.startFrame = track.GetStartFrame();
        data.flagA = shift ? 1 : 0;
        data.flagB = fromStart ? 1 : 0;
        DC_UpdateCameraCommand command(m_animationSet, camera->GetLevelId(), DC_UpdateCameraCommand::eChangeRange, data,
                                       SceneId());
        Execute(command, TL_WebQuenLayerListMoves::kDurationLabel);
    } else if (auto* effect = dynamic_cast<AS_EffectLevel*>(level)) {
        // The layer's duration is preferred, since a gesture may have changed it there before the
        // level knows of it.
        const auto* effectLayer = dynamic_cast<const TL_EffectLayer*>(layer);
        DC_GeneralEffectCommand command(
            m_animationSet, effect->GetLevelId(), kCTTiming,
            TL_WebQuenLayerListMoves::EffectTiming(track.GetStartFrame(), track.GetNumberOfFrames(),
                                                   effectLayer ? effectLayer->GetEffectDuration()
                                                               : effect->GetFunctionDuration()),
            SceneId());
        Execute(command, TL_WebQuenLayerListMoves::kDurationLabel);
    }
}

void TL_WebQuenLayerList::UpdatePegDuration(int internal, AS_PegLevelObj& peg, bool shift, bool fromStart)
{
    const TL_Layer* layer = GetInternalLayer(internal);
    const auto* pegLayer = dynamic_cast<const TL_PegLayer*>(layer);
    // The peg still holds its old length here and the track holds the new one, so this must run
    // before the command. Either a new bar length or a new function duration is enough to go on.
    const int frames = layer->GetTrack().GetNumberOfFrames();
    const int old = peg.Range();
    const int duration = pegLayer ? pegLayer->GetPegDuration() : peg.GetPegDuration();
    if (duration == peg.GetPegDuration() && frames == old)
        return;
    const int g = layer->GetTrack().GetStartFrame();
    const int u = g + frames - 1;
    auto group = std::make_unique<UT_ComplexCommand>();
    group->AddCommand(std::make_unique<DC_UpdatePegCommand>(
        m_animationSet, peg.GetLevelId(), DC_UpdatePegCommand::eChangeRange,
        TL_WebQuenLayerListMoves::RangeData(frames, duration, g, shift, fromStart), SceneId()));
    // The first entry of the selected range is taken to be the stretched peg itself, which already
    // has its command, so the child edits start at the second. If just the function duration
    // changed, the bar covers the same frames and the children are left alone.
    AS_COVisIdxCol columns;
    GetSelectedLayerRange(columns, true, false, false);
    if (frames != old) {
        for (size_t c = 1; c < columns.size(); ++c)
            AddPegChildEdits(*group, Order()->ToEntryIdx(columns[c]), g, u, frames > old, shift, fromStart);
    }
    Execute(*group, TL_WebQuenLayerListMoves::kDurationLabel);
}

void TL_WebQuenLayerList::AddPegChildEdits(UT_ComplexCommand& group, int column, int g, int u, bool growing, bool shift,
                                           bool fromStart)
{
    // g and u are the new first and last frame of the parent's bar, and column is the entry index
    // of the child. The edits go into the parent's group, so one undo reverts the peg and its
    // children together.
    AS_DopeSheetLevelObj* level = Order()->GetLevelPtr(static_cast<unsigned>(column));
    if (!level)
        return;
    auto* childPeg = dynamic_cast<AS_PegLevelObj*>(level);
    const int first = level->FirstFrame();
    // A child peg ends at its start plus its own duration, without regard to loops.
    const int last = childPeg ? childPeg->GetStartFrame() + childPeg->GetPegDuration() - 1 : level->LastFrame();
    // Only what lies across the new end (or start) of the bar follows it.
    if (growing && ((!fromStart && last > u) || (fromStart && first < g)))
        return;
    // When the bar shrinks to frames 0 to 9, a child ending at 7 is untouched, while one ending at
    // 19 has to be shortened.
    if (!growing && ((!fromStart && last < u) || (fromStart && first > g)))
        return;
    if (childPeg) {
        const int s = childPeg->GetStartFrame();
        const int d = childPeg->GetPegDuration();
        const bool looping = childPeg->GetLoopFlag();
        const int start = fromStart ? g : s;
        // From the end, the child keeps its start and reaches u: a start of 5 and u at 29 give 25
        // frames. From the start, a plain child on frames 5 to 14 with g at 3 gets 12 frames and
        // still ends at 14, while a looping one is spread over the whole bar.
        const int span = fromStart ? (looping ? u - g + 1 : last - g + 1) : u - s + 1;
        // A looping child grows by more repeats and keeps its duration: 10 frames with a span of
        // 25 stay 10 and loop over 25. Shrunk to a span of 6, both numbers become 6. A plain child
        // has the span as both.
        int duration = looping ? (growing ? d : std::min(d, span)) : span;
        int loopValue = span;
        if (!growing) {
            // Shrinking can leave a span of 1, or less if the child begins past the new end; such
            // a child is held at two frames.
            duration = std::max(duration, 2);
            loopValue = std::max(loopValue, 2);
        }
        group.AddCommand(std::make_unique<DC_UpdatePegCommand>(
            m_animationSet, childPeg->GetLevelId(), DC_UpdatePegCommand::eChangeRange,
            TL_WebQuenLayerListMoves::RangeData(loopValue, duration, start, shift, fromStart), SceneId()));
        return;
    }
    auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(level);
    if (!drawing)
        return;
    if (growing) {
        // Without any cells there is no drawing whose exposure could be prolonged.
        if (level->Range() == 0)
            return;
        // Growth repeats the outermost drawing up to the new limit. A child ending at 19 under a
        // bar grown to 29 has frames 19 to 29 labelled with the drawing of 19; from the start, the
        // first drawing is spread back to g.
        const int from = fromStart ? g : last;
        const int to = fromStart ? first : u;
        if (from >= to)
            return;
        AS_MediaName name;
        drawing->GetCellName(static_cast<unsigned>(fromStart ? first : last), name);
        group.AddCommand(std::make_unique<DC_ReLabelCellCommand>(
            m_animationSet, true, TL_WebQuenLayerListMoves::FramesOf(*m_cellIterator, column, from, to), name,
            SceneId()));
        return;
    }
    // Shrinking clears the cells now outside the bar: with u at 9 and the last cell at 19, frames
    // 10 to 19. They are emptied in place, so the remaining cells keep their frames.
    const int from = fromStart ? first : u + 1;
    const int to = fromStart ? g - 1 : level->LastFrame();
    if (from > to)
        return;
    DD_DropMode mode;
    mode.m_removeMode = DD_DropMode::eEmptyInPlace;
    group.AddCommand(std::make_unique<DC_RemoveCellsCommand>(
        m_animationSet, true, TL_WebQuenLayerListMoves::FramesOf(*m_cellIterator, column, from, to), mode, SceneId(),
        -1));
}
