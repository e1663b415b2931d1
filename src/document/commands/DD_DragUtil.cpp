#include "document/commands/DD_DragUtil.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Cell payloads are written in the layout every reader of the data file format knows.
constexpr int kCellPayloadVersion = 53;

using Kind = AS_DopeSheetUpdateData;

// Sets the store's version for the objects of a payload and puts the old one back however the scope ends.
class VersionScope
{
public:
    VersionScope(CPersistentStore& store, int version) : m_store(store), m_saved(store.GetFileVersion())
    {
        if (version != 0)
            store.SetFileVersion(version);
    }
    ~VersionScope() { m_store.SetFileVersion(m_saved); }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;

private:
    CPersistentStore& m_store;
    int m_saved;
};

void MergeStoredMode(const DD_DropMode& stored, DD_DropMode& mode, bool keepOptions)
{
    if (keepOptions) {
        if (mode.m_drawingMode == 2)
            mode.m_drawingMode = stored.m_drawingMode;
        return;
    }
    const DD_DropMode caller = mode;
    mode = stored;
    mode.m_copy = caller.m_copy;
    mode.m_move = caller.m_move;
    mode.m_link = caller.m_link;
    mode.m_writeMode = caller.m_writeMode;
    mode.m_removeMode = caller.m_removeMode;
    mode.m_templateSource = caller.m_templateSource;
    mode.m_templateId = caller.m_templateId;
    mode.m_templateVersionId = caller.m_templateVersionId;
}

DD_DragLevelDescriptor* NewLevelDescriptor(const AS_DopeSheetLevelObj* level, int depth)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return new DD_DragVectorLevelDescriptor(depth);
    if (dynamic_cast<const AS_BitmapLevelObj*>(level))
        return new DD_DragBitmapLevelDescriptor(depth);
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return new DD_DragSoundLevelDescriptor(depth);
    if (dynamic_cast<const AS_CameraLevelObj*>(level))
        return new DD_DragCameraLevelDescriptor(depth);
    if (dynamic_cast<const AS_PegLevelObj*>(level))
        return new DD_DragPegLevelDescriptor(depth);
    return nullptr;
}

// The name a dragged block goes by: its first level's, unless a later column holds an element.
UT_String SourceName(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    const AS_DopeSheetLevelObj* first = order.GetLevelVisiblePtr(columns.front());
    UT_String name = first ? first->GetLevelName() : UT_String();
    for (std::size_t i = 1; i < columns.size(); ++i) {
        if (auto* element = dynamic_cast<const AS_BaseLevelElement*>(order.GetLevelVisiblePtr(columns[i])))
            return element->GetLevelName();
    }
    return name;
}

// A dragged block that has been checked: every descriptor a level descriptor, one dragged level per descriptor,
// every frame run inside the bounds a drop may write.
struct CheckedBlock
{
    DD_DragLevelDescriptorList* descriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    long top = 0;
    long end = 0;
    unsigned count = 0;
};

bool RunsAreBounded(const DD_DragLevelDescriptor& descriptor)
{
    for (unsigned j = 0; j < descriptor.CountSequences(); ++j) {
        long start = 0;
        long length = 0;
        descriptor.GetSequence(j, start, length);
        if (start < 0 || length < 0 || start > DD_DragUtil::kMaxDropFrames ||
            length > DD_DragUtil::kMaxDropFrames - start)
            return false;
    }
    return true;
}

bool CheckBlock(const DD_DragObject& payload, CheckedBlock& block)
{
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    DD_DragUtil::GetDragInfo(payload, block.descriptors, block.levels, fileDescriptor, file, descriptorList, dataList);
    if (!block.descriptors || !block.levels)
        return false;
    block.count = block.descriptors->CountObjectDescriptor();
    if (block.count == 0 || block.levels->CountLevel() != block.count)
        return false;
    for (unsigned i = 0; i < block.count; ++i) {
        auto* descriptor = dynamic_cast<DD_DragLevelDescriptor*>(block.descriptors->GetObjectDescriptor(i));
        if (!descriptor || !RunsAreBounded(*descriptor))
            return false;
        const DD_DragLevel* level = block.levels->GetLevel(i);
        if (level && level->CountSequences() > descriptor->CountSequences())
            return false;
    }
    long firstColumn = 0;
    long lastColumn = 0;
    block.descriptors->GetDragRectangle(firstColumn, block.top, lastColumn, block.end);
    return block.end > block.top;
}

// Reads the head of a dragged level's properties (level id, name, common id) and returns the common level id it
// came from; the store is left where the level's own properties begin.
DopeSheetLevelId ReadPropertiesHead(DD_DragDataStore& properties)
{
    properties.RestartStore();
    CPersistentStore& store = properties.GetStore();
    DopeSheetLevelId id = kNoLevelId;
    UT_String name;
    store >> id >> name;
    if (store.GetFileVersion() <= 40) {
        UT_String dropped;
        store >> dropped;
        return id;
    }
    AS_CommonLevelId common;
    store >> common;
    return common.GetId();
}

// Widens the rectangle [first, last] to hold the run.
void SelectSequence(CSelection& first, CSelection& last, AS_COVisIdx column, int start, int length)
{
    if (first.GetFrame() == -1) {
        first = CSelection(start, column);
        last = CSelection(start + length - 1, column);
    }
    if (first.GetLevel().GetIndex() > column.GetIndex())
        first.SetLevel(column);
    if (first.GetFrame() > start)
        first.SetFrame(start);
    if (last.GetLevel().GetIndex() < column.GetIndex())
        last.SetLevel(column);
    if (last.GetFrame() < start + length - 1)
        last.SetFrame(start + length - 1);
}

struct DropTarget
{
    CAnimationSetObj* animationSet;
    CDopeSheetObj& scene;
    AS_SPCompositionOrder& order;
    const AS_COVisIdxCol& columns;
    int frame;
};

// The command that puts back the cells the drop is about to change, over every frame any target level loses.
std::unique_ptr<DC_ReplaceCellsCommand> MakeDropUndo(const DropTarget& target, const CheckedBlock& block,
                                                     const DD_DropMode& mode)
{
    const auto [low, high] =
        std::minmax_element(target.columns.begin(), target.columns.begin() + block.count,
                            [](AS_COVisIdx a, AS_COVisIdx b) { return a.GetIndex() < b.GetIndex(); });
    const int frames = int(block.end - block.top);
    int span = frames;
    for (unsigned i = 0; i < block.count; ++i) {
        if (AS_DopeSheetLevelObj* level = target.order.GetLevelVisiblePtr(target.columns[i]))
            span = std::max(span, level->ComputeDropSequenceRange(target.frame, frames, mode));
    }
    span = std::min<int>(span, int(DD_DragUtil::kMaxDropFrames));
    AS_CellIterator cells(&target.scene, &target.order);
    cells.SetSelection(target.frame, *low, target.frame + span - 1, *high);
    cells.SetCurrentPos(target.frame, *low);
    DD_DropMode inverse;
    mode.ReflectWrite(inverse);
    return std::make_unique<DC_ReplaceCellsCommand>(target.animationSet, true, cells, inverse, target.scene.GetId());
}

// With drawing timing and auto-extend exposure, the levels that end before the drop frame have their last exposure
// lengthened up to it, and in keyframe mode an overwrite keeps the cells from the frame before the drop on for undo.
// Runs before any cell is written; returns the commands that undo it, or null when nothing had to change.
std::unique_ptr<UT_ComplexCommand> ExtendExposure(const DropTarget& target, const CheckedBlock& block,
                                                  const DD_DropMode& mode)
{
    if (!mode.m_drawingTiming || !mode.m_autoExtendExposure || mode.m_writeMode == DD_DropMode::eNoCell ||
        target.frame <= 0)
        return nullptr;
    auto undo = std::make_unique<UT_ComplexCommand>();
    const int before = target.frame - 1;
    for (unsigned i = 0; i < block.count; ++i) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(target.order.GetLevelVisiblePtr(target.columns[i]));
        if (!level)
            continue;
        const AS_COVisIdx column(AS_COVisIdx::kAllLevelsGroup, target.order.GetIdxFromLevelId(level->GetLevelId()));
        const int last = level->LastFrame();
        AS_CellIterator cells(&target.scene, &target.order);
        // A level without cells has no exposure to lengthen.
        if (last >= 0 && last < before) {
            cells.SetSelection(last, column, last, column);
            cells.SetCurrentPos(last, column);
            if (UT_Command* inverse =
                    DC_AddRemoveExposure(target.animationSet, false, before - last, cells, target.scene.GetId()))
                undo->AddCommand(inverse);
        } else if (last > before && mode.m_keyframeMode && mode.m_writeMode == DD_DropMode::eOverwrite) {
            cells.SetSelection(before, column, last, column);
            cells.SetCurrentPos(before, column);
            undo->AddCommand(
                new DC_AddCellsCommand(target.animationSet, true, cells, mode, DD_DragMode(), target.scene.GetId()));
        }
    }
    if (undo->GetCount() == 0)
        return nullptr;
    return undo;
}

// What undoing the drop does to drawings: the drawings it made are deleted, and those whose content it replaced
// take their earlier content back.
DC_DrawingSelection DrawingsToPutBack(const DD_SharedCellsBankList& banks, const AS_DopeSheetId& scene)
{
    DC_DrawingSelection drawings;
    for (const DD_SharedCellsBank* bank : banks.GetBanks()) {
        for (const auto& [label, cell] : bank->GetCells()) {
            if (cell.m_drawingId == -1)
                continue;
            const AS_DrawingKey key{scene, AS_CommonLevelId(bank->GetCommonLevelId()), cell.m_drawingId};
            if (!cell.m_oldContent) {
                drawings.AddDrawing(key);
                continue;
            }
            // The bank shares its store with whoever else reads it; the selection takes a copy of its own.
            const std::uint32_t length = cell.m_oldContent->GetStoreSize();
            std::unique_ptr<unsigned char[]> bytes = cell.m_oldContent->CloneStoreBuffer();
            drawings.AddDrawing(key, new DD_DragDataStore(bytes.release(), length));
        }
    }
    return drawings;
}

// Writes the dragged runs into the target levels and returns the rectangle they cover.
void DropSequences(const DropTarget& target, const CheckedBlock& block, const DD_DropMode& mode, bool passOn,
                   DD_SharedCellsBankList& banks, CSelection& first, CSelection& last)
{
    DB_RegisterObjList objects;
    for (unsigned i = 0; i < block.count; ++i) {
        AS_DopeSheetLevelObj* level = target.order.GetLevelVisiblePtr(target.columns[i]);
        const DD_DragLevel* dragged = block.levels->GetLevel(i);
        // Existing columns read the dragged properties without taking them; a peg keeps them for its frames.
        DopeSheetLevelId sourceCommon = kNoLevelId;
        if (auto* properties = dragged ? dynamic_cast<DD_DragDataStore*>(dragged->GetProperties()) : nullptr) {
            sourceCommon = ReadPropertiesHead(*properties);
            level->DropProperties(properties, false);
        }
        auto* descriptor = static_cast<DD_DragLevelDescriptor*>(block.descriptors->GetObjectDescriptor(i));
        DD_DropMode levelMode = mode;
        if (levelMode.m_drawingMode == 2) {
            const bool sameCells =
                block.levels->GetSceneId() == target.scene.GetId() && level->GetCommonLevelId().GetId() == sourceCommon;
            levelMode.m_drawingMode = sameCells ? 1 : 0;
        }
        for (unsigned j = 0; j < descriptor->CountSequences(); ++j) {
            long start = 0;
            long length = 0;
            descriptor->GetSequence(j, start, length);
            const long at = target.frame + start - block.top;
            CPersistentObjBase* sequence = dragged && j < dragged->CountSequences() ? dragged->GetSequence(j) : nullptr;
            if (sequence)
                level->DropSequence(at, length, *sequence, levelMode, banks, objects, passOn);
            SelectSequence(first, last, target.columns[i], int(at), int(length));
        }
    }
}

UT_Command* DropBlock(const DropTarget& target, const DD_DragObject& payload, const DD_DropMode& mode, bool passOn,
                      bool notify, bool makeUndo, unsigned& columns, unsigned& frames)
{
    CheckedBlock block;
    if (!CheckBlock(payload, block) || mode.m_link || target.columns.size() < block.count)
        return nullptr;
    const std::string dragged = block.descriptors->GetDragCompareInfo();
    const std::string targets = DD_DragUtil::CreateCompareInfo(target.order, target.columns);
    if (targets.compare(0, dragged.size(), dragged) != 0 || target.frame < 0 ||
        target.frame > DD_DragUtil::kMaxDropFrames)
        return nullptr;
    for (unsigned i = 0; i < block.count; ++i) {
        if (!target.order.GetLevelVisiblePtr(target.columns[i]))
            return nullptr;
    }

    // The cells as they are now also serve to take back a drop that a damaged drawing stops half-way.
    std::unique_ptr<DC_ReplaceCellsCommand> cellsUndo = MakeDropUndo(target, block, mode);
    DC_ReplaceCellsCommand* const replace = cellsUndo.get();
    std::unique_ptr<UT_Command> undo;
    if (std::unique_ptr<UT_ComplexCommand> extended = ExtendExposure(target, block, mode)) {
        // Undone last-first: the dropped cells go before the exposures get their old lengths back.
        extended->AddCommand(std::move(cellsUndo));
        undo = std::move(extended);
    } else {
        undo = std::move(cellsUndo);
    }
    CSelection first(-1, target.columns.front());
    CSelection last(-1, target.columns.front());
    DD_SharedCellsBankList banks;
    try {
        DropSequences(target, block, mode, passOn, banks, first, last);
    } catch (const DB_Exception&) {
        // Nothing half-made stays: the drawings written so far go, or get their content back, with the cells.
        AS_CellIterator touched(&target.scene, &target.order);
        if (const DC_DrawingSelection drawings = DrawingsToPutBack(banks, target.scene.GetId()); !drawings.IsEmpty())
            replace->SetEmbeddedCommand(
                new DC_RemoveDrawingCommand(target.animationSet, drawings, false, touched, target.scene.GetId()));
        std::unique_ptr<UT_Command> redo(undo->Execute());
        throw;
    }
    columns = block.count;
    frames = unsigned(block.end - block.top);
    AS_CellIterator dropped(&target.scene, &target.order);
    if (first.GetFrame() != -1) {
        dropped.SetSelection(first.GetFrame(), first.GetLevel(), last.GetFrame(), last.GetLevel());
        dropped.SetCurrentPos(first.GetFrame(), first.GetLevel());
    }
    if (const DC_DrawingSelection drawings = DrawingsToPutBack(banks, target.scene.GetId());
        makeUndo && !drawings.IsEmpty())
        replace->SetEmbeddedCommand(
            new DC_RemoveDrawingCommand(target.animationSet, drawings, true, dropped, target.scene.GetId()));
    if (notify && first.GetFrame() != -1) {
        if (AS_GlobalCellIteratorObservable.GetDopeSheet() == &target.scene)
            AS_GlobalCellIteratorObservable.CopySelection(dropped);
        target.animationSet->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, dropped);
    }
    return makeUndo ? undo.release() : nullptr;
}

} // namespace

bool DD_DragUtil::StoreDragObjectToStore(CPersistentStore& store, const DD_DragObject& payload, const DD_DropMode& mode)
{
    store << mode << payload.GetDataVersion();
    const VersionScope version(store, payload.GetDataVersion());
    store.StoreObject(payload.GetDragObjectDescriptor());
    store.StoreObject(payload.GetDragDataObject());
    return true;
}

DD_DragObject* DD_DragUtil::GetDragObjectFromStore(CPersistentStore& store, DD_DropMode& mode, bool keepOptions)
{
    DD_DropMode stored;
    store >> stored;
    int dataVersion = 0;
    store >> dataVersion;
    if (dataVersion < 0 || dataVersion > DD_DragObject::kCurrentDataVersion)
        throw DB_Exception(store.UnexpectedDataMessage());
    if (dataVersion == 0)
        dataVersion = store.GetFileVersion();
    std::unique_ptr<CPersistentObjBase> descriptor;
    std::unique_ptr<CPersistentObjBase> data;
    {
        const VersionScope version(store, dataVersion);
        descriptor.reset(store.LoadDynamic());
        data.reset(store.LoadDynamic());
    }
    auto* typedDescriptor = dynamic_cast<DD_DragObjectDescriptor*>(descriptor.get());
    if (!typedDescriptor || !data || dynamic_cast<DD_DragObjectDescriptor*>(data.get()))
        throw DB_Exception(store.UnexpectedDataMessage());
    MergeStoredMode(stored, mode, keepOptions);
    descriptor.release();
    return new DD_DragObject(data.release(), typedDescriptor, dataVersion);
}

AS_COVisIdxCol DD_DragUtil::SelectedColumns(const AS_CellIterator& iterator)
{
    AS_CellIterator walker(iterator);
    walker.FirstLevel();
    AS_COVisIdxCol columns;
    do {
        columns.push_back(walker.GetCurrentPos().GetLevel());
    } while (walker.NextTopLevel());
    return columns;
}

DB_MemFile* DD_DragUtil::StoreSelection(const AS_CellIterator& iterator, const DD_DragMode& dragMode,
                                        const DD_DropMode& dropMode)
{
    if (!iterator.GetDopeSheet() || !iterator.GetCompositionOrder())
        return nullptr;
    return StoreSelection(*iterator.GetDopeSheet(), *iterator.GetCompositionOrder(), SelectedColumns(iterator),
                          iterator.GetTopFrame(), iterator.GetBottomFrame(), dragMode, dropMode);
}

DB_MemFile* DD_DragUtil::StoreSelection(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                        const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                        const DD_DragMode& dragMode, const DD_DropMode& dropMode)
{
    std::unique_ptr<DD_DragObject> payload = BuildDragObject(scene, order, columns, firstFrame, lastFrame, dragMode);
    if (!payload)
        return nullptr;
    auto stream = std::make_unique<DB_MemFile>();
    {
        CPersistentStore store(*stream, true);
        DD_DropMode mode = dropMode;
        mode.m_drawingMode = 2;
        StoreDragObjectToStore(store, *payload, mode);
    }
    stream->Reset();
    return stream.release();
}

std::unique_ptr<DD_DragObject> DD_DragUtil::BuildDragObject(const CDopeSheetObj& scene,
                                                            const AS_SPCompositionOrder& order,
                                                            const AS_COVisIdxCol& columns, int firstFrame,
                                                            int lastFrame, const DD_DragMode& dragMode)
{
    if (columns.empty())
        return nullptr;
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto levels = std::make_unique<DD_DragLevelList>(SourceName(order, columns), scene.GetId());
    std::map<DopeSheetLevelId, int> depths;
    DB_RegisterObjList objects;
    long runless = 0;
    long inRun = 0;
    const long length = long(lastFrame) - firstFrame + 1;
    for (const AS_COVisIdx column : columns) {
        AS_DopeSheetLevelObj* level = order.GetLevelVisiblePtr(column);
        if (!level)
            return nullptr;
        const int parent = order.GetParentIdx(order.GetIdxFromLevelId(level->GetLevelId()));
        const AS_DopeSheetLevelObj* parentLevel = parent < 0 ? nullptr : order.GetLevelPtr(unsigned(parent));
        const auto parentDepth = parentLevel ? depths.find(parentLevel->GetLevelId()) : depths.end();
        const int depth = parentDepth == depths.end() ? 1 : parentDepth->second + 1;
        depths[level->GetLevelId()] = depth;

        std::unique_ptr<DD_DragLevelDescriptor> descriptor(NewLevelDescriptor(level, depth));
        if (!descriptor)
            return nullptr;
        auto dragged = std::make_unique<DD_DragLevel>();
        dragged->SetProperties(level->CreateLevelProperties(), true);
        if (length > 0) {
            descriptor->AddSequence(firstFrame, length);
            dragged->AddSequence(firstFrame, level->CreateSequence(firstFrame, length, objects, dragMode), true);
        }
        if (descriptor->CountSequences() > 0) {
            ++inRun;
        } else {
            if (inRun > 0) {
                descriptors->AddSequence(runless, inRun);
                runless = 0;
                inRun = 0;
            }
            ++runless;
        }
        descriptors->AddObjectDescriptor(descriptor.release(), true);
        levels->AddLevel(dragged.release(), true);
    }
    if (inRun > 0)
        descriptors->AddSequence(runless, inRun);
    return std::make_unique<DD_DragObject>(levels.release(), descriptors.release(), kCellPayloadVersion);
}

UT_Command* DD_DragUtil::LoadSelection(bool atIterator, CAnimationSetObj* animationSet, AS_CellIterator& iterator,
                                       CPersistentStore& store, const DD_DropMode& mode, bool passOn, bool notify,
                                       bool keepOptions, unsigned& columns, unsigned& frames, bool makeUndo)
{
    columns = 0;
    frames = 0;
    DD_DropMode dropMode = mode;
    const std::unique_ptr<DD_DragObject> payload(GetDragObjectFromStore(store, dropMode, keepOptions));
    if (!dropMode.IsDrop())
        dropMode.m_copy = true;
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!scene || !order)
        return nullptr;

    AS_COVisIdxCol targetColumns;
    if (atIterator) {
        AS_CellIterator walker(iterator);
        if (walker.TopLeft()) {
            do {
                targetColumns.push_back(walker.GetCurrentPos().GetLevel());
            } while (walker.NextLevel());
        }
    } else {
        const AS_COVisIdx left = iterator.GetLeftIdx();
        auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
        const unsigned count = descriptors ? descriptors->CountObjectDescriptor() : 0;
        for (unsigned i = 0; i < count && left.GetIndex() + int(i) < order->GetVisibleSize(left.GetGroup()); ++i)
            targetColumns.emplace_back(left.GetGroup(), left.GetIndex() + int(i));
    }
    if (targetColumns.empty())
        return nullptr;
    return DropIntoColumns(animationSet, *scene, *order, *payload, dropMode, targetColumns, iterator.GetTopFrame(),
                           passOn, notify, makeUndo, columns, frames);
}

UT_Command* DD_DragUtil::DropIntoColumns(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                         AS_SPCompositionOrder& order, const DD_DragObject& payload,
                                         const DD_DropMode& mode, const AS_COVisIdxCol& columns, int frame, bool passOn,
                                         bool notify, bool makeUndo, unsigned& columnCount, unsigned& frames)
{
    columnCount = 0;
    frames = 0;
    if (columns.empty())
        return nullptr;
    const DropTarget target{animationSet, scene, order, columns, frame};
    return DropBlock(target, payload, mode, passOn, notify, makeUndo, columnCount, frames);
}

void DD_DragUtil::GetDragInfo(const DD_DragObject& payload, DD_DragLevelDescriptorList*& levelDescriptors,
                              DD_DragLevelList*& levels, DD_DragFileDescriptor*& fileDescriptor, DD_DragFile*& file,
                              DD_DragObjectDescriptorList*& descriptorList, DD_DragObjectDataList*& dataList)
{
    DD_DragObjectDescriptor* descriptor = payload.GetDragObjectDescriptor();
    CPersistentObjBase* data = payload.GetDragDataObject();
    levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor);
    levels = dynamic_cast<DD_DragLevelList*>(data);
    fileDescriptor = dynamic_cast<DD_DragFileDescriptor*>(descriptor);
    file = dynamic_cast<DD_DragFile*>(data);
    descriptorList = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    dataList = dynamic_cast<DD_DragObjectDataList*>(data);
    if (!descriptorList || !dataList || levelDescriptors)
        return;
    const unsigned count = std::min(descriptorList->CountObjectDescriptor(), dataList->CountData());
    for (unsigned i = 0; i < count; ++i) {
        if (!levelDescriptors && !levels) {
            levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(descriptorList->GetObjectDescriptor(i));
            levels = dynamic_cast<DD_DragLevelList*>(dataList->GetData(i));
        }
        if (!fileDescriptor && !file) {
            fileDescriptor = dynamic_cast<DD_DragFileDescriptor*>(descriptorList->GetObjectDescriptor(i));
            file = dynamic_cast<DD_DragFile*>(dataList->GetData(i));
        }
    }
}

void DD_DragUtil::GetDragDescriptorInfo(const DD_DragObjectDescriptor& descriptor,
                                        const DD_DragLevelDescriptorList*& levelDescriptors,
                                        const DD_DragFileDescriptor*& fileDescriptor,
                                        const DD_DragObjectDescriptorList*& descriptorList)
{
    levelDescriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(&descriptor);
    fileDescriptor = dynamic_cast<const DD_DragFileDescriptor*>(&descriptor);
    descriptorList = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor);
    if (!descriptorList || levelDescriptors)
        return;
    for (unsigned i = 0; i < descriptorList->CountObjectDescriptor(); ++i) {
        const DD_DragObjectDescriptor* entry = descriptorList->GetObjectDescriptor(i);
        if (!levelDescriptors)
            levelDescriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(entry);
        if (!fileDescriptor)
            fileDescriptor = dynamic_cast<const DD_DragFileDescriptor*>(entry);
    }
}

const char* DD_DragUtil::GetInfoForLevel(const AS_DopeSheetLevelObj* level)
{
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(level))
        return "VEC";
    if (dynamic_cast<const AS_BitmapLevelObj*>(level))
        return "BMP";
    if (dynamic_cast<const AS_SoundLevel*>(level))
        return "SND";
    if (dynamic_cast<const AS_CameraLevelObj*>(level))
        return "CAM";
    if (dynamic_cast<const AS_PegLevelObj*>(level))
        return "PEG";
    return "UNK";
}

std::string DD_DragUtil::CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    std::string codes;
    for (const AS_COVisIdx column : columns)
        codes += GetInfoForLevel(order.GetLevelVisiblePtr(column));
    return codes;
}
