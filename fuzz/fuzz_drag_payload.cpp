// Drag payload streams as they come from the clipboard, another window, an undo snapshot or a template: the drop
// mode, the data version, then the descriptor and the data object as typed objects read at that version. Reading
// must either refuse the bytes with DB_Exception or give a payload that drop targets can use: descriptor tests,
// compare codes, the dragged rectangle, a walk over every level, sequence, frame and byte store, and storing it
// all again.
#include "FuzzEntry.h"

#include "document/RegisterDocumentTypes.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fuzz_drag_payload {

// Makes the queries a drop target would make and discards the answers; what matters is that each
// call copes with whatever was read. The type tests are independent ifs, and a descriptor list
// calls back into this function for each entry, so nested lists are walked to their full depth.
void UseDescriptor(const DD_DragObjectDescriptor& descriptor)
{
    (void)descriptor.IsCompatibleWith(DD_DragLevelDescriptorList::s_pObjectType);
    (void)descriptor.IsKindOf(DD_DragFileDescriptor::s_pObjectType);
    if (const auto* levels = dynamic_cast<const DD_DragLevelDescriptorList*>(&descriptor)) {
        (void)levels->GetDragCompareInfo();
        // The four variables only receive results: GetDragRectangle fills them, then each
        // GetSequence call reuses two of them.
        long firstColumn = 0, firstFrame = 0, lastColumn = 0, endFrame = 0;
        levels->GetDragRectangle(firstColumn, firstFrame, lastColumn, endFrame);
        for (unsigned int i = 0; i < levels->CountSequences(); ++i)
            levels->GetSequence(i, firstColumn, lastColumn);
    }
    // The copy belongs to the caller, so it is deleted at once.
    if (const auto* file = dynamic_cast<const DD_DragFileDescriptor*>(&descriptor))
        delete DD_DragFileDescriptor::CopyFileDescriptor(*file);
    if (const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor)) {
        for (unsigned int i = 0; i < list->CountObjectDescriptor(); ++i)
            UseDescriptor(*list->GetObjectDescriptor(i));
    }
}

// Walks the data tree by recursion, from level list to level, to its properties and sequences, to
// frames, and to the object each frame carries. At most one branch runs per object. Null is
// accepted, since dynamic_cast of a null pointer gives null and every test then fails; an object
// of a type not tested here is passed over the same way.
void UseData(CPersistentObjBase* data)
{
    if (auto* store = dynamic_cast<DD_DragDataStore*>(data)) {
        (void)store->CloneStoreBuffer();
        store->RestartStore();
    } else if (auto* frame = dynamic_cast<DD_DragFrame*>(data)) {
        UseData(frame->GetDataFrame());
    } else if (auto* sequence = dynamic_cast<DD_DragSequence*>(data)) {
        for (unsigned int i = 0; i < sequence->CountFrames(); ++i)
            UseData(sequence->GetFrame(i));
    } else if (auto* level = dynamic_cast<DD_DragLevel*>(data)) {
        UseData(level->GetProperties());
        for (unsigned int i = 0; i < level->CountSequences(); ++i)
            UseData(level->GetSequence(i));
    } else if (auto* levels = dynamic_cast<DD_DragLevelList*>(data)) {
        for (unsigned int i = 0; i < levels->CountLevel(); ++i)
            UseData(levels->GetLevel(i));
    } else if (auto* list = dynamic_cast<DD_DragObjectDataList*>(data)) {
        for (unsigned int i = 0; i < list->CountData(); ++i)
            UseData(list->GetData(i));
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_drag_payload)(const std::uint8_t* data, std::size_t size)
{
    // The static initialiser registers the types once per process, on the first input, and before
    // any typed object is loaded.
    static const bool registered = [] {
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        return true;
    }();
    (void)registered;

    DB_MemFile stream;
    stream.Write(data, size);
    CPersistentStore store(stream, true);
    try {
        DD_DropMode mode;
        int dataVersion = 0;
        store >> mode >> dataVersion;
        // Zero leaves the store at the version it already has. Any other number has to be set
        // before the two loads, because both objects are read at it: with 31, descriptor and data
        // are both read as version 31.
        if (dataVersion != 0)
            store.SetFileVersion(dataVersion);
        // The descriptor comes first in the stream, so the order of these two loads is fixed. Each
        // object is owned as soon as it is loaded; if the second load throws, the first is still
        // freed.
        const std::unique_ptr<CPersistentObjBase> descriptorObject(store.LoadDynamic());
        const std::unique_ptr<CPersistentObjBase> dataObject(store.LoadDynamic());
        // An object that is not a descriptor skips the queries but is still stored below.
        if (const auto* descriptor = dynamic_cast<const DD_DragObjectDescriptor*>(descriptorObject.get()))
            UseDescriptor(*descriptor);
        UseData(dataObject.get());

        // Writes the payload in the order it was read and at the version the input was read with.
        // The new bytes are not compared with the input; the check is that storing completes or
        // throws DB_Exception.
        DB_MemFile again;
        CPersistentStore out(again, true);
        out.SetFileVersion(store.GetFileVersion());
        out << mode << dataVersion;
        out.StoreObject(descriptorObject.get());
        out.StoreObject(dataObject.get());
    } catch (const DB_Exception&) {
    }
    // Accepted and refused inputs both end here with 0; an exception of another type leaves the
    // function.
    return 0;
}

} // namespace fuzz_drag_payload
