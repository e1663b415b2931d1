#pragma once

#include "foundation/persist/CPersistentObjBase.h"

#include <cstdint>
#include <memory>

class CPersistentStore;
class DB_MemFile;

// A block of bytes with a store of its own: the level classes write level properties, sounds and drawings into it
// in the data file format, and the block travels inside a payload as one opaque body. Writing appends at the end;
// reading goes on from the stream's own read position and never consumes bytes. The own store is a memory store at
// the current file version; storing or loading the block gives it the version of the outer store, so that its
// content is read under the version of the stream that carried it.
//
// Body: the length (u32) and that many bytes, in every version.
class DD_DragDataStore : public CPersistentObjBase
{
public:
    DD_DragDataStore();
    // Takes over an array made with new[]: its bytes become the content, the read position is 0.
    DD_DragDataStore(unsigned char* bytes, unsigned long length);
    DD_DragDataStore(const DD_DragDataStore&) = delete;
    DD_DragDataStore& operator=(const DD_DragDataStore&) = delete;
    ~DD_DragDataStore() override;

    // Appends the bytes read to the content; the stored length is checked against the outer stream first.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The own store, for writing or reading the content; still owned by this object.
    CPersistentStore& GetStore() const { return *m_store; }
    // Read position back to 0 and the own store's shared-object table cleared: call before reading again.
    void RestartStore();
    std::uint32_t GetStoreSize() const;
    // Valid until the next write.
    const unsigned char* GetBuffer() const;
    // A copy of every byte. Reads the whole content through the own store, so the read position ends at the end.
    std::unique_ptr<unsigned char[]> CloneStoreBuffer() const;

private:
    std::unique_ptr<DB_MemFile> m_stream;
    std::unique_ptr<CPersistentStore> m_store;
};
