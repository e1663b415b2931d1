/*
 * Keeps a byte stream in one malloc block with separate places for writing and reading. Write
 * appends at m_length and grows the block when it is full, while Read copies from m_position and
 * moves it on. Reset rewinds reading and leaves the bytes alone. Store sends the whole length
 * however much has been read, and Load replaces the block and starts reading at its beginning.
 */
#include "foundation/persist/DB_MemFile.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint64_t kMaxLength = UINT32_MAX;
constexpr std::uint32_t kFirstBlock = 4096;

} // namespace

DB_MemFile::DB_MemFile() = default;

DB_MemFile::~DB_MemFile()
{
    std::free(m_buffer);
}

void DB_MemFile::Read(void* destination, std::size_t count)
{
    if (count == 0)
        return;
    // The subtraction cannot wrap, because m_position never passes m_length; comparing m_position
    // + count instead could overflow for a huge count.
    if (count > m_length - m_position)
        throw DB_Exception("End of file on mem file");
    std::memcpy(destination, m_buffer + m_position, count);
    m_position += static_cast<std::uint32_t>(count);
}

void DB_MemFile::Write(void const* source, std::size_t count)
{
    if (count == 0)
        return;
    if (count > kMaxLength - m_length)
        throw DB_Exception("Unable to write to mem file");
    std::uint64_t const needed = std::uint64_t{m_length} + count;
    if (needed > m_capacity) {
        // A full 4096-byte block doubles to 8192 for a write of 10 bytes, but grows by exactly
        // 10000 to 14096 for a write of 10000.
        std::uint64_t step = m_capacity != 0 ? m_capacity : kFirstBlock;
        if (needed - m_capacity > step)
            step = needed - m_capacity;
        // The cut at kMaxLength still leaves enough room, since the check above keeps needed
        // within that limit.
        std::uint64_t const capacity = std::min(std::uint64_t{m_capacity} + step, kMaxLength);
        // The source may lie inside this stream's own block, which realloc can move.
        auto const* bytes = static_cast<unsigned char const*>(source);
        bool const fromSelf = m_buffer && bytes >= m_buffer && bytes < m_buffer + m_capacity;
        std::size_t const sourceOffset = fromSelf ? static_cast<std::size_t>(bytes - m_buffer) : 0;
        void* grown = std::realloc(m_buffer, capacity);
        if (!grown)
            throw DB_Exception("Unable to write to mem file");
        m_buffer = static_cast<unsigned char*>(grown);
        m_capacity = static_cast<std::uint32_t>(capacity);
        if (fromSelf)
            source = m_buffer + sourceOffset;
    }
    std::memcpy(m_buffer + m_length, source, count);
    m_length = static_cast<std::uint32_t>(needed);
}

void DB_MemFile::Reserve(std::uint32_t capacity)
{
    if (capacity <= m_capacity)
        return;
    void* grown = std::realloc(m_buffer, capacity);
    if (!grown)
        throw DB_Exception("Unable to write to mem file");
    m_buffer = static_cast<unsigned char*>(grown);
    m_capacity = capacity;
}

void DB_MemFile::ShrinkToFit()
{
    if (m_capacity == m_length)
        return;
    // What realloc does with size zero varies between C libraries, so an empty stream frees its
    // block here.
    if (m_length == 0) {
        std::free(m_buffer);
        m_buffer = nullptr;
        m_capacity = 0;
        return;
    }
    if (void* shrunk = std::realloc(m_buffer, m_length)) {
        m_buffer = static_cast<unsigned char*>(shrunk);
        m_capacity = m_length;
    }
}

UT_String DB_MemFile::GetStreamName() const
{
    return UT_String("<memory file>");
}

void DB_MemFile::Reset()
{
    m_position = 0;
}

std::uint64_t DB_MemFile::GetBytesLeft() const
{
    return m_length - m_position;
}

void DB_MemFile::Store(CPersistentStore& store) const
{
    store << m_length;
    store.StoreBuffer(m_buffer, m_length);
}

void DB_MemFile::Load(CPersistentStore& store)
{
    std::uint32_t length = 0;
    store >> length;
    // The length is checked before malloc, so a damaged one does not ask for up to 4 GiB.
    store.CheckBytesLeft(length);
    unsigned char* bytes = nullptr;
    if (length != 0) {
        bytes = static_cast<unsigned char*>(std::malloc(length));
        if (!bytes)
            throw std::bad_alloc();
        try {
            store.LoadBuffer(bytes, length);
        } catch (...) {
            std::free(bytes);
            throw;
        }
    }
    // The old block is given up only once all new bytes are in, so a failed load leaves the stream
    // unchanged.
    std::free(m_buffer);
    m_buffer = bytes;
    m_length = length;
    m_capacity = length;
    m_position = 0;
}
