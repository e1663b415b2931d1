// Drags from and drops into the timeline's layer list: the selection as a drag payload, hover tests that show where
// dragged frames would land, and drops of levels, cells, files and templates onto the layers and the tracks, each
// carried into the scene as undoable edits.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/toolkit/TL_DDDragObject.h"
#include "app/timeline/toolkit/TL_PasteSpecialDlg.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_FileDragAdapter.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace TL_WebQuenLayerListDrops {

// The column indexes built in these functions all count within this group, so an internal row
// index can be used as a column index unchanged.
constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kAllLevelsGroup;

// What the drag carries, whichever window made it: its own descriptor, else its payload's.
const DD_DragObjectDescriptor* DescriptorOf(TL_DragObject& drag)
{
    // A drag of another class carries nothing the list can read and gives null, which the callers
    // treat as no descriptor.
    const auto* dragged = dynamic_cast<const TL_DDDragObject*>(&drag);
    if (!dragged)
        return nullptr;
    if (dragged->GetDescriptor())
        return dragged->GetDescriptor();
    return dragged->GetNativeDragObject() ? dragged->GetNativeDragObject()->GetDragObjectDescriptor() : nullptr;
}

// The descriptor when it is one, else the first element of a descriptor list that is one.
template <class Kind> const Kind* FindDescriptor(const DD_DragObjectDescriptor* descriptor)
{
    if (const auto* found = dynamic_cast<const Kind*>(descriptor))
        return found;
    const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(descriptor);
    // A level list is not searched for other kinds, so asking for a file descriptor in one gives
    // null. The search goes one list deep and does not enter lists inside the list.
    if (!list || dynamic_cast<const DD_DragLevelDescriptorList*>(descriptor))
        return nullptr;
    for (unsigned i = 0; i < list->CountObjectDescriptor(); ++i) {
        if (const auto* found = dynamic_cast<const Kind*>(list->GetObjectDescriptor(i)))
            return found;
    }
    return nullptr;
}

const DD_DragLevelDescriptorList* LevelsOf(TL_DragObject& drag)
{
    return FindDescriptor<DD_DragLevelDescriptorList>(DescriptorOf(drag));
}

// Null when the element is not a level descriptor; IsOneOf and SpanOf both accept that null and
// answer false.
const DD_DragLevelDescriptor* LevelAt(const DD_DragLevelDescriptorList& levels, unsigned i)
{
    return dynamic_cast<const DD_DragLevelDescriptor*>(levels.GetObjectDescriptor(i));
}

template <class... Kinds> bool IsOneOf(const DD_DragLevelDescriptor* level)
{
    // Folds one cast per kind with "or", so the level matches if it is at least one of them.
    // Casting a null level gives null, hence false.
    return (dynamic_cast<const Kinds*>(level) || ...);
}

// False for an empty list.
template <class... Kinds> bool AnyLevelOf(const DD_DragLevelDescriptorList& levels)
{
    for (unsigned i = 0; i < levels.CountObjectDescriptor(); ++i) {
        if (IsOneOf<Kinds...>(LevelAt(levels, i)))
            return true;
    }
    return false;
}

// True for an empty list; an element that is not a level makes it false.
template <class... Kinds> bool AllLevelsOf(const DD_DragLevelDescriptorList& levels)
{
    for (unsigned i = 0; i < levels.CountObjectDescriptor(); ++i) {
        if (!IsOneOf<Kinds...>(LevelAt(levels, i)))
            return false;
    }
    return true;
}

// From the start of a level's first sequence to the end of its last; false without sequences.
bool SpanOf(const DD_DragLevelDescriptor* level, long& start, long& end)
{
    // When this is false, start and end must not be used; callers skip the level.
    return level && level->GetFrameSpan(start, end);
}

// Level lists carrying no sound level are welcome between and onto rows.
bool IsSoundlessLevelList(const DD_DragObjectDescriptor* descriptor)
{
    const auto* levels = dynamic_cast<const DD_DragLevelDescriptorList*>(descriptor);
    // An empty level list passes, while null or another kind of descriptor does not.
    return levels && !AnyLevelOf<DD_DragSoundLevelDescriptor>(*levels);
}

// The first element of a descriptor list (not a level list itself).
const DD_DragObjectDescriptor* FirstElement(const DD_DragObjectDescriptor* descriptor)
{
    const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(descriptor);
    // Level lists are left out because their elements are single levels, whereas callers expect
    // the element to be a whole payload, such as a level list.
    if (!list || dynamic_cast<const DD_DragLevelDescriptorList*>(descriptor) || list->CountObjectDescriptor() == 0)
        return nullptr;
    return list->GetObjectDescriptor(0);
}

// The parts of a payload, directly or as the first matching pair at one position of its descriptor and data lists.
struct Parts
{
    // The members start as null and are used in pairs, descriptor with data; a drop needs both
    // halves of a pair before it builds an adapter.
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
};

Parts Split(const DD_DragObject& payload)
{
    Parts parts;
    // GetDragInfo also hands back the enclosing lists, which no caller here needs, so they are
    // dropped.
    DD_DragObjectDescriptorList* descriptors = nullptr;
    DD_DragObjectDataList* data = nullptr;
    DD_DragUtil::GetDragInfo(payload, parts.levelDescriptors, parts.levels, parts.fileDescriptor, parts.file,
                             descriptors, data);
    return parts;
}

// A template cannot be rebuilt without the template library: the user is told and nothing changes.
bool RefuseTemplateWithoutLibrary(const Parts& parts)
{
    // A payload without a file descriptor casts to null and is not refused. True means refused,
    // with the message already shown, so this belongs in a drop and not in a hover test that runs
    // repeatedly.
    if (!dynamic_cast<const DD_DragTemplateFileDescriptor*>(parts.fileDescriptor) ||
        TB_TemplateMgrInterface::Hook().Get())
        return false;
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_LoadString(UT_String("IDS_TL_NO_TEMPLATE_LIBRARY"), "TL_Strings"));
    return true;
}

} // namespace TL_WebQuenLayerListDrops

// Describes the selected layers and frames as a drag payload. Null is returned when there is no
// scene or no column to carry.
TL_DragObject* TL_WebQuenLayerList::CreateSelectionDragObject(bool withChildren, bool fromFrameZero)
{
    if (!m_cellIterator || !m_cellIterator->GetDopeSheet() || !Order())
        return nullptr;
    // Iterator and selection are both copied, so sorting, adding children and setting the range
    // leave the list's own state alone.
    AS_CellIterator cells(*m_cellIterator);
    TL_Selection selection = m_selection;
    selection.AscendOrder();
    if (withChildren)
        AddChildsToSelection(selection);
    SetSelectionOnIterator(selection, cells, true, false, fromFrameZero);
    AS_COVisIdxCol columns;
    if (withChildren) {
        // With children, the columns come from the iterator's range, which was set from the
        // widened selection; m_selection itself does not hold the added children. The test for i
        // >= 0 gives no columns when the left index is negative.
        for (int i = cells.GetLeftIdx().GetIndex(); i >= 0 && i <= cells.GetRightIdx().GetIndex(); ++i)
            columns.emplace_back(TL_WebQuenLayerListDrops::kGroup, i);
    } else {
        GetSelectedLayerRange(columns, true, false, false);
    }
    if (columns.empty())
        return nullptr;
    return new TL_DDDragObject(*cells.GetDopeSheet(), *Order(), columns, cells.GetTopFrame(), cells.GetBottomFrame(),
                               m_animationSet);
}

// Counts level descriptors, so a drag that carries only a file gives 0.
int TL_WebQuenLayerList::GetDragObjectNumberOfLayers(TL_DragObject& drag) const
{
    const DD_DragLevelDescriptorList* levels = TL_WebQuenLayerListDrops::LevelsOf(drag);
    return levels ? static_cast<int>(levels->CountObjectDescriptor()) : 0;
}

// Answers the length of the longest single level, not the stretch covered by all of them: levels
// spanning 0 to 10 and 20 to 25 give 10, not 25. Zero when no level has a span.
int TL_WebQuenLayerList::GetDragObjectNumberOfFrames(TL_DragObject& drag) const
{
    namespace drops = TL_WebQuenLayerListDrops;
    const DD_DragLevelDescriptorList* levels = drops::LevelsOf(drag);
    long widest = 0;
    for (unsigned i = 0; levels && i < levels->CountObjectDescriptor(); ++i) {
        long start = 0;
        long end = 0;
        if (drops::SpanOf(drops::LevelAt(*levels, i), start, end))
            widest = std::max(widest, end - start);
    }
    // Clamped because the spans are long and may exceed what an int holds.
    return static_cast<int>(std::min<long>(widest, INT_MAX));
}

// Finds the earliest start among the levels, which ShowLanding uses as the origin of the drag:
// starts of 12 and 10 give 10.
int TL_WebQuenLayerList::GetDragObjectFirstFrame(TL_DragObject& drag) const
{
    namespace drops = TL_WebQuenLayerListDrops;
    const DD_DragLevelDescriptorList* levels = drops::LevelsOf(drag);
    if (!levels)
        return 0;
    // Stays at INT_MAX when there are levels but none has a span. ShowLanding does not use the
    // value then, since it skips levels without a span.
    long first = INT_MAX;
    for (unsigned i = 0; i < levels->CountObjectDescriptor(); ++i) {
        long start = 0;
        long end = 0;
        if (drops::SpanOf(drops::LevelAt(*levels, i), start, end))
            first = std::min(first, start);
    }
    return static_cast<int>(std::max<long>(first, INT_MIN));
}

// --- the layers view ---

// The payload of a drop the list can take: a scene to take it, and no template without the template library.
DD_DragObject* TL_WebQuenLayerList::DropPayload(TL_DragObject& drag) const
{
    const auto* dragged = dynamic_cast<const TL_DDDragObject*>(&drag);
    DD_DragObject* payload = dragged ? dragged->GetNativeDragObject() : nullptr;
    if (!payload || !m_cellIterator || !m_cellIterator->GetDopeSheet() || !Order() || !m_animationSet)
        return nullptr;
    // This check may open a message box, so it comes after the silent ones.
    return TL_WebQuenLayerListDrops::RefuseTemplateWithoutLibrary(TL_WebQuenLayerListDrops::Split(*payload)) ? nullptr
                                                                                                             : payload;
}

// Decides whether a drop on the row, or between it and a neighbour, is possible, and sets link or
// copy in mode for the drop that follows. The mode is changed even when the answer is false.
bool TL_WebQuenLayerList::TestExternalMoveOnLayer(TL_DragObject& drag, DD_DropMode& mode, int row,
                                                  PL_Keyboard::Flags flags, bool onLayer, bool after)
{
    namespace drops = TL_WebQuenLayerListDrops;
    if (flags.IsDragLinkKeyPressed())
        mode.m_link = true;
    else
        mode.m_copy = true;
    // Links are refused while the current scene is a template.
    if (!m_animationSet || (mode.m_link && m_animationSet->IsCurrDSaTemplate()))
        return false;
    // Row -1 stands for the space below all rows, where there is no layer to check.
    if (row == -1)
        return true;
    const TL_Layer* layer = GetLayer(row);
    if (!layer)
        return false;
    const DD_DragObjectDescriptor* descriptor = drops::DescriptorOf(drag);
    if (onLayer) {
        if (!layer->CanBeParent())
            return false;
        // Level lists are handled before general lists, because FirstElement gives null for a
        // level list and the next branch would turn it away.
        if (dynamic_cast<const DD_DragLevelDescriptorList*>(descriptor))
            return drops::IsSoundlessLevelList(descriptor);
        if (dynamic_cast<const DD_DragObjectDescriptorList*>(descriptor))
            return drops::IsSoundlessLevelList(drops::FirstElement(descriptor));
        // Anything that is not a list, such as a single file descriptor, may be dropped onto a
        // parent layer.
        return descriptor != nullptr;
    }
    // Between rows at depth 1 any payload is taken; the tests below apply to the other depths.
    if (layer->GetDepth() == 1)
        return true;
    // A fixed neighbour on the side of the drop keeps new layers from coming between it and this
    // row.
    if ((after && layer->IsNextLayerFixed()) || (!after && layer->IsPreviousLayerFixed()))
        return false;
    // A bare level list is taken here too: the drop handles it as it handles one inside a descriptor list.
    return drops::IsSoundlessLevelList(descriptor) || drops::IsSoundlessLevelList(drops::FirstElement(descriptor));
}

// Inserts a file or a set of levels as new layers, then clears the selection and refreshes. Link
// or copy comes from mode, as the hover test set it; the keyboard flags are not read again.
void TL_WebQuenLayerList::ExternalMoveOnLayer(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags,
                                              bool onLayer, bool after)
{
    namespace drops = TL_WebQuenLayerListDrops;
    DD_DragObject* payload = DropPayload(drag);
    if (!payload)
        return;
    CDopeSheetObj* scene = m_cellIterator->GetDopeSheet();
    AS_SPCompositionOrder* order = Order();
    const drops::Parts parts = drops::Split(*payload);
    // Display rows and scene columns are numbered separately, so the row is translated before it
    // is used as a column; -1 is passed through.
    const int internal = row == -1 ? -1 : GetInternalIndex(row);
    // Below all rows the new levels go last at the top level, which the adapters take as a child of no row.
    const bool asChild = onLayer || internal == -1;
    std::unique_ptr<UT_Command> undo;
    if (parts.file && parts.fileDescriptor) {
        mode.m_writeMode = DD_DropMode::eInsert;
        mode.m_createKeyframe = true;
        DD_FileDragAdapter adapter(parts.file, parts.fileDescriptor);
        DD_BorrowedParts const borrowed(adapter);
        // For a row at internal index 3, dropping before it inserts at 3 and dropping after it at
        // 4. Below all rows nothing is added and the index stays -1.
        undo.reset(adapter.DropToDopsheetObject(*scene, *order, mode, true,
                                                AS_COVisIdx(drops::kGroup, internal + (row != -1 && after)), 0, asChild,
                                                m_animationSet, true));
    } else if (parts.levels && parts.levelDescriptors && !mode.m_link) {
        // Reached only for copies: levels dropped as a link match neither branch and leave undo
        // null.
        mode.m_writeMode = DD_DropMode::eInsert;
        DD_CellItrDragAdapter adapter(parts.levels, parts.levelDescriptors);
        DD_BorrowedParts const borrowed(adapter);
        undo.reset(adapter.DropToDopsheetObject(*m_animationSet, *scene, *order, mode, true,
                                                AS_COVisIdx(drops::kGroup, internal), 0, asChild));
    }
    scene->UpdateCameraSettings(static_cast<unsigned>(m_animationSet->GetCameraWidth()),
                                static_cast<unsigned>(m_animationSet->GetCameraHeight()));
    if (undo)
        m_animationSet->GetUndoRedoManager()->AddUndo(std::move(undo), UT_String("internal timeline drop (left part)"));
    // The selection is emptied and its listeners told before the rows are rebuilt, also when
    // neither branch dropped something.
    m_selection = TL_Selection();
    NotifySelectionListeners();
    AfterDrop();
}

// Every drop ends with the rows rebuilt and the listeners told.
void TL_WebQuenLayerList::AfterDrop()
{
    MarkForUpdate(true);
    // Waveforms are recomputed only while they are shown.
    if (m_drawSoundWaveforms)
        RecomputeWaveforms();
    NotifyListeners(0);
}

// --- the tracks view ---

bool TL_WebQuenLayerList::TestExternalMoveOnTrack(TL_DragObject& drag, DD_DropMode& mode, int row,
                                                  PL_Keyboard::Flags flags, int frame, bool fromSelection)
{
    namespace drops = TL_WebQuenLayerListDrops;
    const DD_DragObjectDescriptor* descriptor = drops::DescriptorOf(drag);
    const DD_DragLevelDescriptorList* levels = drops::FindDescriptor<DD_DragLevelDescriptorList>(descriptor);
    const DD_DragFileDescriptor* file = drops::FindDescriptor<DD_DragFileDescriptor>(descriptor);
    // Content from elsewhere is copied. The list's own selection is moved, unless the copy key is
    // held and cells are selected.
    if (!fromSelection)
        mode.m_copy = true;
    else if (flags.IsDragCopyKeyPressed() && m_selection.HasCellSelected())
        mode.m_copy = true;
    else
        mode.m_move = true;
    mode.m_writeMode = flags.IsShiftPressed() ? DD_DropMode::eOverwrite : DD_DropMode::eInsert;
    const int internal = GetInternalIndex(row);
    if (!m_cellIterator || internal < 0)
        return false;
    const std::string target = DD_CellItrDragAdapter::CreateCellItrCompareInfo(*m_cellIterator);
    if (levels) {
        // Comes before ShowLanding marks the layers, and runs even if the drop is then refused.
        ClearExternalMoveOnLayer();
        DD_DropMode allowed;
        AS_COVisIdxCol columns;
        // Outside content is tested against the column under the pointer, the list's own selection
        // against the columns it occupies. If the selection gives no columns, allowed keeps its
        // default value.
        if (!fromSelection)
            allowed = DD_CellItrDragAdapter::CanDrop(mode, levels->GetDragCompareInfo(), target,
                                                     AS_COVisIdx(drops::kGroup, internal));
        else if (GetSelectedLayerRange(columns, false, false, false))
            allowed = DD_CellItrDragAdapter::CanDrop(mode, levels->GetDragCompareInfo(), target, columns);
        if (allowed.IsDrop())
            return ShowLanding(drag, *levels, columns, internal, frame, mode, fromSelection);
    }
    if (!file)
        return false;
    // The answer replaces the caller's mode. Files can be linked or copied, so a mode with neither
    // counts as a refusal.
    mode = DD_FileDragAdapter::CanDrop(mode, file->GetDragCompareInfo(), target, AS_COVisIdx(drops::kGroup, internal));
    return mode.m_link || mode.m_copy;
}

// Shows on the layers where each dragged level's frames would land, once the kinds allow the drop.
bool TL_WebQuenLayerList::ShowLanding(TL_DragObject& drag, const DD_DragLevelDescriptorList& levels,
                                      const AS_COVisIdxCol& columns, int internal, int frame, const DD_DropMode& mode,
                                      bool fromSelection)
{
    namespace drops = TL_WebQuenLayerListDrops;
    // Camera, effect, parameter group and media link levels from outside are refused as a whole,
    // even if other levels in the list would fit.
    if (!fromSelection && drops::AnyLevelOf<DD_DragCameraLevelDescriptor, DD_DragEffectLevelDescriptor,
                                            DD_DragParamGroupLevelDescriptor, DD_DragMediaLinkLevelDescriptor>(levels))
        return false;
    // Copying within the list is limited to vector, bitmap and peg levels, and one level of
    // another kind refuses the whole drag. A move has no such limit.
    if (fromSelection && !mode.m_move &&
        !drops::AllLevelsOf<DD_DragVectorLevelDescriptor, DD_DragBitmapLevelDescriptor, DD_DragPegLevelDescriptor>(
            levels))
        return false;
    const int first = GetDragObjectFirstFrame(drag);
    for (unsigned i = 0; i < levels.CountObjectDescriptor(); ++i) {
        long start = 0;
        long end = 0;
        if (!drops::SpanOf(drops::LevelAt(levels, i), start, end))
            continue;
        // Levels of the selection are paired with its columns by position, so both must be in the
        // same order; a level beyond the last column gets -1. Outside levels go to successive rows
        // from the one under the pointer: internal 4 puts the third level on 6.
        const int target =
            fromSelection ? (i < columns.size() ? columns[i].GetIndex() : -1) : internal + static_cast<int>(i);
        if (TL_Layer* layer = GetInternalLayer(target))
            layer->DragOverwrite(static_cast<int>(start) + frame - first, static_cast<int>(end - start));
    }
    return true;
}

void TL_WebQuenLayerList::ExternalMoveOnTrack(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags flags,
                                              int frame, int offset, bool fromSelection)
{
    // Without selected cells the drag moves whole bars, so only the offset matters and the payload
    // is not read.
    if (fromSelection && !m_selection.HasCellSelected()) {
        MoveSelectedBars(offset);
        return;
    }
    if (flags.IsDragDropSpecialKeyPressed()) {
        TL_PasteSpecialDlg dialog(TL_PasteSpecialDlg::kDragDropSpecial, nullptr);
        dialog.SetDropMode(m_dropMode);
        if (dialog.Exec() != 1)
            return;
        // Stored in the member, so the choice also applies to later drops; cancelling the dialog
        // leaves it as it was and drops nothing.
        m_dropMode = dialog.GetDropMode();
    }
    DD_DragObject* payload = DropPayload(drag);
    if (!payload)
        return;
    CDopeSheetObj* scene = m_cellIterator->GetDopeSheet();
    AS_SPCompositionOrder* order = Order();
    const TL_WebQuenLayerListDrops::Parts parts = TL_WebQuenLayerListDrops::Split(*payload);
    DD_DropMode dropMode = m_dropMode;
    dropMode.m_writeMode = flags.IsShiftPressed() ? DD_DropMode::eInsert : DD_DropMode::eOverwrite;
    dropMode.m_removeMode = flags.IsShiftPressed() ? DD_DropMode::eRemoveAndShift : DD_DropMode::eEmptyInPlace;
    // The cells leave their place first; their removal is filed only once the drop took something.
    std::unique_ptr<UT_Command> putBack;
    // Null for a copy or for content from elsewhere, which lets the code below tell a move from
    // the other drops.
    if (fromSelection && !flags.IsDragCopyKeyPressed())
        putBack = RemoveSelectedCellsForMove(frame);
    if (parts.file) {
        // When the scene knows the dropped file as a template, its id and version go along with
        // the drop mode; a node of another class gives version 0.
        if (TB_NodeInterface* node = m_animationSet->FindTemplateNode(parts.file->GetGuid())) {
            const auto* templateNode = dynamic_cast<const TB_QuenDalaTemplateInterface*>(node);
            dropMode.SetTemplateSource(parts.file->GetGuid(), templateNode ? templateNode->GetVersionId() : UT_Id(0));
        }
    }
    // Copy, move and link follow the mode passed in, not what was stored from the dialog.
    dropMode.m_copy = mode.m_copy;
    dropMode.m_move = mode.m_move;
    dropMode.m_link = mode.m_link;
    // A stored drawing mode of 1 wins over the caller's; any other value is replaced.
    if (dropMode.m_drawingMode != 1)
        dropMode.m_drawingMode = mode.m_drawingMode;
    std::unique_ptr<UT_Command> undo;
    try {
        undo = DropOnTracks(*payload, dropMode, *scene, *order, row, frame, fromSelection);
    } catch (...) {
        // If the drop throws, the removed cells are put back before the exception goes on, or the
        // move would lose them. Execute returns a command of its own, which the temporary pointer
        // deletes at once.
        if (putBack)
            std::unique_ptr<UT_Command>(putBack->Execute());
        throw;
    }
    UT_UndoRedoManager& history = *m_animationSet->GetUndoRedoManager();
    if (putBack && !undo) {
        // Nothing landed: the moved cells go back where they were, and nothing is filed.
        std::unique_ptr<UT_Command>(putBack->Execute());
    } else if (putBack) {
        // Filed before the drop, so undoing takes back the landed cells first and then restores
        // the removed ones. A move is thus two entries in the history.
        history.AddUndo(std::move(putBack), UT_LoadString(UT_String("IDS_TL_DELETE_CELLS"), "TL_Strings"));
    }
    if (undo)
        history.AddUndo(std::move(undo), UT_String("internal timeline drop"));
    MarkForUpdate(false);
    if (m_drawSoundWaveforms)
        RecomputeWaveforms();
    NotifyListeners(0);
}

// Shifts the start of each selected bar by offset, which may be negative: a start of 10 with
// offset -3 becomes 7. The new start is set on the track first, and then the bar is updated from
// its column index.
void TL_WebQuenLayerList::MoveSelectedBars(int offset)
{
    AS_COVisIdxCol columns;
    if (!GetSelectedLayerRange(columns, true, false, false))
        return;
    for (const AS_COVisIdx& column : columns) {
        TL_Layer* layer = GetInternalLayer(column.GetIndex());
        if (!layer)
            continue;
        layer->GetTrack().SetStartFrame(layer->GetTrack().GetStartFrame() + offset);
        UpdateInternalBarFirstFrame(column.GetIndex(), nullptr);
    }
}

// Takes the selected cells out; answers the command that puts them back (null when nothing was taken).
std::unique_ptr<UT_Command> TL_WebQuenLayerList::RemoveSelectedCellsForMove(int frame)
{
    // The selection is set on a copy, so the list's own iterator keeps its place.
    AS_CellIterator cells(*m_cellIterator);
    SetSelectionOnIterator(m_selection, cells, true, false, false);
    DC_RemoveCellsCommand removal(m_animationSet, true, cells, m_dropMode, SceneId(), frame);
    removal.RestoreContext();
    // Execute does the removal and returns its inverse; the removal command itself is finished
    // when this function ends.
    return std::unique_ptr<UT_Command>(removal.Execute());
}

// Hands the payload to the scene and returns the command that undoes the drop. The caller takes
// null to mean that nothing landed.
std::unique_ptr<UT_Command> TL_WebQuenLayerList::DropOnTracks(const DD_DragObject& payload, const DD_DropMode& mode,
                                                              CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                              int row, int frame, bool fromSelection)
{
    // These four are outputs the call requires; their values are not read, as the returned command
    // already tells whether something landed.
    unsigned columnCount = 0;
    unsigned frameCount = 0;
    bool allowed = false;
    bool noCommand = true;
    if (!fromSelection) {
        const AS_COVisIdx target(TL_WebQuenLayerListDrops::kGroup, GetInternalIndex(row));
        return std::unique_ptr<UT_Command>(
            DD_DragUtil::DropObjectToDopeSheet(payload, mode, m_animationSet, scene, order, target, frame, false, false,
                                               false, true, columnCount, frameCount, allowed, noCommand));
    }
    // A drag from the selection lands on the selected columns and ignores row, so cells change
    // frame but stay on their own layers.
    AS_COVisIdxCol columns;
    if (!GetSelectedLayerRange(columns, false, false, false))
        return nullptr;
    return std::unique_ptr<UT_Command>(DD_DragUtil::DropObjectToDopeSheet(payload, mode, m_animationSet, scene, order,
                                                                          columns, frame, false, false, false, true,
                                                                          columnCount, frameCount, allowed, noCommand));
}
