/*
 * Turns blocks of dope-sheet cells into drag payloads, writes payloads to streams and reads them
 * back, and drops them into a scene. A load first builds and checks the whole payload, then takes
 * the same two drop routes as a payload handed in directly: at one column and frame, or into the
 * selected columns of an iterator. Both routes compare the payload's codes with those of the
 * target columns before an adapter changes existing columns. The adapters only borrow the
 * descriptor and data, which stay with the payload throughout. No state is kept between calls:
 * results come back through the undo command and the output arguments, and the command alone does
 * not tell whether a drop was made.
 */
#include "document/commands/DD_DragUtil.h"

#include "document/commands/DD_BorrowingCellItrAdapter.h"
#include "document/commands/DD_FileDragAdapter.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <memory>

namespace {

// Sets the store's version for the objects of a payload and puts the old one back however the scope ends.
class VersionScope
{
public:
    VersionScope(CPersistentStore& store, int version) : m_store(store), m_saved(store.GetFileVersion())
    {
        // Version 0 leaves the store at its own version; the destructor then writes back the
        // number that is already there.
        if (version != 0)
            store.SetFileVersion(version);
    }
    ~VersionScope() { m_store.SetFileVersion(m_saved); }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;

private:
    // Held by reference, so the store must outlive the scope.
    CPersistentStore& m_store;
    int m_saved;
};

// Both paths keep the caller's copy, move and link flags, so a stream cannot decide what kind of
// drop is made.
void MergeStoredMode(const DD_DropMode& stored, DD_DropMode& mode, bool keepOptions)
{
    if (keepOptions) {
        // A drawing mode of 2 gives way to the stream. With 2 in mode and 1 stored, the result is
        // 1; with 0 in mode and 1 stored, it stays 0.
        if (mode.m_drawingMode == 2)
            mode.m_drawingMode = stored.m_drawingMode;
        return;
    }
    // The copy has to be taken before the assignment below overwrites mode. Everything not put
    // back from it comes from the stream, so a new field of DD_DropMode that belongs to the drop
    // itself must be added to the list of restored ones.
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

// A file adapter over the file of a payload that someone else owns: it gives the file and its descriptor back when
// it goes, however the drop through it ended.
class BorrowedDragFile : public DD_FileDragAdapter
{
public:
    BorrowedDragFile(DD_DragFile* file, DD_DragFileDescriptor* descriptor) : DD_FileDragAdapter(file, descriptor) {}
    ~BorrowedDragFile() override
    {
        // The body of this destructor runs before that of the base class, so both pointers are
        // given up before the base cleans up, and the payload remains their owner.
        ReleaseDragDataObject();
        ReleaseDragObjectDescriptor();
    }
    BorrowedDragFile(const BorrowedDragFile&) = delete;
    BorrowedDragFile& operator=(const BorrowedDragFile&) = delete;
};

// Filled by position at the calls, so the order of the three fields matters: swapping two of them
// would still compile. Only drops into existing columns read notify; a file drop reads makeUndo
// alone.
struct DopeSheetDropFlags
{
    bool passOn;
    bool makeUndo;
    bool notify;
};

// What a drop did: the size of the block dropped, and whether anything was dropped at all.
struct DopeSheetDropReport
{
    // The size stays 1 by 1 for a library file, since only a block of levels is measured.
    unsigned columns = 1;
    unsigned frames = 1;
    bool allowed = true;
};

// The codes of every column of the group, in order: what a drop position of the group indexes.
std::string GroupCompareCodes(const AS_SPCompositionOrder& order, AS_COVisIdx::eVisGroup group)
{
    // The whole group is coded, not just the part from the drop column on, so a visible index
    // needs no offset. At three letters a column, the codes of index 2 start at character 6.
    AS_COVisIdxCol columns;
    for (int i = 0; i < order.GetVisibleSize(group); ++i)
        columns.emplace_back(group, i);
    return DD_CellItrDragAdapter::CreateCompareInfo(order, columns);
}

// The last column is counted in, the end frame is not: columns 2 to 4 and frames 10 to 15 give 3
// columns and 5 frames. A frame range that runs backwards gives 0 instead of wrapping round in the
// unsigned result.
void DraggedBlockSize(const DD_DragLevelDescriptorList& descriptors, unsigned& columns, unsigned& frames)
{
    long firstColumn = 0;
    long firstFrame = 0;
    long lastColumn = 0;
    long endFrame = 0;
    descriptors.GetDragRectangle(firstColumn, firstFrame, lastColumn, endFrame);
    columns = unsigned(lastColumn - firstColumn + 1);
    frames = unsigned(std::max(endFrame - firstFrame, 0L));
}

// New camera levels take the project's camera size.
void UpdateNewCameras(CAnimationSetObj* animationSet, CDopeSheetObj& scene)
{
    // The set passed in goes first, then the global one; with neither, the cameras keep their
    // settings.
    CAnimationSetObj* project = animationSet ? animationSet : CAnimationSetObj::s_pAS;
    if (project)
        scene.UpdateCameraSettings(unsigned(project->GetCameraWidth()), unsigned(project->GetCameraHeight()));
}

// A library file, or a block of levels, at one column and frame (or as new levels placed there).
UT_Command* DropAtColumn(const DD_DragObject& payload, const DD_DropMode& mode, CAnimationSetObj* animationSet,
                         CDopeSheetObj& scene, AS_SPCompositionOrder& order, AS_COVisIdx dropAt, int frame,
                         bool createLevels, bool asChild, const DopeSheetDropFlags& flags, DopeSheetDropReport& report)
{
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    // The pointers filled in here still belong to the payload. A list payload can yield both a
    // file and a block of levels; the file is tried first.
    DD_DragUtil::GetDragInfo(payload, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    const std::string targets = GroupCompareCodes(order, dropAt.GetGroup());
    UT_Command* undo = nullptr;
    bool tried = false;
    if (fileDescriptor && file) {
        tried = true;
        // With createLevels the compare codes are not asked, since the drop does not go into a
        // column that already exists.
        report.allowed =
            createLevels ||
            DD_FileDragAdapter::CanDrop(mode, fileDescriptor->GetDragCompareInfo(), targets, dropAt).IsDrop();
        if (report.allowed) {
            const BorrowedDragFile adapter(file, fileDescriptor);
            bool dropped = false;
            // Whether the drop was made is read from dropped and not from the command, which may
            // be null for a drop made without undo.
            undo = adapter.DropToDopsheetObject(scene, order, mode, createLevels, dropAt, frame, asChild, animationSet,
                                                flags.makeUndo, dropped);
            report.allowed = dropped;
        }
    }
    // Levels get their turn only when the file gave no command, and report.allowed then speaks for
    // the levels.
    if (!undo && levels && levelDescriptors) {
        tried = true;
        // Cells are never linked: such a drop does nothing.
        report.allowed =
            !mode.m_link &&
            (createLevels ||
             DD_CellItrDragAdapter::CanDrop(mode, levelDescriptors->GetDragCompareInfo(), targets, dropAt).IsDrop());
        if (report.allowed) {
            const DD_BorrowingCellItrAdapter adapter(levels, levelDescriptors);
            if (createLevels) {
                bool dropped = false;
                undo = adapter.DropToDopsheetObject(scene, order, mode, true, dropAt, frame, asChild, animationSet,
                                                    flags.passOn, flags.makeUndo, dropped);
                report.allowed = dropped;
            } else {
                AS_COVisIdxCol columns;
                // One target column for each dragged level, side by side from the drop column:
                // three levels dropped at index 4 go to 4, 5 and 6.
                for (unsigned i = 0; i < levelDescriptors->CountObjectDescriptor(); ++i)
                    columns.emplace_back(dropAt.GetGroup(), dropAt.GetIndex() + int(i));
                DD_CellItrDragAdapter::ColumnDrop drop;
                drop.passOn = flags.passOn;
                drop.makeUndo = flags.makeUndo;
                drop.notify = flags.notify;
                // Set on this route only; the other two column drops leave the default of
                // ColumnDrop.
                drop.reverseKeyframes = true;
                undo = adapter.DropIntoColumns(animationSet, scene, order, mode, columns, frame, drop);
                // The adapter writes the number of columns it filled into drop, so 0 means that
                // the columns took nothing.
                report.allowed = drop.columns > 0;
            }
            DraggedBlockSize(*levelDescriptors, report.columns, report.frames);
        }
    }
    // The report starts as allowed, so a payload with neither a complete file nor a complete block
    // has to clear it here.
    if (!tried)
        report.allowed = false;
    if (createLevels)
        UpdateNewCameras(animationSet, scene);
    return undo;
}

// A block of levels into the selected columns of the iterator at its top frame.
UT_Command* DropAtSelection(const DD_DragObject& payload, const DD_DropMode& mode, CAnimationSetObj* animationSet,
                            const AS_CellIterator& iterator, const DopeSheetDropFlags& flags,
                            DopeSheetDropReport& report)
{
    // Cleared first, so that each early return below counts as a refusal.
    report.allowed = false;
    // The casts look at the payload's own two objects only. Unlike GetDragInfo, they do not search
    // a list payload for a block of levels, and a library file ends in the null return below.
    auto* levelDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload.GetDragObjectDescriptor());
    auto* levels = dynamic_cast<DD_DragLevelList*>(payload.GetDragDataObject());
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!levelDescriptors || !levels || !scene || !order)
        return nullptr;
    const AS_COVisIdxCol columns = DD_CellItrDragAdapter::SelectedColumns(iterator);
    // Also guards the call of front() that follows.
    if (columns.empty())
        return nullptr;
    // The codes cover the group of the first selected column, and the left index of the iterator
    // is looked up in them.
    const std::string targets = GroupCompareCodes(*order, columns.front().GetGroup());
    if (!DD_CellItrDragAdapter::CanDrop(mode, levelDescriptors->GetDragCompareInfo(), targets, iterator.GetLeftIdx())
             .IsDrop())
        return nullptr;
    const DD_BorrowingCellItrAdapter adapter(levels, levelDescriptors);
    DD_CellItrDragAdapter::ColumnDrop drop;
    drop.passOn = flags.passOn;
    drop.makeUndo = flags.makeUndo;
    drop.notify = flags.notify;
    UT_Command* undo =
        adapter.DropIntoColumns(animationSet, *scene, *order, mode, columns, iterator.GetTopFrame(), drop);
    report.allowed = drop.columns > 0;
    DraggedBlockSize(*levelDescriptors, report.columns, report.frames);
    return undo;
}

// A payload in a new memory stream (rewound) whose drop mode carries drawing mode 2; null for an empty payload.
DB_MemFile* StorePayload(const DD_DragObject& payload, const DD_DropMode& dropMode)
{
    // Both parts are tested here because StoreDragObjectToStore passes them on untested.
    if (!payload.GetDragObjectDescriptor() || !payload.GetDragDataObject())
        return nullptr;
    // Held by a smart pointer until the end, so an exception while storing frees the stream; on
    // success it goes to the caller.
    auto stream = std::make_unique<DB_MemFile>();
    {
        // The store lives in an inner block so that it is gone, with anything it does on closing,
        // before the stream is rewound.
        CPersistentStore store(*stream, true);
        DD_DropMode mode = dropMode;
        // A later load with keepOptions that asks for drawing mode 2 therefore still has 2 after
        // the merge, and a load without keepOptions gets 2 as well.
        mode.m_drawingMode = 2;
        DD_DragUtil::StoreDragObjectToStore(store, payload, mode);
    }
    stream->Reset();
    return stream.release();
}

} // namespace

// The order of writing is the stream format: mode, data version, descriptor, data.
// GetDragObjectFromStore reads in the same order, so a change to one needs the same change to the
// other.
bool DD_DragUtil::StoreDragObjectToStore(CPersistentStore& store, const DD_DragObject& payload, const DD_DropMode& mode)
{
    store << mode << payload.GetDataVersion();
    // Starts only after the mode and the version number are written, because the reader has to
    // read those two before it knows the payload's version.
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
    // Refuses negative numbers and versions newer than this code knows, before either object is
    // read with them.
    if (dataVersion < 0 || dataVersion > DD_DragObject::kCurrentDataVersion)
        throw DB_Exception(store.UnexpectedDataMessage());
    // The 0 is replaced by the store's version, so the new payload carries the number its objects
    // were really read with.
    if (dataVersion == 0)
        dataVersion = store.GetFileVersion();
    // Both objects have an owner from the moment they are read, so an exception in the second read
    // or in the checks below frees them.
    std::unique_ptr<CPersistentObjBase> descriptor;
    std::unique_ptr<CPersistentObjBase> data;
    {
        const VersionScope version(store, dataVersion);
        descriptor.reset(store.LoadDynamic());
        data.reset(store.LoadDynamic());
    }
    // A null descriptor fails here too, since a cast of null gives null. The last test catches two
    // descriptors in a row, where the second stands in the place of the data.
    auto* typedDescriptor = dynamic_cast<DD_DragObjectDescriptor*>(descriptor.get());
    if (!typedDescriptor || !data || dynamic_cast<DD_DragObjectDescriptor*>(data.get()))
        throw DB_Exception(store.UnexpectedDataMessage());
    // Merged only once the objects have passed, so a stream that throws leaves the caller's mode
    // unchanged.
    MergeStoredMode(stored, mode, keepOptions);
    // typedDescriptor points to the same object; ownership of both parts moves to the new payload.
    descriptor.release();
    return new DD_DragObject(data.release(), typedDescriptor, dataVersion);
}

DB_MemFile* DD_DragUtil::StoreSelection(const AS_CellIterator& iterator, const DD_DragMode& dragMode,
                                        const DD_DropMode& dropMode)
{
    // The adapter is itself a payload, and as a temporary it lives until StorePayload has
    // returned, by which time the stream holds its content.
    return StorePayload(DD_CellItrDragAdapter(iterator, dragMode), dropMode);
}

DB_MemFile* DD_DragUtil::StoreSelection(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                        const AS_COVisIdxCol& columns, int firstFrame, int lastFrame,
                                        const DD_DragMode& dragMode, const DD_DropMode& dropMode)
{
    return StorePayload(DD_CellItrDragAdapter(scene, order, columns, firstFrame, lastFrame, dragMode), dropMode);
}

std::unique_ptr<DD_DragObject> DD_DragUtil::BuildDragObject(const CDopeSheetObj& scene,
                                                            const AS_SPCompositionOrder& order,
                                                            const AS_COVisIdxCol& columns, int firstFrame,
                                                            int lastFrame, const DD_DragMode& dragMode)
{
    auto payload = std::make_unique<DD_CellItrDragAdapter>(scene, order, columns, firstFrame, lastFrame, dragMode);
    // The adapter object exists even when it could not describe the columns; a missing descriptor
    // is the sign of that. Turning it into null lets callers test the pointer alone.
    if (!payload->GetDragObjectDescriptor())
        return nullptr;
    return payload;
}

AS_COVisIdxCol DD_DragUtil::SelectedColumns(const AS_CellIterator& iterator)
{
    return DD_CellItrDragAdapter::SelectedColumns(iterator);
}

UT_Command* DD_DragUtil::LoadSelection(bool atIterator, CAnimationSetObj* animationSet, AS_CellIterator& iterator,
                                       CPersistentStore& store, const DD_DropMode& mode, bool passOn, bool notify,
                                       bool keepOptions, unsigned& columns, unsigned& frames, bool makeUndo)
{
    // Set before anything can fail, so a refusal or an exception leaves a block of 0 by 0.
    columns = 0;
    frames = 0;
    DD_DropMode dropMode = mode;
    // A mode without a drop action becomes a copy. This has to happen before the read, because the
    // merge never takes copy, move or link from the stream.
    if (!dropMode.IsDrop())
        dropMode.m_copy = true;
    // The payload is read and checked in full before the scene is touched, so an exception from
    // here leaves the scene as it was.
    const std::unique_ptr<DD_DragObject> payload(GetDragObjectFromStore(store, dropMode, keepOptions));
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!payload || !scene || !order)
        return nullptr;
    const DopeSheetDropFlags flags{passOn, makeUndo, notify};
    DopeSheetDropReport report;
    UT_Command* undo = nullptr;
    if (atIterator) {
        undo = DropAtSelection(*payload, dropMode, animationSet, iterator, flags, report);
    } else {
        // The two false values are createLevels and asChild: a load writes into existing columns
        // and never makes new levels.
        undo = DropAtColumn(*payload, dropMode, animationSet, *scene, *order, iterator.GetLeftIdx(),
                            iterator.GetTopFrame(), false, false, flags, report);
    }
    // The report's size starts at 1 by 1, so it is copied only for a drop that was made; otherwise
    // the zeros from the top stand.
    if (report.allowed) {
        columns = report.columns;
        frames = report.frames;
    }
    return undo;
}

UT_Command* DD_DragUtil::DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                               CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                               AS_SPCompositionOrder& order, AS_COVisIdx dropAt, int frame,
                                               bool createLevels, bool asChild, bool passOn, bool makeUndo,
                                               unsigned& columns, unsigned& frames, bool& allowed, bool& noCommand)
{
    DopeSheetDropReport report;
    // makeUndo is passed twice, the second time as notify, so a column drop without undo does not
    // tell the views either.
    UT_Command* undo = DropAtColumn(payload, mode, animationSet, scene, order, dropAt, frame, createLevels, asChild,
                                    DopeSheetDropFlags{passOn, makeUndo, makeUndo}, report);
    // The size is copied even after a refusal, when it can still be the initial 1 by 1; callers
    // should look at allowed first.
    columns = report.columns;
    frames = report.frames;
    allowed = report.allowed;
    // A drop made without undo also gives true here, so this does not mean that nothing was
    // dropped.
    noCommand = undo == nullptr;
    return undo;
}

UT_Command* DD_DragUtil::DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                               CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                               AS_SPCompositionOrder& order, const AS_COVisIdxCol& targetColumns,
                                               int frame, bool createLevels, bool, bool passOn, bool makeUndo,
                                               unsigned& columns, unsigned& frames, bool& allowed, bool& noCommand)
{
    columns = 1;
    frames = 1;
    allowed = true;
    noCommand = true;
    UT_Command* undo = nullptr;
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    GetDragInfo(payload, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    // Only a block of levels can pass, even when the payload also holds a file. The test for an
    // empty list must come before front() is called on it.
    if (levels && levelDescriptors && !mode.m_link && !targetColumns.empty()) {
        const std::string targets = GroupCompareCodes(order, targetColumns.front().GetGroup());
        // This form of the test gets the whole list of targets, where the single-column route
        // passes one position.
        allowed = DD_CellItrDragAdapter::CanDrop(mode, levelDescriptors->GetDragCompareInfo(), targets, targetColumns)
                      .IsDrop();
        if (allowed) {
            const DD_BorrowingCellItrAdapter adapter(levels, levelDescriptors);
            DD_CellItrDragAdapter::ColumnDrop drop;
            drop.passOn = passOn;
            drop.makeUndo = makeUndo;
            drop.notify = makeUndo;
            undo = adapter.DropIntoColumns(animationSet, scene, order, mode, targetColumns, frame, drop);
            // Replaces the answer of the compare test with the real outcome: columns that matched
            // but took nothing count as not allowed.
            allowed = drop.columns > 0;
            noCommand = undo == nullptr;
            DraggedBlockSize(*levelDescriptors, columns, frames);
        }
    } else {
        // Nothing of the payload can go into columns: a link of cells, a file, or no columns.
        allowed = false;
    }
    // The only effect of createLevels in this overload; the levels themselves go into the listed
    // columns either way.
    if (createLevels)
        UpdateNewCameras(animationSet, scene);
    return undo;
}

UT_Command* DD_DragUtil::DropObjectToDopeSheet(const DD_DragObject& payload, const DD_DropMode& mode,
                                               CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                               bool passOn, bool makeUndo, unsigned& columns, unsigned& frames,
                                               bool& allowed, bool& made)
{
    DopeSheetDropReport report;
    report.allowed = false;
    UT_Command* undo =
        DropAtSelection(payload, mode, animationSet, iterator, DopeSheetDropFlags{passOn, makeUndo, makeUndo}, report);
    allowed = report.allowed;
    // The opposite sense of noCommand in the other two overloads: true here means that there is a
    // command.
    made = undo != nullptr;
    // After a refusal columns and frames are not written at all, so the caller must set them
    // beforehand or ignore them.
    if (allowed) {
        columns = report.columns;
        frames = report.frames;
    }
    return undo;
}

// First takes the payload's own two objects for what they are, then, for a list payload, searches
// the entries. Callers must test descriptor and data together, because one can be found without
// the other.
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
    // A descriptor that is itself a block of levels is complete at this point and is not searched
    // for entries.
    if (!descriptorList || !dataList || levelDescriptors)
        return;
    // Lists of unequal length are read only as far as both reach: with 3 descriptors and 2 data
    // objects, entries 0 and 1.
    const unsigned count = std::min(descriptorList->CountObjectDescriptor(), dataList->CountData());
    for (unsigned i = 0; i < count; ++i) {
        // Both halves come from the same index, so a descriptor is never paired with the data of
        // another entry. The first entry that matches wins: for file, levels, levels, the block is
        // taken from entry 1. An entry where only one half matches ends the search too.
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
    // As in GetDragInfo, a block of levels is not searched further.
    if (!descriptorList || levelDescriptors)
        return;
    for (unsigned i = 0; i < descriptorList->CountObjectDescriptor(); ++i) {
        const DD_DragObjectDescriptor* entry = descriptorList->GetObjectDescriptor(i);
        // There is no data to pair with here, so each kind is looked for by itself and its first
        // entry is kept.
        if (!levelDescriptors)
            levelDescriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(entry);
        if (!fileDescriptor)
            fileDescriptor = dynamic_cast<const DD_DragFileDescriptor*>(entry);
    }
}

const char* DD_DragUtil::GetInfoForLevel(const AS_DopeSheetLevelObj* level)
{
    return DD_CellItrDragAdapter::GetInfoForLevel(level);
}

// Takes any list of columns, while the drops code a whole group. The codes follow the list, so for
// a partial list a place in the string is not a visible index: for columns 4 and 6, the second
// three letters belong to column 6.
std::string DD_DragUtil::CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    return DD_CellItrDragAdapter::CreateCompareInfo(order, columns);
}
