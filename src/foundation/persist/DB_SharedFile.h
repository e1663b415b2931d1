/*
 * Forwards reading, writing, rewinding and the count of bytes left to a memory stream held by
 * value, so writes append, and Reset rewinds reading without dropping bytes.
 */
#pragma once

#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Stream.h"

// A stream over a memory stream of its own.
class DB_SharedFile : public DB_Stream
{
public:
    void Read(void* destination, std::size_t count) override { m_memFile.Read(destination, count); }
    void Write(void const* source, std::size_t count) override { m_memFile.Write(source, count); }
    UT_String GetStreamName() const override;
    void Reset() override { m_memFile.Reset(); }
    std::uint64_t GetBytesLeft() const override { return m_memFile.GetBytesLeft(); }

private:
    DB_MemFile m_memFile;
};
