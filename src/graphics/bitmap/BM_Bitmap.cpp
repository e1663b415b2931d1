#include "graphics/bitmap/BM_Bitmap.h"

#include "graphics/bitmap/BM_CheckedSize.h"

#include <cstring>
#include <stdexcept>

BM_Bitmap::BM_Bitmap() = default;

BM_Bitmap::BM_Bitmap(unsigned int size, unsigned int width, unsigned int height) : m_width(width), m_height(height)
{
    if (size != 0)
        TakeBuffer(std::make_unique<unsigned char[]>(size).release(), size, true);
}

BM_Bitmap::BM_Bitmap(unsigned char* data, unsigned int size, unsigned int width, unsigned int height, bool owns)
    : m_width(width), m_height(height)
{
    TakeBuffer(data, size, owns);
}

BM_Bitmap::BM_Bitmap(const BM_Bitmap& other)
{
    *this = other;
}

BM_Bitmap::~BM_Bitmap() = default;

BM_Bitmap& BM_Bitmap::operator=(const BM_Bitmap& other)
{
    if (this == &other)
        return *this;
    std::unique_ptr<unsigned char[]> copy;
    if (other.m_pixelBuffer != nullptr && other.m_bufferSize != 0) {
        copy = std::make_unique_for_overwrite<unsigned char[]>(other.m_bufferSize);
        std::memcpy(copy.get(), other.m_pixelBuffer, other.m_bufferSize);
    }
    const uint32_t size = copy ? other.m_bufferSize : 0;
    SetDimensions(other.m_width, other.m_height);
    ReleaseBuffer();
    TakeBuffer(copy.release(), size, true);
    return *this;
}

void BM_Bitmap::TakeBuffer(unsigned char* data, uint32_t size, bool owns)
{
    if (data == nullptr || data != m_pixelBuffer) {
        m_ownedBuffer.reset(owns ? data : nullptr);
        m_ownsBuffer = owns;
    } else if (!m_ownsBuffer && owns) {
        m_ownedBuffer.reset(data);
        m_ownsBuffer = true;
    }
    m_pixelBuffer = data;
    m_bufferSize = size;
    m_pixelDataSize = size;
}

void BM_Bitmap::ReleaseBuffer()
{
    m_ownedBuffer.reset();
    m_pixelBuffer = nullptr;
    m_ownsBuffer = true;
    m_bufferSize = 0;
    m_pixelDataSize = 0;
}

void BM_Bitmap::SetDimensions(uint32_t width, uint32_t height)
{
    m_width = width;
    m_height = height;
}

const BM_Bitmap::AnnotationData_t* BM_Bitmap::AnnotationBegin() const
{
    if (m_bufferSize == 0)
        return nullptr;
    if (m_pixelDataSize > m_bufferSize)
        throw std::runtime_error("bitmap pixel data runs past its buffer");
    return CheckedRecord(m_pixelBuffer + m_pixelDataSize);
}

const BM_Bitmap::AnnotationData_t* BM_Bitmap::AnnotationEnd() const
{
    if (m_bufferSize == 0)
        return nullptr;
    return reinterpret_cast<const AnnotationData_t*>(m_pixelBuffer + m_bufferSize);
}

const BM_Bitmap::AnnotationData_t* BM_Bitmap::AnnotationNext(const AnnotationData_t* record) const
{
    const AnnotationData_t* end = AnnotationEnd();
    if (record == nullptr || record == end)
        return end;
    const auto* position = reinterpret_cast<const uint8_t*>(record);
    // The record was handed out by this walk, so its size has been checked
    // against the end; check again for records the caller found elsewhere.
    CheckedRecord(position);
    return CheckedRecord(position + record->getSize());
}

// A zero size would make the walk stand still, and a size past the buffer would
// step outside it: both end the walk with an error.
const BM_Bitmap::AnnotationData_t* BM_Bitmap::CheckedRecord(const uint8_t* position) const
{
    const uint8_t* end = m_pixelBuffer + m_bufferSize;
    if (position == end)
        return reinterpret_cast<const AnnotationData_t*>(end);
    const auto remaining = static_cast<size_t>(end - position);
    if (remaining < sizeof(AnnotationDataHeader_t))
        throw std::runtime_error("bitmap annotation record is cut off by the end of the buffer");
    const auto* record = reinterpret_cast<const AnnotationData_t*>(position);
    const uint32_t size = record->getSize();
    if (size < s_minimumAnnotationSize)
        throw std::runtime_error("bitmap annotation record is too short");
    if (size > remaining)
        throw std::runtime_error("bitmap annotation record runs past the end of the buffer");
    return record;
}

void BM_Bitmap::AppendAnnotation(const AnnotationData_t* record)
{
    if (record == nullptr)
        return;
    const uint32_t recordSize = record->getSize();
    if (recordSize < s_minimumAnnotationSize)
        return;
    const uint32_t newSize = BM_CheckedSize(uint64_t(m_bufferSize) + recordSize);
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(newSize);
    if (m_bufferSize != 0)
        std::memcpy(buffer.get(), m_pixelBuffer, m_bufferSize);
    std::memcpy(buffer.get() + m_bufferSize, record, recordSize);
    const uint32_t pixelDataSize = m_pixelDataSize;
    ReleaseBuffer();
    TakeBuffer(buffer.release(), newSize, true);
    m_pixelDataSize = pixelDataSize;
}

void BM_Bitmap::ReplaceAnnotation(const AnnotationData_t* record)
{
    if (record == nullptr || record->getSize() < s_minimumAnnotationSize)
        return;
    const AnnotationType_t type = record->getType();
    for (const AnnotationData_t* existing = AnnotationBegin(); existing != AnnotationEnd();
         existing = AnnotationNext(existing)) {
        if (existing->getType() != type)
            continue;
        if (existing->getSize() == record->getSize()) {
            const auto offset = reinterpret_cast<const unsigned char*>(existing) - m_pixelBuffer;
            std::memmove(m_pixelBuffer + offset, record, record->getSize());
        }
        return;
    }
    AppendAnnotation(record);
}
