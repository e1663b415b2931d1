/*
 * Assembles an SWF file in memory and puts it on disk. Bit-level and byte-level writes go into one
 * growing buffer; bits that do not yet fill a byte wait in a pending byte, and an aligned write
 * first pads that byte out with zeros. Long tags are opened with an empty length field that is
 * patched once the body is stored. To save, the body is deflated if asked and if that shrinks it,
 * written to a temporary file, committed and then renamed over the target. Saving does not flush
 * pending bits, so the caller pads the last byte before that.
 */
#include "document/swfmodel/flaDump.h"

#include "document/swfmodel/flaRead.h"

#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Exception.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Compressed SWF files need version 6 or later.
constexpr std::uint8_t kFirstCompressedVersion = 6;

// Copying through memcpy lets the wider values sit at any address. A width other than 8 or 16 is
// read as 32 bits.
std::uint32_t ReadValue(void const* data, int typeWidth)
{
    switch (typeWidth) {
    case 8:
        return *static_cast<std::uint8_t const*>(data);
    case 16: {
        std::uint16_t value;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    default: {
        std::uint32_t value;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    }
}

} // namespace

flaDump::SizeCallback::~SizeCallback() = default;

flaDump::flaDump(std::int32_t frameWidthInPixels, SizeCallback* callback)
    : m_frameWidth(frameWidthInPixels), m_callback(callback)
{
}

int flaDump::WriteBits(void const* data, int bitCount, int typeWidth, bool packed)
{
    Report(static_cast<std::uint32_t>(std::max(bitCount, 0)));
    if (!packed)
        WriteZeroToAlignBlock();
    bitCount = std::min(bitCount, typeWidth);
    if (bitCount <= 0)
        return 1;
    std::uint32_t const value = ReadValue(data, typeWidth);
    if (packed) {
        // A shift by 32 is undefined for a 32-bit value, so the full width skips the mask.
        EmitBits(bitCount == 32 ? value : value & ((1u << bitCount) - 1u), bitCount);
        return 1;
    }
    if (bitCount == typeWidth) {
        for (int shift = 0; shift < typeWidth; shift += 8)
            StoreByte(static_cast<std::uint8_t>(value >> shift));
        return 1;
    }
    // A shorter unpacked field: the value's top bits, bytes from the least significant up, each from its top bit.
    std::uint32_t const shifted = value << (typeWidth - bitCount);
    int left = bitCount;
    for (int shift = 0; left > 0; shift += 8) {
        int const taken = std::min(8, left);
        EmitBits(((shifted >> shift) & 0xFFu) >> (8 - taken), taken);
        left -= taken;
    }
    return 1;
}

void flaDump::WriteZeroToAlignBlock()
{
    if (m_pendingBits == 0)
        return;
    Report(static_cast<std::uint32_t>(8 - m_pendingBits));
    // The pending bits sit at the top of the byte with zeros below, so storing it as it stands
    // does the padding; with 3 bits pending, 5 more are charged.
    StoreByte(m_pendingByte);
    m_pendingByte = 0;
    m_pendingBits = 0;
}

void flaDump::StringPrint(char const* text)
{
    // A null pointer writes the same single NUL as an empty string.
    if (text)
        for (; *text != '\0'; ++text)
            DataU8(static_cast<std::uint8_t>(*text));
    DataU8(std::uint8_t{0});
}

void flaDump::ChunkDump(void const* data, std::size_t length)
{
    if (!data)
        return;
    WriteZeroToAlignBlock();
    if (m_buffer.size() < m_position + length)
        m_buffer.resize(m_position + length);
    std::memcpy(m_buffer.data() + m_position, data, length);
    m_position += length;
    // The report takes 32-bit counts.
    constexpr std::size_t kReportBytes = std::size_t{1} << 28;
    // A part of 2^28 bytes is 2^31 bits, which fits the 32-bit count; 2^29 bytes in one report
    // would wrap to 0, so such a block goes out as two.
    for (std::size_t left = length; left > 0;) {
        std::size_t const part = std::min(left, kReportBytes);
        Report(static_cast<std::uint32_t>(part * 8));
        left -= part;
    }
}

int flaDump::GetBitNumber(std::int32_t value)
{
    if (value < 0)
        return 0;
    return value == 0 ? 1 : std::bit_width(static_cast<std::uint32_t>(value));
}

int flaDump::FixData(std::int32_t position, void const* data, int typeWidth, int bitCount, bool packed)
{
    if (packed) {
        std::printf("Error: Can't fix a not align byte\n");
        return 0;
    }
    auto const bytes = static_cast<std::size_t>(typeWidth / 8);
    // The whole type width has to lie inside the buffer, even when fewer bits are patched.
    if (position < 0 || static_cast<std::size_t>(position) + bytes > m_buffer.size())
        return 0;
    SizeCallback* const callback = m_callback;
    std::size_t const savedPosition = m_position;
    std::uint8_t const pendingByte = m_pendingByte;
    std::int32_t const pendingBits = m_pendingBits;
    // Without a callback the patch is not charged. The pending bits are cleared because the
    // aligned write would otherwise pad them out into the patched position; the saved state is put
    // back afterwards.
    m_callback = nullptr;
    m_pendingByte = 0;
    m_pendingBits = 0;
    m_position = static_cast<std::size_t>(position);
    int const result = WriteBits(data, bitCount, typeWidth, false);
    m_callback = callback;
    m_position = savedPosition;
    m_pendingByte = pendingByte;
    m_pendingBits = pendingBits;
    return result;
}

std::int32_t flaDump::BeginLongTag(int code)
{
    // Code 48 gives 48 × 64 + 63 = 3135, stored as the bytes 3F 0C.
    DataU16(static_cast<std::uint16_t>(code << 6 | 0x3F));
    std::int32_t const lengthPosition = GetCurrentPosition();
    DataU32(std::uint32_t{0});
    return lengthPosition;
}

void flaDump::FixLength32(std::int32_t lengthPosition)
{
    // The field's own 4 bytes do not count: with the field at 10 and the position at 30, the
    // length is 16. Pending bits are not part of the position, so the body has to be padded before
    // this call.
    auto const length = static_cast<std::uint32_t>(GetCurrentPosition() - lengthPosition - 4);
    FixData(lengthPosition, &length, 32, 32, false);
}

void flaDump::FixLength16(std::int32_t lengthPosition)
{
    auto const length = static_cast<std::uint16_t>(GetCurrentPosition() - lengthPosition - 2);
    FixData(lengthPosition, &length, 16, 16, false);
}

void flaDump::TransformCoordFromPegSide(std::int32_t&, std::int32_t&) const {}

std::vector<std::uint8_t> flaDump::CompressedImage(bool& compress) const
{
    if (!compress || m_buffer.size() <= flaRead::kFileHeaderSize) {
        compress = false;
        return {};
    }
    uLong const bodyLength = static_cast<uLong>(m_buffer.size() - flaRead::kFileHeaderSize);
    // compressBound gives the worst case, so the buffer can take the whole result; it is cut to
    // the real length further down.
    uLongf compressedLength = compressBound(bodyLength);
    std::vector<std::uint8_t> file(flaRead::kFileHeaderSize + compressedLength);
    int const result = ::compress(file.data() + flaRead::kFileHeaderSize, &compressedLength,
                                  m_buffer.data() + flaRead::kFileHeaderSize, bodyLength);
    if (result != Z_OK || compressedLength >= bodyLength) {
        compress = false;
        return {};
    }
    file.resize(flaRead::kFileHeaderSize + compressedLength);
    file[0] = 'C';
    file[1] = 'W';
    file[2] = 'S';
    file[3] = std::max(m_buffer[3], kFirstCompressedVersion);
    std::copy(m_buffer.begin() + 4, m_buffer.begin() + 8, file.begin() + 4);
    compress = true;
    return file;
}

std::vector<std::uint8_t> flaDump::GetFileImage(bool& compress) const
{
    std::vector<std::uint8_t> compressed = CompressedImage(compress);
    return compress ? compressed : m_buffer;
}

bool flaDump::WriteFileOnDisk(PL_FileSpec const& file, bool& compress)
{
    // Only the write state is reset; the buffer stays, and a write made after this starts over at
    // byte 0.
    m_pendingByte = 0;
    m_pendingBits = 0;
    m_position = 0;
    m_writeError.clear();

    std::vector<std::uint8_t> const compressed = CompressedImage(compress);
    // The call above has settled compress, so this picks the deflated copy or refers to the buffer
    // without copying it.
    std::vector<std::uint8_t> const& bytes = compress ? compressed : m_buffer;

    DB_FileSystem& fileSystem = DB_FileSystem::Get();
    PL_FileSpec temporary;
    if (int const error = file.IsValid() ? DB_SaveFile::TemporaryBeside(file, temporary) : EINVAL; error != 0) {
        std::printf("Cannot open file for write: %s\n", file.GetUTF8Path().c_str());
        m_writeError = DB_SaveFile::FailureMessage(file, error);
        return false;
    }
    std::unique_ptr<DB_SaveFile> output;
    try {
        output = std::make_unique<DB_SaveFile>(temporary);
    } catch (DB_Exception const& failure) {
        std::printf("Cannot open file for write: %s\n", file.GetUTF8Path().c_str());
        m_writeError = failure.GetMessage();
        fileSystem.Remove(temporary.GetUTF8Path());
        return false;
    }
    try {
        output->Write(bytes.data(), bytes.size());
        output->Commit();
    } catch (DB_Exception const& failure) {
        // The output object is destroyed before its file is removed.
        output.reset();
        m_writeError = failure.GetMessage();
        fileSystem.Remove(temporary.GetUTF8Path());
        return false;
    }
    if (int const error = fileSystem.Rename(temporary.GetUTF8Path(), file.GetUTF8Path()); error != 0) {
        m_writeError = DB_SaveFile::FailureMessage(file, error);
        fileSystem.Remove(temporary.GetUTF8Path());
        return false;
    }
    // The file is complete and in place; a folder that cannot be synced only delays when the new name is durable.
    PL_FileSpec folder = file;
    // The result of the sync is ignored, and the save still counts as a success.
    if (folder.Up() == 0)
        fileSystem.SyncFolder(folder.GetUTF8Path());
    return true;
}
