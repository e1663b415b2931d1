#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/streams/DB_Stream.h"

#include <cstdint>

// A byte stream in a growable block of memory: the carrier of undo snapshots, clipboard and drag payloads and deep
// copies. Writing always appends at the end, whatever the read position; reading goes on from the read position and
// never moves the end. Invariant: read position <= length <= capacity, all below 4 GiB.
//
// It is also a shared object (UT_SharedPtr<DB_MemFile>) and a persistent object, so that objects can carry whole
// memory streams in their bodies: stored as a 32-bit length and the bytes.
class DB_MemFile : public DB_Stream, public CPersistentObjBase, public UT_ShareBase
{
public:
    DB_MemFile();
    ~DB_MemFile() override;
    DB_MemFile(DB_MemFile const&) = delete;
    DB_MemFile& operator=(DB_MemFile const&) = delete;

    // Throws "End of file on mem file" and reads nothing when fewer than count bytes are left.
    void Read(void* destination, std::size_t count) override;
    // Appends; the first write allocates at least 4096 bytes (unless room was reserved) and each growth at least
    // doubles the capacity. Throws "Unable to write to mem file" and changes nothing when memory runs out or the
    // stream would pass 4 GiB.
    void Write(void const* source, std::size_t count) override;
    // Room for at least `capacity` bytes: a small stream (an undo snapshot of one layer) starts from a small block
    // rather than the first write's 4096 bytes. Throws as Write does when memory runs out.
    void Reserve(std::uint32_t capacity);
    // Gives back the room past the length: a stream written once and then kept (an undo snapshot) holds what it
    // holds, not the first block. Keeps the block as it is when the allocator cannot shrink it.
    void ShrinkToFit();
    UT_String GetStreamName() const override;
    void Reset() override;
    std::uint64_t GetBytesLeft() const override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    unsigned char const* GetBuffer() const { return m_buffer; }
    std::uint32_t GetLength() const { return m_length; }
    std::uint32_t GetPos() const { return m_position; }
    std::uint32_t GetCapacity() const { return m_capacity; }

private:
    unsigned char* m_buffer = nullptr; // from the C allocator: grown with realloc
    std::uint32_t m_length = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_position = 0;
};
