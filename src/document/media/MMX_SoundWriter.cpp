/*
 * Wraps PCM samples in an AIFF-C or WAV header, either in one growing memory block or straight
 * into a file. In memory the samples sit behind room kept for the header, which GetData fills in
 * on request. In a file a header for zero bytes goes first to hold the place, and Close overwrites
 * it once the data size is known. A failure is remembered: AddSamples then adds nothing more, and
 * Save and Close report false.
 */
#include "document/media/MMX_SoundWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The largest data size whose FORM or RIFF size still fits 32 bits.
constexpr std::uint64_t kMaxDataSize = std::numeric_limits<std::uint32_t>::max() - 64;

// Shifts make the byte order independent of the host: 0x12345678 is stored as 12 34 56 78, and by
// PutLittle32 as 78 56 34 12.
void PutBig32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

void PutBig16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

void PutLittle32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutLittle16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

// Copies exactly four characters without the terminator, so shorter tags must be padded with a
// space, as in "fmt ".
void PutTag(unsigned char* at, char const* tag)
{
    std::memcpy(at, tag, 4);
}

} // namespace

MMX_SoundWriter::MMX_SoundWriter(bool aiffc, unsigned long rate, int bits, int channels)
    : m_sampleRate(static_cast<std::uint32_t>(rate)), m_bitsPerSample(bits), m_channels(channels), m_aiffc(aiffc)
{
}

MMX_SoundWriter::MMX_SoundWriter(bool aiffc, PL_FileSpec const& file, unsigned long rate, int bits, int channels)
    : MMX_SoundWriter(aiffc, rate, bits, channels)
{
    m_file = file.get_fs("wb");
    if (m_file && !WriteHeaderToFile())
        m_failed = true;
}

// The result of Close is lost here; a caller that needs to know whether the file was completed
// calls Close itself first.
MMX_SoundWriter::~MMX_SoundWriter()
{
    Close();
    std::free(m_buffer);
}

void MMX_SoundWriter::ToExtended80(double value, unsigned char out[10])
{
    std::memset(out, 0, 10);
    // Written as a negation so that NaN is caught too; zero, negative and infinite values leave
    // ten zero bytes.
    if (!(value > 0) || !std::isfinite(value))
        return;
    int exponent = 0;
    double const fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent, fraction in [0.5, 1)
    auto const mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    // The format's mantissa lies in [1, 2), while frexp gives [0.5, 1), hence the 1 taken off
    // before the bias of 16383. For 22050 frexp gives exponent 15, so the field is 16397 and the
    // bytes begin 40 0D AC 44.
    PutBig16(out, static_cast<std::uint16_t>(exponent - 1 + 16383));
    PutBig32(out + 2, static_cast<std::uint32_t>(mantissa >> 32));
    PutBig32(out + 6, static_cast<std::uint32_t>(mantissa));
}

void MMX_SoundWriter::BuildHeader(SoundFileHeader* header, unsigned long dataSize) const
{
    unsigned char* const h = header->bytes;
    // A WAV header fills only the first 44 bytes; an image in memory may have no more.
    std::memset(h, 0, HeaderSize());
    auto const n = static_cast<std::uint32_t>(dataSize);
    std::uint32_t const frameBytes = static_cast<std::uint32_t>(std::max(m_channels, 0)) *
                                     static_cast<std::uint32_t>(std::max(m_bitsPerSample, 0) / 8);
    if (m_aiffc) {
        PutTag(h, "FORM");
        // The 72 header bytes less the 8 of this tag and size make 64; the WAV branch likewise
        // adds 44 - 8 = 36.
        PutBig32(h + 4, n + 64);
        PutTag(h + 8, "AIFC");
        PutTag(h + 12, "FVER");
        PutBig32(h + 16, 4);
        PutBig32(h + 20, 0xA2805140);
        PutTag(h + 24, "COMM");
        PutBig32(h + 28, 24);
        PutBig16(h + 32, static_cast<std::uint16_t>(m_channels));
        // This field counts sample frames, not bytes: 4000 bytes of 16-bit stereo are 1000. The
        // test avoids a division by zero when the format has no channels or fewer than 8 bits.
        PutBig32(h + 34, frameBytes > 0 ? n / frameBytes : 0);
        PutBig16(h + 38, static_cast<std::uint16_t>(m_bitsPerSample));
        ToExtended80(static_cast<double>(m_sampleRate), h + 40);
        PutTag(h + 50, m_bitsPerSample == 8 ? "raw " : "twos");
        // The compression name is a counted string of one space; its two bytes are part of the 24
        // given as the COMM size.
        h[54] = 1;
        h[55] = 0x20;
        PutTag(h + 56, "SSND");
        // The chunk size includes the two 32-bit fields, offset and block size, that stand before
        // the samples.
        PutBig32(h + 60, n + 8);
        PutBig32(h + 64, 0);
        PutBig32(h + 68, 0);
    } else {
        PutTag(h, "RIFF");
        PutLittle32(h + 4, n + 36);
        PutTag(h + 8, "WAVE");
        PutTag(h + 12, "fmt ");
        PutLittle32(h + 16, 16);
        PutLittle16(h + 20, 1);
        PutLittle16(h + 22, static_cast<std::uint16_t>(m_channels));
        PutLittle32(h + 24, m_sampleRate);
        PutLittle32(h + 28, m_sampleRate * frameBytes);
        PutLittle16(h + 32, static_cast<std::uint16_t>(frameBytes));
        PutLittle16(h + 34, static_cast<std::uint16_t>(m_bitsPerSample));
        PutTag(h + 36, "data");
        PutLittle32(h + 40, n);
    }
}

void MMX_SoundWriter::ConvertSamples(unsigned char* destination, unsigned char const* samples, std::size_t bytes) const
{
    // 16-bit samples take the format's byte order; everything else goes as it is.
    bool const swap = m_bitsPerSample == 16 &&
                      (m_aiffc ? std::endian::native == std::endian::little : std::endian::native == std::endian::big);
    if (!swap) {
        std::memcpy(destination, samples, bytes);
        return;
    }
    // Swaps each pair, so 34 12 becomes 12 34. A leftover single byte is copied as it is, though
    // AddSamples passes whole 16-bit samples here.
    std::size_t i = 0;
    for (; i + 1 < bytes; i += 2) {
        destination[i] = samples[i + 1];
        destination[i + 1] = samples[i];
    }
    if (i < bytes)
        destination[i] = samples[i];
}

void MMX_SoundWriter::AddSamples(unsigned char const* samples, unsigned long frames)
{
    // Computed in 64 bits so that the limit below sees sizes that would wrap in 32. Zero bytes is
    // no failure, even with a null pointer.
    std::uint64_t const bytes64 = std::uint64_t(frames) * std::uint64_t(std::max(m_bitsPerSample, 0) / 8) *
                                  std::uint64_t(std::max(m_channels, 0));
    if (bytes64 == 0 || m_failed)
        return;
    if (!samples || m_dataSize + bytes64 > kMaxDataSize) {
        m_failed = true;
        return;
    }
    auto const bytes = static_cast<std::uint32_t>(bytes64);
    if (m_file) {
        // For a file the buffer only holds one converted block, so its old contents need not be
        // kept when it grows.
        if (m_capacity < bytes) {
            std::free(m_buffer);
            m_buffer = static_cast<unsigned char*>(std::malloc(bytes));
            m_capacity = m_buffer ? bytes : 0;
        }
        if (!m_buffer) {
            m_failed = true;
            return;
        }
        ConvertSamples(m_buffer, samples, bytes);
        if (std::fwrite(m_buffer, 1, bytes, m_file) != bytes) {
            m_failed = true;
            return;
        }
    } else {
        if (m_dataSize + bytes > m_capacity) {
            // Doubling keeps repeated small additions from reallocating each time: blocks of 4000
            // bytes take the capacity from 0 to 4000, 8000 and then 16000. The capacity counts
            // sample bytes only; the header's room is added in the allocation.
            std::uint64_t const capacity = std::max<std::uint64_t>(2 * std::uint64_t(m_capacity), m_dataSize + bytes);
            std::uint64_t const limited = std::min<std::uint64_t>(capacity, kMaxDataSize);
            auto* const grown = static_cast<unsigned char*>(std::realloc(m_buffer, HeaderSize() + limited));
            // A failed realloc leaves the old block valid, so m_buffer keeps it and the destructor
            // frees it.
            if (!grown) {
                m_failed = true;
                return;
            }
            m_buffer = grown;
            m_capacity = static_cast<std::uint32_t>(limited);
        }
        ConvertSamples(m_buffer + HeaderSize() + m_dataSize, samples, bytes);
    }
    // Counted only after the block is stored, so the size in the header covers no block that
    // failed.
    m_dataSize += bytes;
}

// The image stays owned by the writer, and a later AddSamples may move it. The header is rebuilt
// on each call, so samples can still be added in between.
unsigned char const* MMX_SoundWriter::GetData(unsigned long& size)
{
    if (m_dataSize == 0 || m_file || !m_buffer) {
        size = 0;
        return nullptr;
    }
    BuildHeader(reinterpret_cast<SoundFileHeader*>(m_buffer), m_dataSize);
    size = HeaderSize() + m_dataSize;
    return m_buffer;
}

// Without an image, because no samples came or they went to a file, nothing is created and the
// result only tells whether an earlier step failed.
bool MMX_SoundWriter::Save(PL_FileSpec const& file)
{
    unsigned long size = 0;
    unsigned char const* const image = GetData(size);
    if (!image)
        return !m_failed;
    std::FILE* const out = file.get_fs("wb");
    if (!out)
        return false;
    bool const written = std::fwrite(image, 1, size, out) == size;
    // Closing can fail while flushing buffered bytes, so it counts towards the result; it runs
    // even after a short write.
    bool const closed = std::fclose(out) == 0;
    return written && closed && !m_failed;
}

bool MMX_SoundWriter::WriteHeaderToFile()
{
    // The header is 72 or 44 bytes: the structure's leading bytes.
    SoundFileHeader header;
    BuildHeader(&header, m_dataSize);
    // Leaves the file position just behind the header, where the constructor needs it for the
    // first samples.
    return std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(header.bytes, 1, HeaderSize(), m_file) == HeaderSize();
}

bool MMX_SoundWriter::Close()
{
    if (!m_file)
        return !m_failed;
    // With no data the header written by the constructor is already right.
    if (m_dataSize > 0 && !WriteHeaderToFile())
        m_failed = true;
    if (std::fclose(m_file) != 0)
        m_failed = true;
    // fclose gives up the stream even when it fails, so the pointer is cleared either way and the
    // destructor's Close does not close it twice.
    m_file = nullptr;
    return !m_failed;
}
