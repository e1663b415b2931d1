#include "foundation/streams/DB_BufferFile.h"

#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_String.h"

#include <cstring>

DB_BufferFile::DB_BufferFile() = default;

DB_BufferFile::~DB_BufferFile() = default;

void DB_BufferFile::SetBuffer(unsigned char* buffer, unsigned int length, bool ownsBuffer)
{
    // Handing back the buffer this stream already owns must not free it.
    if (m_ownedBuffer.get() == buffer)
        (void)m_ownedBuffer.release();
    m_ownedBuffer.reset(ownsBuffer ? buffer : nullptr);
    m_buffer = buffer;
    m_length = length;
}

void DB_BufferFile::Read(void* destination, std::size_t count)
{
    if (count == 0)
        return;
    // The position may lie past the end of a shorter buffer set after reading.
    if (m_position > m_length || count > m_length - m_position)
        throw DB_Exception("Read paste end of file");
    std::memcpy(destination, m_buffer + m_position, count);
    m_position += static_cast<std::uint32_t>(count);
}

void DB_BufferFile::Write(void const*, std::size_t) {}

UT_String DB_BufferFile::GetStreamName() const
{
    return UT_String("<buffer file>");
}

void DB_BufferFile::Reset()
{
    m_position = 0;
}

std::uint64_t DB_BufferFile::GetBytesLeft() const
{
    return m_position < m_length ? m_length - m_position : 0;
}
