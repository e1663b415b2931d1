#include "graphics/imagefile/BM_ImageDataCheck.h"

#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t ReadLittleEndian(const unsigned char* data, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[i];
    return value;
}

// Skips GIF data sub-blocks (a length byte, then that many bytes) up to and
// including the empty one; false when the bytes end first.
bool SkipSubBlocks(const unsigned char* data, size_t size, size_t& position)
{
    while (position < size) {
        const size_t length = data[position++];
        if (length == 0)
            return true;
        position += length;
    }
    return false;
}

} // namespace

bool BM_ImageDataCheck::IsComplete(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<size_t>(bytes.size());
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return IsCompleteJpeg(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return IsCompleteBmp(data, size);
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return IsCompleteGif(data, size);
    return true;
}

bool BM_ImageDataCheck::IsWithinAllocationLimit(uint64_t bytes)
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 || bytes <= uint64_t(megabytes) << 20;
}

// Walks the marker segments, and the entropy-coded data after each start of
// scan, until the end-of-image marker.
bool BM_ImageDataCheck::IsCompleteJpeg(const unsigned char* data, size_t size)
{
    size_t position = 2;
    while (true) {
        // Decoders skip stray bytes before a marker; so does this walk.
        while (position < size && data[position] != 0xFF)
            ++position;
        while (position < size && data[position] == 0xFF)
            ++position;
        if (position >= size)
            return false;
        const unsigned char marker = data[position++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (position + 2 > size)
            return false;
        const size_t length = size_t(data[position]) << 8 | data[position + 1];
        if (length < 2 || position + length > size)
            return false;
        position += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is followed by 0 (a data byte) or a restart
        // marker inside it; anything else is the next marker.
        while (true) {
            if (position + 1 >= size)
                return false;
            if (data[position] == 0xFF) {
                const unsigned char next = data[position + 1];
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                    break;
                position += 2;
            } else {
                ++position;
            }
        }
    }
}

bool BM_ImageDataCheck::IsCompleteBmp(const unsigned char* data, size_t size)
{
    if (size < 18)
        return false;
    const uint32_t pixelOffset = ReadLittleEndian(data + 10, 4);
    const uint32_t headerSize = ReadLittleEndian(data + 14, 4);
    if (headerSize < 12 || size < 14 + size_t(headerSize))
        return false;
    uint64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = ReadLittleEndian(data + 18, 2);
        height = ReadLittleEndian(data + 20, 2);
        bitsPerPixel = ReadLittleEndian(data + 24, 2);
    } else {
        if (headerSize < 24)
            return false;
        width =
            static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(ReadLittleEndian(data + 18, 4)))));
        height =
            static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(ReadLittleEndian(data + 22, 4)))));
        bitsPerPixel = ReadLittleEndian(data + 28, 2);
        if (headerSize >= 40) {
            compression = ReadLittleEndian(data + 30, 4);
            imageSize = ReadLittleEndian(data + 34, 4);
        }
    }
    uint64_t pixelBytes = 0;
    if (compression == 0 || compression == 3 || compression == 6)
        pixelBytes = (width * bitsPerPixel + 31) / 32 * 4 * height; // rows padded to 4 bytes
    else if (compression == 1 || compression == 2)
        pixelBytes = imageSize; // run-length rows: their size is declared
    return uint64_t(pixelOffset) + pixelBytes <= size;
}

// Walks the blocks: extensions and images with their sub-blocks, up to the
// trailer. A file whose last block is whole but lacks the trailer byte still
// counts as complete, as decoders show it in full.
bool BM_ImageDataCheck::IsCompleteGif(const unsigned char* data, size_t size)
{
    size_t position = 13;
    if (size < position)
        return false;
    const unsigned char screenFlags = data[10];
    if ((screenFlags & 0x80) != 0)
        position += 3 * (size_t(2) << (screenFlags & 7));
    while (position < size) {
        const unsigned char block = data[position++];
        if (block == 0x3B)
            return true;
        if (block == 0x21) {
            ++position; // extension label
            if (!SkipSubBlocks(data, size, position))
                return false;
        } else if (block == 0x2C) {
            if (position + 9 > size)
                return false;
            const unsigned char imageFlags = data[position + 8];
            position += 9;
            if ((imageFlags & 0x80) != 0)
                position += 3 * (size_t(2) << (imageFlags & 7));
            ++position; // smallest code size
            if (!SkipSubBlocks(data, size, position))
                return false;
        } else {
            return false;
        }
    }
    return position == size;
}
