/*
 * Manages one heap-allocated QByteArray through a unique_ptr, where a null pointer means no block
 * at all. Sizes are checked before memory is requested, and both an excessive size and a failed
 * allocation surface as the same QT_Exception.
 */
#include "graphics/imagecodec/auto_handle.h"

#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

qsizetype CheckedSize(unsigned long size)
{
    // Tested before the cast, so the signed size cannot turn negative.
    if (size > static_cast<unsigned long>(std::numeric_limits<qsizetype>::max() / 2))
        throw QT_Exception(QT_Exception::s_memoryFull);
    return static_cast<qsizetype>(size);
}

} // namespace

auto_handle::auto_handle(unsigned long size)
{
    const qsizetype bytes = CheckedSize(size);
    try {
        m_handle = std::make_unique<QByteArray>(bytes, '\0');
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::s_memoryFull);
    }
}

auto_handle::auto_handle(const void* data, unsigned long size)
{
    const qsizetype bytes = CheckedSize(size);
    try {
        // QByteArray makes an empty array from a null pointer, so null data gives an empty block
        // whatever the size.
        m_handle = std::make_unique<QByteArray>(static_cast<const char*>(data), bytes);
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::s_memoryFull);
    }
}

auto_handle& auto_handle::operator=(auto_handle& other)
{
    // Release first, so that assigning an object to itself keeps its block.
    reset(other.release());
    return *this;
}

auto_handle::~auto_handle() = default;

unsigned long auto_handle::size() const
{
    return m_handle == nullptr ? 0 : static_cast<unsigned long>(m_handle->size());
}

void auto_handle::resize(unsigned long size)
{
    if (m_handle == nullptr)
        return;
    const qsizetype bytes = CheckedSize(size);
    try {
        // Taken before resizing because QByteArray leaves added bytes uninitialised: growing from
        // 4 to 10 bytes zeroes bytes 4 to 9.
        const qsizetype old = m_handle->size();
        m_handle->resize(bytes);
        if (bytes > old)
            std::fill(m_handle->begin() + old, m_handle->end(), '\0');
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::s_memoryFull);
    }
}

QT_Handle auto_handle::release()
{
    return m_handle.release();
}

void auto_handle::reset(QT_Handle handle)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the block and keep a
    // dangling pointer.
    if (handle != m_handle.get())
        m_handle.reset(handle);
}
