/*
 * Builds drag payloads from dope-sheet columns and writes such payloads back into a scene.
 * Building goes column by column through GetLevelDescriptor and AdaptLevel into two parallel
 * lists, which replace the old payload only once the whole block has succeeded. The drop forms
 * lead to DropIntoColumns or DropAsNewLevels, and both run CheckBlock before they touch the scene,
 * then work on the lists it found. DropBlock prepares its cell undo before it writes, because the
 * same command serves as the rollback when a DB_Exception comes. Three-letter codes link the
 * halves: CanDrop compares them as plain strings, and DropIntoColumns compares them once more
 * against the real columns.
 */
#include "document/commands/DD_CellItrDragAdapter.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DD_CellItrDragUtil.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/CSelection.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using Kind = AS_DopeSheetUpdateData;
using LevelInfo = DD_CellItrDragUtil::LevelInfo;

// GetInfoForLevel has to return exactly this many letters for each kind, "UNK" included, because a
// column's code is found by multiplication: column 2 starts at letter 6 of a joined string.
constexpr std::size_t kCodeLength = 3;

// The name a dragged block goes by: its first level's, unless a later column holds an element.
UT_String SourceName(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    // Needs a non-empty column list, which BuildDragObject makes sure of before calling. A first
    // column without a level gives an empty name.
    const AS_DopeSheetLevelObj* first = order.GetLevelVisiblePtr(columns.front());
    UT_String name = first ? first->GetLevelName() : UT_String();
    for (std::size_t i = 1; i < columns.size(); ++i) {
        // The first later column that holds an element wins, and the columns after it are not
        // looked at.
        if (auto* element = dynamic_cast<const AS_BaseLevelElement*>(order.GetLevelVisiblePtr(columns[i])))
            return element->GetLevelName();
    }
    return name;
}

// A dragged block that has been checked: every descriptor a level descriptor, one dragged level per descriptor,
// every frame run inside the bounds a drop may write.
struct CheckedBlock
{
    // Both lists still belong to the payload; these pointers are good only as long as it keeps
    // them.
    DD_DragLevelDescriptorList* descriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    // The frame range is half-open: top 10 and end 15 mean the five frames 10 to 14.
    long top = 0;
    long end = 0;
    unsigned count = 0;
};

bool RunsAreBounded(const DD_DragLevelDescriptor& descriptor)
{
    // A descriptor without runs passes here; whether the block needs frames at all is decided in
    // CheckBlock.
    for (unsigned j = 0; j < descriptor.CountSequences(); ++j) {
        long start = 0;
        long length = 0;
        descriptor.GetSequence(j, start, length);
        // The length is compared with what is left after start, not start + length with the limit,
        // so huge values cannot overflow the sum. Start has already been held to the limit, so the
        // difference is never negative; a run starting right at the limit may only have length 0.
        if (start < 0 || length < 0 || start > DD_DragUtil::kMaxDropFrames ||
            length > DD_DragUtil::kMaxDropFrames - start)
            return false;
    }
    return true;
}

// Cells must cover at least one frame; levels rebuilt whole may come without any.
bool CheckBlock(const DD_DragObject& payload, bool needsFrames, CheckedBlock& block)
{
    // The casts give null for a list that is absent as well as for one of another type, so a
    // payload that does not hold dope-sheet levels is refused here.
    block.descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload.GetDragObjectDescriptor());
    block.levels = dynamic_cast<DD_DragLevelList*>(payload.GetDragDataObject());
    if (!block.descriptors || !block.levels)
        return false;
    block.count = block.descriptors->CountObjectDescriptor();
    // Refusing an empty block matters later: MakeCellsUndo takes the smallest and largest of the
    // first count columns and dereferences both.
    if (block.count == 0 || block.levels->CountLevel() != block.count)
        return false;
    for (unsigned i = 0; i < block.count; ++i) {
        auto* descriptor = dynamic_cast<DD_DragLevelDescriptor*>(block.descriptors->GetObjectDescriptor(i));
        if (!descriptor || !RunsAreBounded(*descriptor))
            return false;
        const DD_DragLevel* level = block.levels->GetLevel(i);
        // Each sequence of a dragged level needs a run that was bounds-checked above, so more
        // sequences than runs is refused. Fewer are accepted, and so is a null entry.
        if (level && level->CountSequences() > descriptor->CountSequences())
            return false;
    }
    long firstColumn = 0;
    long lastColumn = 0;
    // Only the frame bounds are kept; the rectangle's columns are not used, since the target
    // columns come from the caller.
    block.descriptors->GetDragRectangle(firstColumn, block.top, lastColumn, block.end);
    return !needsFrames || block.end > block.top;
}

// Bundles the arguments of one drop by reference, so it must not outlive the call that made it.
// DropIntoColumns passes a column list cut to exactly the block's count, and the helpers index it
// on that basis.
struct DropTarget
{
    CAnimationSetObj* animationSet;
    CDopeSheetObj& scene;
    AS_SPCompositionOrder& order;
    const AS_COVisIdxCol& columns;
    int frame;
};

// The command that puts back the cells the drop is about to change, over every frame any target level loses.
std::unique_ptr<DC_ReplaceCellsCommand> MakeCellsUndo(const DropTarget& target, const CheckedBlock& block,
                                                      const DD_DropMode& mode, bool reverseKeyframes)
{
    // The target columns may be listed in any order, while a selection needs a left and a right
    // edge. Columns 5, 2 and 7 give the range 2 to 7, so columns 3, 4 and 6 are covered too
    // although they receive nothing.
    const auto [low, high] =
        std::minmax_element(target.columns.begin(), target.columns.begin() + block.count,
                            [](AS_COVisIdx a, AS_COVisIdx b) { return a.GetIndex() < b.GetIndex(); });
    const AS_COVisIdx left(target.columns.front().GetGroup(), low->GetIndex());
    const AS_COVisIdx right(target.columns.front().GetGroup(), high->GetIndex());
    const int frames = int(block.end - block.top);
    // Starts at the dragged length and grows to the longest range a target level reports for this
    // drop, as a level may change more frames than the block itself has.
    int span = frames;
    for (unsigned i = 0; i < block.count; ++i) {
        if (AS_DopeSheetLevelObj* level = target.order.GetLevelVisiblePtr(target.columns[i]))
            span = std::max(span, level->ComputeDropSequenceRange(target.frame, frames, mode));
    }
    span = std::min<int>(span, int(DD_DragUtil::kMaxDropFrames));
    AS_CellIterator cells(&target.scene, &target.order);
    // The last frame is inclusive, hence the minus one: a drop at frame 10 with a span of 5 covers
    // 10 to 14.
    cells.SetSelection(target.frame, left, target.frame + span - 1, right);
    cells.SetCurrentPos(target.frame, left);
    // The keyframe reversal needs both the caller's flag and a keyframe mode; in all other cases
    // the undo mode mirrors how the drop writes.
    DD_DropMode inverse;
    if (reverseKeyframes && mode.m_keyframeMode)
        mode.Reverse(inverse);
    else
        mode.ReflectWrite(inverse);
    return std::make_unique<DC_ReplaceCellsCommand>(target.animationSet, true, cells, inverse, target.scene.GetId());
}

// Entry i describes target column i and dragged level i together. DropSequencesOrThrow receives
// these infos beside the lists, so the order must not change.
std::vector<LevelInfo> ColumnInfos(const DropTarget& target, const CheckedBlock& block)
{
    std::vector<LevelInfo> infos;
    for (unsigned i = 0; i < block.count; ++i) {
        const AS_DopeSheetLevelObj* level = target.order.GetLevelVisiblePtr(target.columns[i]);
        // The source's common level id is left empty here and filled in by ExtractProperty from
        // the dragged level; the name it also hands out is dropped.
        LevelInfo info{level->GetLevelId(), level->GetCommonLevelId(), AS_CommonLevelId()};
        UT_String name;
        DD_CellItrDragUtil::ExtractProperty(block.levels->GetLevel(i), name, info.m_sourceCommonLevelId);
        infos.push_back(info);
    }
    return infos;
}

// Writes a checked block into existing columns. The cells as they were are kept first, so that a level whose data
// turns out damaged half-way takes the whole drop back before its DB_Exception goes on.
UT_Command* DropBlock(const DropTarget& target, const CheckedBlock& block, const DD_DropMode& mode,
                      DD_CellItrDragAdapter::ColumnDrop& drop)
{
    std::vector<LevelInfo> infos = ColumnInfos(target, block);
    // Has to come before ExtendExposure as well as before the drop, since both can change the
    // cells this command is meant to restore.
    std::unique_ptr<DC_ReplaceCellsCommand> cellsUndo = MakeCellsUndo(target, block, mode, drop.reverseKeyframes);
    // Lets the embedded command be set later without going through the owner; it stays valid until
    // cellsUndo is released or moved at the very end.
    DC_ReplaceCellsCommand* const replace = cellsUndo.get();
    // May be null when no exposure was extended, so it is tested before each use.
    std::unique_ptr<UT_ComplexCommand> extended(
        DD_CellItrDragUtil::ExtendExposure(mode, infos, target.frame, target.scene, target.order, target.animationSet));
    // Frame -1 marks that no cells have gone in yet. The drop moves both corners, and a first
    // frame still at -1 afterwards means there is nothing to select or announce.
    CSelection first(-1, target.columns.front());
    CSelection last(-1, target.columns.front());
    DD_SharedCellsBankList banks;
    try {
        DD_CellItrDragUtil::DropSequencesOrThrow(block.levels, block.descriptors, mode, target.scene, target.order,
                                                 target.frame, infos, false, drop.passOn, first, last, banks,
                                                 &target.columns);
    } catch (const DB_Exception&) {
        // Nothing half-made stays: the drawings written so far go, or get their content back, with the cells; then
        // the exposures get their old lengths back.
        AS_CellIterator touched(&target.scene, &target.order);
        // The banks are declared outside the try block, so what the drop recorded in them before
        // it failed is still there to name the drawings to remove.
        DC_DrawingSelection drawings;
        DD_CellItrDragUtil::BuildDrawingSelection(banks, target.scene.GetId(), drawings);
        if (!drawings.IsEmpty())
            replace->SetEmbeddedCommand(
                new DC_RemoveDrawingCommand(target.animationSet, drawings, false, touched, target.scene.GetId()));
        // Executing an undo command yields its counterpart, which nobody needs during a rollback;
        // the temporary owner deletes it at once.
        std::unique_ptr<UT_Command>(cellsUndo->Execute());
        if (extended)
            std::unique_ptr<UT_Command>(extended->Execute());
        // Rethrows before the drop's sizes are set, so columns and frames remain 0 for the caller.
        throw;
    }
    // Set only after the writing succeeded. DropToDopsheetObject reads the column count to report
    // a drop, because the returned command alone cannot tell.
    drop.columns = block.count;
    drop.frames = unsigned(block.end - block.top);
    AS_CellIterator dropped(&target.scene, &target.order);
    if (first.GetFrame() != -1) {
        dropped.SetSelection(first.GetFrame(), first.GetLevel(), last.GetFrame(), last.GetLevel());
        dropped.SetCurrentPos(first.GetFrame(), first.GetLevel());
    }
    if (drop.makeUndo) {
        DC_DrawingSelection drawings;
        DD_CellItrDragUtil::BuildDrawingSelection(banks, target.scene.GetId(), drawings);
        // Embedding ties the new drawings to the cell undo, so one undo step takes back both.
        if (!drawings.IsEmpty())
            replace->SetEmbeddedCommand(
                new DC_RemoveDrawingCommand(target.animationSet, drawings, true, dropped, target.scene.GetId()));
    }
    if (drop.notify && first.GetFrame() != -1 && target.animationSet) {
        // The shared selection is replaced only when it belongs to the scene that was dropped on;
        // a selection in another scene stays as it is.
        if (AS_GlobalCellIteratorObservable.GetDopeSheet() == &target.scene)
            AS_GlobalCellIteratorObservable.CopySelection(dropped);
        target.animationSet->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, dropped);
    }
    // Without makeUndo the cell undo is discarded, but a command for extended exposures is still
    // handed over. The result can therefore be non-null even then, and it belongs to the caller.
    if (!drop.makeUndo)
        return extended.release();
    if (!extended)
        return cellsUndo.release();
    // Undone last-first: the dropped cells go before the exposures get their old lengths back.
    extended->AddCommand(std::move(cellsUndo));
    return extended.release();
}

// Every code of the target taken at the column, three letters each; false for a column outside the string.
bool AppendCode(const std::string& target, int index, std::string& joined)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned
    // number. For "VECPEG", index 1 starts at letter 3 and passes; index 2 starts at letter 6, the
    // end, and is refused.
    if (index < 0 || std::size_t(index) * kCodeLength >= target.size())
        return false;
    joined.append(target, std::size_t(index) * kCodeLength, kCodeLength);
    return true;
}

} // namespace

// Default-initialised, so the default drag settings are decided in DD_DragMode and not here.
const DD_DragMode DD_CellItrDragAdapter::s_dragMode;

DD_CellItrDragAdapter::DD_CellItrDragAdapter() = default;

DD_CellItrDragAdapter::DD_CellItrDragAdapter(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors)
    : DD_DragObject(levels, descriptors, kCurrentDataVersion)
{
}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                             const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                             const DD_DragMode& dragMode)
{
    BuildDragObject(scene, order, columns, firstFrame, lastFrame, dragMode);
}

DD_CellItrDragAdapter::DD_CellItrDragAdapter(const AS_CellIterator& iterator, const DD_DragMode& dragMode)
{
    // An iterator without a scene or an order leaves the payload empty instead of failing.
    if (iterator.GetDopeSheet() && iterator.GetCompositionOrder())
        BuildDragObject(*iterator.GetDopeSheet(), *iterator.GetCompositionOrder(), SelectedColumns(iterator),
                        iterator.GetTopFrame(), iterator.GetBottomFrame(), dragMode);
}

DD_CellItrDragAdapter::~DD_CellItrDragAdapter() = default;

AS_COVisIdxCol DD_CellItrDragAdapter::SelectedColumns(const AS_CellIterator& iterator)
{
    // Walks a copy, because stepping through the levels moves the iterator's position and the
    // caller's must stay where it is.
    AS_CellIterator walker(iterator);
    AS_COVisIdxCol columns;
    // An empty result is a valid answer: BuildDragObject then builds nothing and DropIntoColumns
    // refuses.
    if (!walker.FirstLevel())
        return columns;
    do {
        columns.push_back(walker.GetCurrentPos().GetLevel());
    } while (walker.NextTopLevel());
    return columns;
}

void DD_CellItrDragAdapter::BuildDragObject(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                            const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                            const DD_DragMode& dragMode)
{
    if (columns.empty())
        return;
    // Both lists are built in local owners, so an early return further down frees the half-built
    // block and leaves the payload held so far untouched.
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto levels =
        std::make_unique<DD_DragLevelList>(SourceName(order, columns), scene.GetId(), scene.GetProjectSessionId());
    // Depth of each level handled so far. A level whose parent is not in the block, or is listed
    // after it, counts as a root with depth 1. For a chain A, B, C dragged whole the depths are 1,
    // 2, 3; without B, C gets 1.
    std::map<DopeSheetLevelId, int> depths;
    // One register serves the sequences of all levels in the block, so it lives outside the loop.
    DB_RegisterObjList objects;
    // These two count columns, not frames: those without a run since the last recorded group, and
    // those in the group now open.
    long runless = 0;
    long inRun = 0;
    // Both frames are inclusive: 5 to 9 gives 5. Widening to long first keeps the subtraction from
    // overflowing int where long is wider; a last frame before the first gives zero or less.
    const long length = long(lastFrame) - firstFrame + 1;
    for (const AS_COVisIdx column : columns) {
        AS_DopeSheetLevelObj* level = order.GetLevelVisiblePtr(column);
        if (!level)
            return;
        const int parent = order.GetParentIdx(order.GetIdxFromLevelId(level->GetLevelId()));
        const AS_DopeSheetLevelObj* parentLevel = parent < 0 ? nullptr : order.GetLevelPtr(unsigned(parent));
        const auto parentDepth = parentLevel ? depths.find(parentLevel->GetLevelId()) : depths.end();
        const int depth = parentDepth == depths.end() ? 1 : parentDepth->second + 1;
        depths[level->GetLevelId()] = depth;

        std::unique_ptr<DD_DragLevelDescriptor> descriptor(GetLevelDescriptor(level, depth));
        if (!descriptor)
            return;
        auto dragged = std::make_unique<DD_DragLevel>();
        // A negative length becomes 0, and AdaptLevel then takes the level's properties without
        // any cells.
        AdaptLevel(level, objects, firstFrame, int(std::max(length, 0L)), dragMode, descriptor.get(), dragged.get());
        if (descriptor->CountSequences() > 0) {
            ++inRun;
        } else {
            // A column without a run closes the open group. With columns run, run, none, run, this
            // records (0, 2) at the third column, and the end of the loop adds (1, 1).
            if (inRun > 0) {
                descriptors->AddSequence(runless, inRun);
                runless = 0;
                inRun = 0;
            }
            ++runless;
        }
        // The descriptor goes into its list only now, after AdaptLevel and the run count have used
        // it. Both lists grow in the same pass, which keeps their entries paired and their counts
        // equal, as CheckBlock demands.
        descriptors->AddObjectDescriptor(descriptor.release(), true);
        levels->AddLevel(dragged.release(), true);
    }
    // Closes a group that reaches the last column; trailing columns without a run are not
    // recorded.
    if (inRun > 0)
        descriptors->AddSequence(runless, inRun);
    // From here on nothing can fail: the old lists go and the finished ones take their place.
    delete m_data;
    delete m_descriptor;
    m_data = levels.release();
    m_descriptor = descriptors.release();
    m_dataVersion = kCurrentDataVersion;
}

// Tests the kinds in the same order as GetInfoForLevel, so a level's descriptor and its code
// agree. A new kind has to be added to both; one known only there would make BuildDragObject give
// up on the whole block.
DD_DragLevelDescriptor* DD_CellItrDragAdapter::GetLevelDescriptor(const AS_DopeSheetLevelObj* level, int depth)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return new DD_DragVectorLevelDescriptor(depth);
    if (dynamic_cast<const AS_BitmapLevelObj*>(level))
        return new DD_DragBitmapLevelDescriptor(depth);
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return new DD_DragMediaLinkLevelDescriptor(depth);
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return new DD_DragSoundLevelDescriptor(depth);
    if (dynamic_cast<const AS_CameraLevelObj*>(level))
        return new DD_DragCameraLevelDescriptor(depth);
    if (dynamic_cast<const AS_PegLevelObj*>(level))
        return new DD_DragPegLevelDescriptor(depth);
    if (dynamic_cast<const AS_EffectLevel*>(level))
        return new DD_DragEffectLevelDescriptor(depth);
    if (dynamic_cast<const AS_ParamGroupLevel*>(level))
        return new DD_DragParamGroupLevelDescriptor(depth);
    return nullptr;
}

void DD_CellItrDragAdapter::AdaptLevel(AS_DopeSheetLevelObj* level, DB_RegisterObjList& objects, int start, int length,
                                       const DD_DragMode& dragMode, DD_DragLevelDescriptor* descriptor,
                                       DD_DragLevel* dragged)
{
    // Set even when there are no frames, since rebuilding a level as a new one needs its
    // properties but not necessarily cells.
    dragged->SetProperties(level->CreateLevelProperties(), true);
    if (length <= 0)
        return;
    // Descriptor and dragged level get one entry each with the same start, in scene frames, so
    // their sequence counts match.
    descriptor->AddSequence(start, length);
    dragged->AddSequence(start, level->CreateSequence(start, length, objects, dragMode), true);
}

// A null level falls through all the casts to "UNK", so callers may pass the result of a column
// lookup unchecked.
const char* DD_CellItrDragAdapter::GetInfoForLevel(const AS_DopeSheetLevelObj* level)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return "VEC";
    if (dynamic_cast<const AS_BitmapLevelObj*>(level))
        return "BMP";
    if (dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return "MML";
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return "SND";
    if (dynamic_cast<const AS_CameraLevelObj*>(level))
        return "CAM";
    if (dynamic_cast<const AS_PegLevelObj*>(level))
        return "PEG";
    if (dynamic_cast<const AS_EffectLevel*>(level))
        return "EFF";
    if (dynamic_cast<const AS_ParamGroupLevel*>(level))
        return "PRM";
    return "UNK";
}

std::string DD_CellItrDragAdapter::CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    std::string codes;
    codes.reserve(columns.size() * kCodeLength);
    // A column without a level still adds its three letters, which keeps the codes behind it at
    // their right offsets.
    for (const AS_COVisIdx column : columns)
        codes += GetInfoForLevel(order.GetLevelVisiblePtr(column));
    return codes;
}

std::string DD_CellItrDragAdapter::CreateCellItrCompareInfo(const AS_CellIterator& iterator)
{
    AS_CellIterator walker(iterator);
    std::string codes;
    // The full iteration is set up first so that the walk covers the visible columns and not just
    // the selection. If either step fails the string is empty, and CanDrop refuses an empty
    // target.
    if (!walker.BeginVisibleFullIteration(true) || !walker.FirstLevel())
        return codes;
    do {
        codes += GetInfoForLevel(walker.GetCurrentLevelPtr());
    } while (walker.NextTopLevel());
    return codes;
}

DD_DropMode DD_CellItrDragAdapter::CanDrop(const DD_DropMode& mode, const std::string& dragged,
                                           const std::string& target, AS_COVisIdx column)
{
    const int index = column.GetIndex();
    if (mode.m_link || dragged.empty() || target.size() < kCodeLength || index < 0 ||
        target.size() <= std::size_t(index) * kCodeLength)
        return DD_DropMode();
    const std::size_t from = std::size_t(index) * kCodeLength;
    // The dragged codes must match in full from the column on. Dragging "VECBMP" over "PEGVECBMP"
    // at column 1 compares the six letters from offset 3 and passes; at column 2 only three
    // letters are left, so it is refused.
    if (target.size() - from >= dragged.size() && target.compare(from, dragged.size(), dragged) == 0)
        return mode;
    return DD_DropMode();
}

DD_DropMode DD_CellItrDragAdapter::CanDrop(const DD_DropMode& mode, const std::string& dragged,
                                           const std::string& target)
{
    // Only the index 0 counts here; the form called does not look at the group.
    return CanDrop(mode, dragged, target, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
}

DD_DropMode DD_CellItrDragAdapter::CanDrop(const DD_DropMode& mode, const std::string& dragged,
                                           const std::string& target, const AS_COVisIdxCol& columns)
{
    if (mode.m_link || dragged.empty() || target.size() < kCodeLength)
        return DD_DropMode();
    std::string joined;
    joined.reserve(columns.size() * kCodeLength);
    for (const AS_COVisIdx column : columns) {
        // A column the target does not have refuses the drop; it is asked on every mouse move.
        if (!AppendCode(target, column.GetIndex(), joined))
            return DD_DropMode();
        // Stops once enough codes are collected, so surplus columns are never looked at, even ones
        // the target does not have. Dragging "VEC" onto columns 0 and 99 depends on column 0
        // alone.
        if (joined.size() >= dragged.size())
            break;
    }
    // The codes were joined in list order, not left to right: columns 2 and 0 of "PEGVECBMP" give
    // "BMPPEG". Too few columns, or none, end in the default mode.
    if (joined.size() >= dragged.size() && joined.compare(0, dragged.size(), dragged) == 0)
        return mode;
    return DD_DropMode();
}

UT_Command* DD_CellItrDragAdapter::DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                        const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt,
                                                        int frame, bool asChild, CAnimationSetObj* animationSet,
                                                        bool passOn, bool makeUndo) const
{
    bool dropped = false;
    return DropToDopsheetObject(scene, order, mode, createLevels, dropAt, frame, asChild, animationSet, passOn,
                                makeUndo, dropped);
}

UT_Command* DD_CellItrDragAdapter::DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                        const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt,
                                                        int frame, bool asChild, CAnimationSetObj* animationSet,
                                                        bool passOn, bool makeUndo, bool& dropped) const
{
    // Cleared before anything can refuse or throw, so the caller never reads a stale value.
    dropped = false;
    if (createLevels)
        return DropAsNewLevels(scene, order, mode, dropAt, frame, asChild, animationSet, passOn, makeUndo, dropped);
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(GetDragObjectDescriptor());
    if (!descriptors || dropAt.GetIndex() < 0)
        return nullptr;
    AS_COVisIdxCol columns;
    // One target column per dragged level, side by side: two levels dropped at column 3 go to
    // columns 3 and 4.
    for (unsigned i = 0; i < descriptors->CountObjectDescriptor(); ++i)
        columns.emplace_back(dropAt.GetGroup(), dropAt.GetIndex() + int(i));
    ColumnDrop drop;
    drop.passOn = passOn;
    drop.makeUndo = makeUndo;
    drop.notify = makeUndo;
    drop.reverseKeyframes = true;
    UT_Command* undo = DropIntoColumns(animationSet, scene, order, mode, columns, frame, drop);
    // Taken from the block size because a null command can mean either a refusal or a drop without
    // undo.
    dropped = drop.columns > 0;
    return undo;
}

UT_Command* DD_CellItrDragAdapter::DropToDopsheetObject(CAnimationSetObj& animationSet, CDopeSheetObj& scene,
                                                        AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                                        bool createLevels, AS_COVisIdx dropAt, int frame,
                                                        bool asChild) const
{
    return DropToDopsheetObject(scene, order, mode, createLevels, dropAt, frame, asChild, &animationSet, false, true);
}

UT_Command* DD_CellItrDragAdapter::DropToDopsheetObject(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                        AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                                        const AS_COVisIdxCol& columns, int frame, bool passOn,
                                                        bool makeUndo) const
{
    // reverseKeyframes keeps its default of false here, unlike in the drop at one column.
    ColumnDrop drop;
    drop.passOn = passOn;
    drop.makeUndo = makeUndo;
    drop.notify = makeUndo;
    return DropIntoColumns(animationSet, scene, order, mode, columns, frame, drop);
}

UT_Command* DD_CellItrDragAdapter::DropToDopsheetObject(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                                        const DD_DropMode& mode, bool passOn, bool makeUndo) const
{
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!scene || !order)
        return nullptr;
    // Only the top frame of the selection places the drop; how many frames are written comes from
    // the payload.
    return DropToDopsheetObject(animationSet, *scene, *order, mode, SelectedColumns(iterator), iterator.GetTopFrame(),
                                passOn, makeUndo);
}

UT_Command* DD_CellItrDragAdapter::DropIntoColumns(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                   AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                                   const AS_COVisIdxCol& columns, int frame, ColumnDrop& drop) const
{
    // Reset first, so a ColumnDrop used for an earlier drop does not report that one's size after
    // a refusal.
    drop.columns = 0;
    drop.frames = 0;
    CheckedBlock block;
    // CheckBlock must stand before the size comparison, as it fills in the count being compared.
    if (columns.empty() || !CheckBlock(*this, true, block) || mode.m_link || columns.size() < block.count ||
        frame < 0 || frame > DD_DragUtil::kMaxDropFrames)
        return nullptr;
    // Columns beyond the block's count are ignored, not refused: three listed columns and a
    // two-level block write to the first two.
    const AS_COVisIdxCol targets(columns.begin(), columns.begin() + block.count);
    const std::string dragged = block.descriptors->GetDragCompareInfo();
    // CanDrop only compares strings handed to it; this check reads the kinds from the order as it
    // is at the moment of the drop.
    if (CreateCompareInfo(order, targets) != dragged)
        return nullptr;
    const DropTarget target{animationSet, scene, order, targets, frame};
    return DropBlock(target, block, mode, drop);
}

UT_Command* DD_CellItrDragAdapter::DropAsNewLevels(CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                   const DD_DropMode& mode, AS_COVisIdx dropAt, int frame, bool asChild,
                                                   CAnimationSetObj* animationSet, bool passOn, bool makeUndo,
                                                   bool& dropped) const
{
    CheckedBlock block;
    // CheckBlock comes first because the depth check dereferences the descriptors it found. Its
    // false argument lets levels without cells through.
    if (!CheckBlock(*this, false, block) || frame < 0 || frame > DD_DragUtil::kMaxDropFrames ||
        !DD_CellItrDragUtil::AreDepthsValid(*block.descriptors) ||
        !DD_CellItrDragUtil::IsValidDropPosition(order, dropAt, asChild))
        return nullptr;

    // A drop that cannot be finished leaves the scene as it found it, down to the last level id handed out.
    const DopeSheetLevelId lastLevelId = scene.GetLastLevelId();
    // Declared ahead of the lambda and the try block: BuildLevel fills it, and takeBack reads
    // through its reference whichever levels are listed by then.
    std::vector<LevelInfo> infos;
    const auto takeBack = [&] {
        std::vector<DopeSheetLevelId> added;
        for (const LevelInfo& info : infos)
            added.push_back(info.m_levelId);
        scene.TakeBackNewLevels(added, lastLevelId);
    };
    CSelection first(-1, dropAt);
    CSelection last(-1, dropAt);
    DD_SharedCellsBankList banks;
    try {
        if (!DD_CellItrDragUtil::BuildLevel(block.levels, block.descriptors, scene, order, true, dropAt, asChild,
                                            infos)) {
            // BuildLevel may have added some levels before it reported failure, so they are taken
            // back here as well.
            takeBack();
            return nullptr;
        }
        DD_CellItrDragUtil::DropSequencesOrThrow(block.levels, block.descriptors, mode, scene, order, frame, infos,
                                                 true, passOn, first, last, banks);
    } catch (const DB_Exception&) {
        // Damaged properties stop the building, damaged content the dropping: either way every level goes again.
        takeBack();
        throw;
    }

    std::vector<DopeSheetLevelId> ids;
    std::vector<AS_CommonLevelId> commonIds;
    for (const LevelInfo& info : infos) {
        ids.push_back(info.m_levelId);
        commonIds.push_back(info.m_commonLevelId);
    }
    // Several new levels can share one common id, and the notification should name it once.
    // std::unique only drops neighbours, so sorting comes first: 7, 3, 7 becomes 3, 7, 7 and then
    // 3, 7.
    std::sort(commonIds.begin(), commonIds.end());
    commonIds.erase(std::unique(commonIds.begin(), commonIds.end()), commonIds.end());
    // Set before the next return, because the levels are in the scene even when no command is
    // built for them.
    dropped = true;
    if (!makeUndo || !animationSet)
        return nullptr;
    auto* undo = new DC_RemoveLevelCommand(animationSet, true, scene.GetId(), ids);
    // Views are told only now, when the new levels already hold their cells. The command just
    // built passes to the caller.
    animationSet->GetDopeSheetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsAdded, scene, ids, commonIds);
    return undo;
}
