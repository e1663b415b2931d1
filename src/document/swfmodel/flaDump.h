#pragma once

#include "foundation/strings/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PL_FileSpec;

// The one output channel of SWF export: bit fields packed most significant bit first, whole integers little-endian
// and byte-aligned, NUL-terminated strings and raw blocks, all into one in-memory image of the file. A writer may
// go back and patch a field (a length known only after the body) with FixData. Every bit written is charged to the
// current size-report item through the size callback, patches excepted.
//
// Coordinates of the export side are in frame widths: the frame width in pixels given at construction, times 20,
// turns them into twips.
class flaDump
{
public:
    // Told of every bit written; the export's size report implements it.
    class SizeCallback
    {
    public:
        virtual ~SizeCallback();
        virtual void ReportBits(std::uint32_t item, std::uint32_t bits) = 0;
    };

    explicit flaDump(std::int32_t frameWidthInPixels, SizeCallback* callback = nullptr);
    flaDump(flaDump const&) = delete;
    flaDump& operator=(flaDump const&) = delete;

    // The primitive under every write: the low `bitCount` bits of the value at `data` (of `typeWidth` bits, 8, 16
    // or 32, in the machine's byte order). A packed write continues the pending bits, most significant bit first;
    // any other write starts on a byte boundary and lays the value out little-endian. Returns 1.
    int WriteBits(void const* data, int bitCount, int typeWidth, bool packed);
    int DataU8(std::uint8_t const* data, int bitCount, bool packed) { return WriteBits(data, bitCount, 8, packed); }
    int DataU16(std::uint16_t const* data, int bitCount, bool packed) { return WriteBits(data, bitCount, 16, packed); }
    int DataU32(std::uint32_t const* data, int bitCount, bool packed) { return WriteBits(data, bitCount, 32, packed); }
    // Whole values, byte-aligned and little-endian.
    int DataU8(std::uint8_t value) { return DataU8(&value, 8, false); }
    int DataU16(std::uint16_t value) { return DataU16(&value, 16, false); }
    int DataU32(std::uint32_t value) { return DataU32(&value, 32, false); }
    // The low `bitCount` bits (up to 32) of a value, packed; a negative value gives its two's complement bits.
    // Inline: shapes write most of their bytes through it, a few bits at a time.
    int Bits(std::int64_t value, int bitCount)
    {
        bitCount = bitCount < 0 ? 0 : (bitCount > 32 ? 32 : bitCount);
        Report(static_cast<std::uint32_t>(bitCount));
        if (bitCount > 0)
            EmitBits(static_cast<std::uint32_t>(value), bitCount);
        return 1;
    }
    int Bit(bool value) { return Bits(value ? 1 : 0, 1); }

    // Byte-aligned: the bytes up to the first NUL, then a NUL.
    void StringPrint(char const* text);
    // A raw block at the write position, after the pending bits are padded out; a null pointer writes nothing.
    void ChunkDump(void const* data, std::size_t length);
    // Completes the pending byte with zero bits; nothing when no bit is pending.
    void PadLastByte() { WriteZeroToAlignBlock(); }
    void WriteZeroToAlignBlock();

    // Bits needed for a non-negative value, at least 1 (1 for 0 and 1, 9 for 256); 0 for a negative value. A
    // signed field takes one bit more.
    static int GetBitNumber(std::int32_t value);

    std::int32_t GetCurrentPosition() const { return static_cast<std::int32_t>(m_position); }
    // Overwrites bytes already written at `position`, uncounted by the size report; the pending bits and the write
    // position stay as they are. Refused (0) for a packed patch ("Error: Can't fix a not align byte" on the
    // standard output) and for one that would reach past the bytes written.
    int FixData(std::int32_t position, void const* data, int typeWidth, int bitCount, bool packed);

    // A tag header in its long form (code × 64 + 63) with a 32-bit length to come; answers where the length goes.
    std::int32_t BeginLongTag(int code);
    // Patches the 32-bit length field at `lengthPosition` with the number of bytes written after it.
    void FixLength32(std::int32_t lengthPosition);
    // The same for a 16-bit length field.
    void FixLength16(std::int32_t lengthPosition);

    // Leaves the coordinates as they are: the writer only ever uses the orientation that keeps them.
    void TransformCoordFromPegSide(std::int32_t& x, std::int32_t& y) const;

    // Writes the image as the file, through a temporary beside it that replaces the target only once every byte is
    // on the disk, so that a failure never leaves a damaged or missing file where the old one was. With `compress`
    // the body is deflated ("CWS", version at least 6, the uncompressed length kept in bytes 4 to 7) when that makes
    // it smaller; on return `compress` tells whether it was. False on any failure, with the reason in GetWriteError.
    bool WriteFileOnDisk(PL_FileSpec const& file, bool& compress);
    // The bytes WriteFileOnDisk would write, compressed as it would (`compress` in and out likewise).
    std::vector<std::uint8_t> GetFileImage(bool& compress) const;
    UT_String const& GetWriteError() const { return m_writeError; }

    std::int32_t GetFrameWidth() const { return m_frameWidth; }
    // Twips per unit of the export side: frame width in pixels × 20.
    float GetTwipsPerUnit() const { return static_cast<float>(m_frameWidth) * 20.0f; }
    void SetCurrentItem(std::int32_t item) { m_currentItem = item; }
    std::int32_t GetCurrentItem() const { return m_currentItem; }
    SizeCallback* GetSizeCallback() const { return m_callback; }

    // The image so far.
    std::vector<std::uint8_t> const& GetBuffer() const { return m_buffer; }
    std::size_t GetSize() const { return m_buffer.size(); }

private:
    // The low `count` bits (1 to 32) of `bits` after the pending ones: the pending bits and the new ones are
    // joined in one word and its whole bytes stored, which gives the bytes of emitting the bits one by one.
    void EmitBits(std::uint32_t bits, int count)
    {
        int total = m_pendingBits + count;
        std::uint64_t const joined = (static_cast<std::uint64_t>(m_pendingByte >> (8 - m_pendingBits)) << count) |
                                     (static_cast<std::uint64_t>(bits) & ((std::uint64_t{1} << count) - 1u));
        while (total >= 8) {
            total -= 8;
            StoreByte(static_cast<std::uint8_t>(joined >> total));
        }
        m_pendingBits = total;
        m_pendingByte = static_cast<std::uint8_t>(joined << (8 - total));
    }
    void StoreByte(std::uint8_t byte)
    {
        if (m_position < m_buffer.size())
            m_buffer[m_position] = byte;
        else
            m_buffer.push_back(byte);
        ++m_position;
    }
    void Report(std::uint32_t bits)
    {
        if (m_callback)
            m_callback->ReportBits(static_cast<std::uint32_t>(m_currentItem), bits);
    }
    // The compressed file when asked and smaller (`compress` says whether), otherwise nothing.
    std::vector<std::uint8_t> CompressedImage(bool& compress) const;

    std::vector<std::uint8_t> m_buffer;
    std::uint8_t m_pendingByte = 0;
    std::int32_t m_pendingBits = 0;
    std::size_t m_position = 0;
    std::int32_t m_frameWidth;
    std::int32_t m_orientation = 2;
    SizeCallback* m_callback;
    std::int32_t m_currentItem = 0;
    UT_String m_writeError;
};
