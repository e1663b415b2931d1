#pragma once

#include "foundation/streams/DB_Stream.h"

#include <cstdint>
#include <memory>

// A read-only stream over a byte buffer that somebody else filled. Writing does nothing.
class DB_BufferFile : public DB_Stream
{
public:
    DB_BufferFile();
    ~DB_BufferFile() override;
    DB_BufferFile(DB_BufferFile const&) = delete;
    DB_BufferFile& operator=(DB_BufferFile const&) = delete;

    // Releases the old buffer when it was owned, then reads from the new one; an owned buffer must come from new[]
    // and is released with delete[]. The read position stays: Reset to read the new buffer from its start.
    void SetBuffer(unsigned char* buffer, unsigned int length, bool ownsBuffer);

    // Throws "Read paste end of file" and reads nothing when fewer than count bytes are left.
    void Read(void* destination, std::size_t count) override;
    void Write(void const* source, std::size_t count) override;
    UT_String GetStreamName() const override;
    void Reset() override;
    std::uint64_t GetBytesLeft() const override;

    std::uint32_t GetLength() const { return m_length; }

private:
    unsigned char const* m_buffer = nullptr;
    std::unique_ptr<unsigned char[]> m_ownedBuffer;
    std::uint32_t m_length = 0;
    std::uint32_t m_position = 0;
};
