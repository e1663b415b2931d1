/*
 * Keeps the bytes of an encoded image with two counts: the capacity allocated and the size in use,
 * which never exceeds it.
 */
#include "graphics/imagefile/BM_StoredBitmap.h"

#include <algorithm>
#include <cstring>

BM_StoredBitmap::BM_StoredBitmap(const char* extension, unsigned long type) : m_type(static_cast<uint32_t>(type))
{
    SetExtension(extension);
}

BM_StoredBitmap::~BM_StoredBitmap() = default;

void BM_StoredBitmap::SetExtension(const char* extension)
{
    m_extension = extension != nullptr ? extension : "";
}

void BM_StoredBitmap::Destroy()
{
    m_buffer.reset();
    m_bufferSize = 0;
    m_capacity = 0;
}

void BM_StoredBitmap::Allocate(unsigned int size)
{
    // Releasing first leaves an empty, consistent object if the allocation below throws.
    Destroy();
    if (size != 0)
        m_buffer = std::make_unique_for_overwrite<char[]>(size);
    m_bufferSize = size;
    m_capacity = size;
}

void BM_StoredBitmap::Truncate(unsigned int size)
{
    // The size can also grow back: after Allocate(100) and Truncate(40), Truncate(70) gives 70.
    m_bufferSize = std::min<uint32_t>(size, m_capacity);
}

void BM_StoredBitmap::CopyBuffer(const char* data, unsigned int size)
{
    // Bounded by the capacity, not the size in use, which stays as it was.
    const uint32_t count = std::min<uint32_t>(size, m_capacity);
    if (count != 0)
        std::memcpy(m_buffer.get(), data, count);
}

void BM_StoredBitmap::SetBuffer(char* buffer, unsigned int size)
{
    m_buffer.reset(buffer);
    m_bufferSize = buffer != nullptr ? size : 0;
    m_capacity = m_bufferSize;
}
