#include "document/commands/DD_DragUtil.h"

#include "document/commands/DD_BorrowingCellItrAdapter.h"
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

// A payload in a new memory stream (rewound) whose drop mode carries drawing mode 2; null for an empty payload.
DB_MemFile* StorePayload(const DD_DragObject& payload, const DD_DropMode& dropMode)
{
    if (!payload.GetDragObjectDescriptor() || !payload.GetDragDataObject())
        return nullptr;
    auto stream = std::make_unique<DB_MemFile>();
    {
        CPersistentStore store(*stream, true);
        DD_DropMode mode = dropMode;
        mode.m_drawingMode = 2;
        DD_DragUtil::StoreDragObjectToStore(store, payload, mode);
    }
    stream->Reset();
    return stream.release();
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

DB_MemFile* DD_DragUtil::StoreSelection(const AS_CellIterator& iterator, const DD_DragMode& dragMode,
                                        const DD_DropMode& dropMode)
{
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
    columns = 0;
    frames = 0;
    DD_DropMode dropMode = mode;
    if (!dropMode.IsDrop())
        dropMode.m_copy = true;
    const std::unique_ptr<DD_DragObject> payload(GetDragObjectFromStore(store, dropMode, keepOptions));
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    auto* levels = dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject());
    if (!scene || !order || !descriptors || !levels)
        return nullptr;

    // Into the selected columns, or into as many columns as the payload holds from the selection's left column.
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
        for (unsigned i = 0; i < descriptors->CountObjectDescriptor(); ++i)
            targetColumns.emplace_back(left.GetGroup(), left.GetIndex() + int(i));
    }
    const DD_BorrowingCellItrAdapter adapter(levels, descriptors);
    DD_CellItrDragAdapter::ColumnDrop drop;
    drop.passOn = passOn;
    drop.makeUndo = makeUndo;
    drop.notify = notify;
    drop.reverseKeyframes = !atIterator;
    UT_Command* undo =
        adapter.DropIntoColumns(animationSet, *scene, *order, dropMode, targetColumns, iterator.GetTopFrame(), drop);
    columns = drop.columns;
    frames = drop.frames;
    return undo;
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
    return DD_CellItrDragAdapter::GetInfoForLevel(level);
}

std::string DD_DragUtil::CreateCompareInfo(const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns)
{
    return DD_CellItrDragAdapter::CreateCompareInfo(order, columns);
}
