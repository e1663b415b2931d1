/*
 * Writes a payload to bytes and reads it back in two separate passes. ReadHead stops after the
 * descriptor; ReadData starts again from the first byte and goes on to the data object. The order
 * of mode, version, descriptor and data in Write must match both readers, and the store has to be
 * put at the data version before an object is written or loaded.
 */
#include "uikit/dragdrop/DD_QtDragStream.h"

#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

namespace {

// The versions whose objects read alike in the layout of the version the store writes.
bool IsWrittenAtStoreVersion(int version)
{
    return version == 30 || version == 31;
}

void Fill(DB_MemFile& stream, const QByteArray& bytes)
{
    stream.Write(bytes.constData(), static_cast<unsigned long>(bytes.size()));
    stream.Reset();
}

// Puts the store at the data version for the objects of the payload: 0 keeps the store's own.
void SetObjectVersion(CPersistentStore& store, int dataVersion)
{
    // The number comes from the stream, so it is checked before the store uses it to read an
    // object.
    if (dataVersion < 0 || dataVersion > DD_DragObject::kCurrentDataVersion)
        throw DB_Exception(store.UnexpectedDataMessage());
    if (dataVersion != 0)
        store.SetFileVersion(dataVersion);
}

} // namespace

QByteArray DD_QtDragStream::Write(const DD_DropMode& permitted, const DD_DragObject& payload)
{
    const DD_DragObjectDescriptor* descriptor = payload.GetDragObjectDescriptor();
    const CPersistentObjBase* data = payload.GetDragDataObject();
    if (!descriptor || !data)
        return QByteArray();
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        int dataVersion = payload.GetDataVersion();
        // The store's own number replaces 30 or 31 before it is written, so the reader sets the
        // same version that the objects were written at.
        if (IsWrittenAtStoreVersion(dataVersion))
            dataVersion = store.GetFileVersion();
        store << permitted << dataVersion;
        if (dataVersion != 0)
            store.SetFileVersion(dataVersion);
        store.StoreObject(descriptor);
        store.StoreObject(data);
    }
    // The store's scope has ended by now, and QByteArray copies the buffer, so the result outlives
    // the stream.
    return QByteArray(reinterpret_cast<const char*>(stream.GetBuffer()), static_cast<qsizetype>(stream.GetLength()));
}

std::unique_ptr<DD_DragObjectDescriptor> DD_QtDragStream::ReadHead(const QByteArray& bytes, DD_DropMode& permitted,
                                                                   int& dataVersion)
{
    DB_MemFile stream;
    Fill(stream, bytes);
    CPersistentStore store(stream, true);
    // Both output arguments are already overwritten if a later step throws.
    store >> permitted >> dataVersion;
    SetObjectVersion(store, dataVersion);
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    auto* descriptor = dynamic_cast<DD_DragObjectDescriptor*>(object.get());
    if (!descriptor)
        throw DB_Exception(store.UnexpectedDataMessage());
    // The cast pointer refers to the same object, so the first owner lets go before the second
    // takes it.
    object.release();
    return std::unique_ptr<DD_DragObjectDescriptor>(descriptor);
}

std::unique_ptr<CPersistentObjBase> DD_QtDragStream::ReadData(const QByteArray& bytes, int dataVersion)
{
    DB_MemFile stream;
    Fill(stream, bytes);
    CPersistentStore store(stream, true);
    DD_DropMode permitted;
    int storedVersion = 0;
    store >> permitted >> storedVersion;
    SetObjectVersion(store, dataVersion);
    // Loaded just to move the stream past it to the data object.
    const std::unique_ptr<CPersistentObjBase> descriptor(store.LoadDynamic());
    std::unique_ptr<CPersistentObjBase> data(store.LoadDynamic());
    if (!data || dynamic_cast<DD_DragObjectDescriptor*>(data.get()))
        throw DB_Exception(store.UnexpectedDataMessage());
    return data;
}
