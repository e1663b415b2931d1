#pragma once

#include "foundation/persist/CPersistentObjBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPersistentStore;
class DB_MemFile;

// A block of bytes with a store of its own: the level classes write level properties, sounds and drawings into it
// in the data file format, and the block travels inside a payload as one opaque body. Writing appends at the end;
// reading goes on from the stream's own read position and never consumes bytes. The own store is a memory store at
// the current file version; storing or loading the block gives it the version of the outer store, so that its
// content is read under the version of the stream that carried it.
//
// A payload of many cells holds a block per cell, most of them a few bytes naming a drawing written before: the
// memory stream and its store are made only when the store is first asked for, and until then the bytes are kept
// as they came.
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

    // A block holding a shared-object reference to the object of that index of a register list (the flag 0 as
    // signed 16-bit, the index as unsigned 32-bit), as DB_RegisterObjList::StoreRegisteredObj writes a repeat.
    static std::unique_ptr<DD_DragDataStore> MakeReference(std::uint32_t index);
    // True, with the index, when the content is exactly such a reference and the store has not been read from.
    bool IsReference(std::uint32_t& index) const;

    // Appends the bytes read to the content; the stored length is checked against the outer stream first.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The own store, for writing or reading the content; still owned by this object.
    CPersistentStore& GetStore() const;
    // The file version the own store reads and writes at.
    int GetStoreVersion() const;
    // Read position back to 0 and the own store's shared-object table cleared: call before reading again.
    void RestartStore();
    std::uint32_t GetStoreSize() const;
    // Valid until the next write.
    const unsigned char* GetBuffer() const;
    // A copy of every byte. Reads the whole content through the own store, so the read position ends at the end.
    std::unique_ptr<unsigned char[]> CloneStoreBuffer() const;

private:
    // Makes the stream and its store, holding the bytes kept so far, at the version kept so far.
    void OpenStore() const;
    void SetStoreVersion(int version) const;
    // The bytes kept while there is no stream: a few in the object itself, more on the heap.
    void KeepBytes(const unsigned char* bytes, std::size_t count);
    const unsigned char* KeptBytes() const { return m_heapBytes.empty() ? m_inlineBytes : m_heapBytes.data(); }
    std::size_t KeptLength() const { return m_heapBytes.empty() ? m_inlineLength : m_heapBytes.size(); }

    static constexpr std::size_t s_inlineBytes = 8;

    mutable std::unique_ptr<DB_MemFile> m_stream;
    mutable std::unique_ptr<CPersistentStore> m_store;
    // The content while there is no stream: a reference fits in the object, anything longer is on the heap.
    unsigned char m_inlineBytes[s_inlineBytes] = {};
    mutable std::uint32_t m_inlineLength = 0;
    mutable std::vector<unsigned char> m_heapBytes;
    mutable int m_version;
};
