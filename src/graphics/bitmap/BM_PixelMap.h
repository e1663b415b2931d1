#pragma once

#include "graphics/bitmap/BM_CheckedSize.h"
#include "graphics/bitmap/BM_UncompressedBitmap.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>

// A bitmap of height rows of width pixels of type P. Row y starts at
// y * GetRowByteSize() bytes into the buffer, row 0 being the top row; within a
// row pixel x starts at bit x * bits-per-pixel, sub-byte pixels packed from the
// most significant bits down. Maps that allocate their own buffer start every
// row on a 4-byte boundary; maps over foreign memory take the row size given.
//
// Sizes are checked where they come in: a row byte size smaller than the
// pixels of a row, or rows that would not fit in a 32-bit buffer, are refused,
// so that a map never addresses bytes outside its buffer when used within its
// width and height.
template <class P> class BM_PixelMap : public BM_UncompressedBitmap
{
public:
    static constexpr unsigned s_bitsPerPixel = P::s_formatCode & 0xFF;

    // Bytes the pixels of one row fill.
    static uint32_t GetUnpackedRowByteSize(unsigned int width)
    {
        return BM_CheckedSize((uint64_t(width) * s_bitsPerPixel + 7) / 8);
    }
    // The unpacked size rounded up to a multiple of alignment (a power of two).
    static uint32_t GetPackedRowByteSize(unsigned int width, unsigned int alignment)
    {
        const uint64_t mask = uint64_t(alignment) - 1;
        return BM_CheckedSize((uint64_t(GetUnpackedRowByteSize(width)) + mask) & ~mask);
    }

    BM_PixelMap() = default;
    BM_PixelMap(unsigned int width, unsigned int height)
        : BM_UncompressedBitmap(), m_rowByteSize(GetPackedRowByteSize(width, 4))
    {
        const uint32_t size = BM_CheckedProduct(m_rowByteSize, height);
        if (size != 0)
            TakeBuffer(std::make_unique<unsigned char[]>(size).release(), size, true);
        SetDimensions(width, height);
    }
    BM_PixelMap(unsigned char* data, unsigned int width, unsigned int height, bool owns)
        : BM_PixelMap(data, width, height, GetPackedRowByteSizeReleasing(data, owns, width), owns)
    {
    }
    BM_PixelMap(unsigned char* data, unsigned int width, unsigned int height, unsigned int rowByteSize, bool owns)
        : BM_UncompressedBitmap(data, 0, width, height, owns), m_rowByteSize(rowByteSize)
    {
        const uint32_t size = CheckedPixelDataSize(width, height, rowByteSize);
        TakeBuffer(data, size, owns);
    }
    // As above, with annotation records allowed behind the rows: bufferSize
    // counts them, and must be at least the rows' size.
    BM_PixelMap(unsigned char* data, unsigned int width, unsigned int height, unsigned int rowByteSize,
                unsigned int bufferSize, bool owns)
        : BM_UncompressedBitmap(data, 0, width, height, owns), m_rowByteSize(rowByteSize)
    {
        const uint32_t size = CheckedPixelDataSize(width, height, rowByteSize);
        if (bufferSize < size)
            throw std::invalid_argument("pixel map buffer is smaller than its rows");
        TakeBuffer(data, bufferSize, owns);
        SetPixelDataSize(size);
    }
    BM_PixelMap(const BM_PixelMap& other) : BM_UncompressedBitmap() { *this = other; }

    BM_PixelMap& operator=(const BM_PixelMap& other)
    {
        if (this != &other) {
            BM_Bitmap::operator=(other);
            m_rowByteSize = other.m_rowByteSize;
        }
        return *this;
    }

    uint16_t GetPixelFormat() const override { return P::s_formatCode; }
    std::unique_ptr<BM_Bitmap> Duplicate() const override { return std::make_unique<BM_PixelMap>(*this); }

    uint32_t GetRowByteSize() const { return m_rowByteSize; }

    // Empties the map (the row byte size keeps its value).
    void Reconstruct()
    {
        ReleaseBuffer();
        SetDimensions(0, 0);
    }
    // A zero-filled owned buffer of the given size; the old pixels are not kept.
    void Reconstruct(unsigned int width, unsigned int height)
    {
        const uint32_t rowByteSize = GetPackedRowByteSize(width, 4);
        const uint32_t size = BM_CheckedProduct(rowByteSize, height);
        std::unique_ptr<unsigned char[]> buffer;
        if (size != 0)
            buffer = std::make_unique<unsigned char[]>(size);
        ReleaseBuffer();
        SetDimensions(width, height);
        m_rowByteSize = rowByteSize;
        TakeBuffer(buffer.release(), size, true);
    }
    void Reconstruct(unsigned char* data, unsigned int width, unsigned int height, bool owns)
    {
        std::unique_ptr<unsigned char[]> adopted(owns && data != GetPixelBuffer() ? data : nullptr);
        const uint32_t rowByteSize = GetPackedRowByteSize(width, 4);
        adopted.release();
        Reconstruct(data, width, height, rowByteSize, owns);
    }
    // Memory handed over with owns set is the map's from the call on: it is
    // released even when its sizes are refused.
    void Reconstruct(unsigned char* data, unsigned int width, unsigned int height, unsigned int rowByteSize, bool owns)
    {
        std::unique_ptr<unsigned char[]> adopted(owns && data != GetPixelBuffer() ? data : nullptr);
        const uint32_t size = CheckedPixelDataSize(width, height, rowByteSize);
        adopted.release();
        if (data != GetPixelBuffer())
            ReleaseBuffer();
        SetDimensions(width, height);
        m_rowByteSize = rowByteSize;
        TakeBuffer(data, size, owns);
    }

    // The pixel at column x of row y; for sub-byte types the byte holding it.
    // No bounds tests.
    P* GetPixelAt(unsigned int x, unsigned int y) { return reinterpret_cast<P*>(GetPixelBuffer() + PixelOffset(x, y)); }
    const P* GetPixelAt(unsigned int x, unsigned int y) const
    {
        return reinterpret_cast<const P*>(GetPixelBuffer() + PixelOffset(x, y));
    }

    // Stores the pixel at column x of row y; a sub-byte pixel's level goes into
    // its own bits of the shared byte. No bounds tests.
    void SetPixelAt(unsigned int x, unsigned int y, const P& pixel)
    {
        unsigned char* target = GetPixelBuffer() + PixelOffset(x, y);
        if constexpr (s_bitsPerPixel >= 8) {
            std::memcpy(target, &pixel, s_bitsPerPixel / 8);
        } else {
            constexpr unsigned mask = (1u << s_bitsPerPixel) - 1;
            const unsigned shift = 8 - s_bitsPerPixel - (x * s_bitsPerPixel) % 8;
            *target = static_cast<unsigned char>((*target & ~(mask << shift)) | ((pixel.m_level & mask) << shift));
        }
    }
    void SetPixelAt(int x, int y, const BM_PixelBgra32& colour) override
    {
        P pixel;
        pixel.SetPixel(colour);
        SetPixelAt(static_cast<unsigned int>(x), static_cast<unsigned int>(y), pixel);
    }

private:
    static uint32_t CheckedPixelDataSize(uint32_t width, uint32_t height, uint32_t rowByteSize)
    {
        if (width != 0 && height != 0 && rowByteSize < GetUnpackedRowByteSize(width))
            throw std::invalid_argument("pixel map row byte size is smaller than its pixels");
        return BM_CheckedProduct(rowByteSize, height);
    }
    // For the delegating constructor: a refused width must not leak memory
    // whose ownership came with the call.
    static uint32_t GetPackedRowByteSizeReleasing(unsigned char* data, bool owns, unsigned int width)
    {
        std::unique_ptr<unsigned char[]> adopted(owns ? data : nullptr);
        const uint32_t rowByteSize = GetPackedRowByteSize(width, 4);
        adopted.release();
        return rowByteSize;
    }
    size_t PixelOffset(unsigned int x, unsigned int y) const
    {
        return size_t(y) * m_rowByteSize + size_t(x) * s_bitsPerPixel / 8;
    }

    uint32_t m_rowByteSize = 0;
};
