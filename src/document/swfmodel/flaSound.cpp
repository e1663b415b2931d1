/*
 * Recognises sound data and converts between it and the sound tags of a movie. RipInfo looks at
 * the bytes of m_soundData and, when they are MP3, takes format and samples from them; the Read
 * methods fill the same fields from tags, and the Dump methods write tags from those fields. For
 * streams the head has to be read before its blocks, because m_compressFormat decides how a block
 * is laid out, and m_stream how DumpData writes it.
 */
#include "document/swfmodel/flaSound.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundStreamTags.h"

#include <cstring>
#include <istream>
#include <streambuf>

namespace {

constexpr int kDefineSoundCode = 14;
constexpr int kSoundStreamBlockCode = 19;
constexpr unsigned kMP3SampleCount = 0x7FFFFFFF;

// Reads bytes held elsewhere as a seekable stream, without copying them.
class MemoryBuffer : public std::streambuf
{
public:
    MemoryBuffer(char const* bytes, std::size_t length)
    {
        // setg takes non-const pointers; only a get area is set up, so nothing is written through
        // them. The bytes must outlive the buffer.
        char* const begin = const_cast<char*>(bytes);
        setg(begin, begin, begin + length);
    }

protected:
    // The base class refuses every seek, so without this override the signature tests could not go
    // back. Seeking to the very end is allowed; beyond either end gives −1 and leaves the position
    // alone.
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) override
    {
        char* const base = direction == std::ios::beg ? eback() : (direction == std::ios::cur ? gptr() : egptr());
        char* const target = base + offset;
        if (target < eback() || target > egptr())
            return pos_type(off_type(-1));
        setg(eback(), target, egptr());
        return pos_type(target - eback());
    }
    pos_type seekpos(pos_type position, std::ios::openmode mode) override
    {
        return seekoff(off_type(position), std::ios::beg, mode);
    }
};

bool ReadSignature(std::istream& stream, char (&bytes)[12])
{
    return static_cast<bool>(stream.read(bytes, sizeof bytes));
}

void Rewind(std::istream& stream)
{
    // A short read leaves the fail bit set, and seekg does nothing while it is set.
    stream.clear();
    stream.seekg(0, std::ios::beg);
}

} // namespace

flaSound::flaSound(UT_SharedPtr<MMX_SoundData> soundData) : m_soundData(std::move(soundData)), m_supported(true) {}

flaSound::~flaSound() = default;

// The limits lie about midway between neighbouring rates, so the nearest one wins: 16000 gives 1
// (11025 Hz), 24000 gives 2 (22050 Hz).
std::uint8_t flaSound::SampleRateFlag(unsigned rate)
{
    if (rate <= 8250)
        return 0;
    if (rate <= 16537)
        return 1;
    return rate <= 33075 ? 2 : 3;
}

unsigned flaSound::RateOfFlag(std::uint8_t flag)
{
    static unsigned const kRates[] = {5500, 11025, 22050, 44100};
    return kRates[flag & 3];
}

long flaSound::Long(unsigned char const* bytes, bool littleEndian)
{
    // Going through 32 bits keeps the sign where long is wider: FF FF FF FE, big-endian, gives −2.
    return static_cast<long>(static_cast<std::int32_t>(ULong(bytes, littleEndian)));
}

unsigned long flaSound::ULong(unsigned char const* bytes, bool littleEndian)
{
    if (littleEndian)
        return static_cast<unsigned long>(bytes[0]) | static_cast<unsigned long>(bytes[1]) << 8 |
               static_cast<unsigned long>(bytes[2]) << 16 | static_cast<unsigned long>(bytes[3]) << 24;
    return static_cast<unsigned long>(bytes[3]) | static_cast<unsigned long>(bytes[2]) << 8 |
           static_cast<unsigned long>(bytes[1]) << 16 | static_cast<unsigned long>(bytes[0]) << 24;
}

short flaSound::Short(unsigned char const* bytes, bool littleEndian)
{
    return static_cast<short>(UShort(bytes, littleEndian));
}

unsigned short flaSound::UShort(unsigned char const* bytes, bool littleEndian)
{
    return static_cast<unsigned short>(littleEndian ? bytes[0] | bytes[1] << 8 : bytes[1] | bytes[0] << 8);
}

bool flaSound::IsSameSignature(char const* a, char const* b, int length)
{
    return length <= 0 || std::memcmp(a, b, static_cast<std::size_t>(length)) == 0;
}

bool flaSound::IsWAV(std::istream& stream)
{
    char bytes[12];
    if (ReadSignature(stream, bytes) && IsSameSignature(bytes, "RIFF", 4) && IsSameSignature(bytes + 8, "WAVE", 4))
        return true;
    Rewind(stream);
    return false;
}

bool flaSound::IsAIFF(std::istream& stream)
{
    char bytes[12];
    if (ReadSignature(stream, bytes) && IsSameSignature(bytes, "FORM", 4) &&
        (IsSameSignature(bytes + 8, "AIFF", 4) || IsSameSignature(bytes + 8, "AIFC", 4))) {
        stream.seekg(8, std::ios::beg);
        return true;
    }
    Rewind(stream);
    return false;
}

// Scans for the first byte pair with 11 set bits and judges the header there. When it answers
// true, the stream stands on that header, where RipInfo goes on reading.
bool flaSound::IsMP3(std::istream& stream)
{
    for (int byte = stream.get(); byte != std::char_traits<char>::eof(); byte = stream.get()) {
        if (byte != 0xFF)
            continue;
        int const next = stream.get();
        if (next == std::char_traits<char>::eof())
            break;
        // A byte that fails this test cannot be 0xFF, so passing over it misses no frame start.
        if ((next & 0xE0) != 0xE0)
            continue;
        // Only this first candidate counts.
        stream.seekg(-2, std::ios::cur);
        unsigned char header[4];
        if (!stream.read(reinterpret_cast<char*>(header), sizeof header)) {
            stream.clear();
            return false;
        }
        stream.seekg(-4, std::ios::cur);
        return IsValidMP3FrameHeader(ULong(header, false));
    }
    stream.clear();
    return false;
}

// Refuses the reserved values of version, layer, sampling rate and emphasis, and bit rate index
// 15. FF FB 90 00 passes: version 3, layer 1, bit rate index 9, rate index 0.
bool flaSound::IsValidMP3FrameHeader(unsigned long header)
{
    return (header & 0xFFE00000ul) == 0xFFE00000ul && ((header >> 19) & 3) != 1 && ((header >> 17) & 3) != 0 &&
           ((header >> 12) & 0xF) != 0xF && ((header >> 10) & 3) != 3 && (header & 3) != 2;
}

unsigned flaSound::MP3SamplingRate(unsigned long header)
{
    static unsigned const kMpeg1[] = {44100, 48000, 32000};
    static unsigned const kMpeg2[] = {22050, 24000, 16000};
    static unsigned const kMpeg25[] = {11025, 12000, 8000};
    unsigned const index = (header >> 10) & 3;
    if (index == 3)
        return 0;
    // 3 is MPEG-1, 2 is MPEG-2, 0 is MPEG-2.5; the reserved 1 also lands in the default, but
    // IsValidMP3FrameHeader refuses it.
    switch ((header >> 19) & 3) {
    case 3:
        return kMpeg1[index];
    case 2:
        return kMpeg2[index];
    default:
        return kMpeg25[index];
    }
}

unsigned flaSound::MP3BitRate(unsigned long header)
{
    // Layer III, kilobits a second.
    static unsigned const kMpeg1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static unsigned const kMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    // Index 0 (free format) and 15 give 0. FF FB 90 00 has index 9 in the MPEG-1 table: 128000.
    unsigned const index = (header >> 12) & 0xF;
    return 1000 * (((header >> 19) & 3) == 3 ? kMpeg1[index] : kMpeg2[index]);
}

void flaSound::MP3RipInfo(unsigned long header, std::istream& stream)
{
    m_compressFormat = kMP3;
    m_channels = ((header >> 6) & 3) == 3 ? 1 : 2;
    m_sampleCount = kMP3SampleCount;
    m_sampleSize = 16;
    // Only 44100, 22050 and 11025 Hz data goes into a movie as it is; the others are converted.
    unsigned const rate = MP3SamplingRate(header);
    // Each band sets one movie rate, and a true rate that differs from it clears m_supported:
    // 48000 becomes 44100, unsupported.
    if (rate > 33075) {
        m_sampleRate = 44100;
        m_supported = m_supported && rate == 44100;
    }
    if (rate >= 16358 && rate <= 33075) {
        m_sampleRate = 22050;
        m_supported = m_supported && rate == 22050;
    }
    if (rate >= 8251 && rate <= 16537) {
        m_sampleRate = 11025;
        m_supported = m_supported && rate == 11025;
    }
    if (rate <= 8250) {
        m_sampleRate = 5500;
        m_supported = m_supported && rate == 5500;
    }
    std::vector<std::uint8_t> bytes;
    for (int byte = stream.get(); byte != std::char_traits<char>::eof(); byte = stream.get())
        bytes.push_back(static_cast<std::uint8_t>(byte));
    m_samples.SetData(std::move(bytes));
}

// Answers 1 only for MP3 data; WAV, AIFF, unknown and absent data give 0 and leave the fields
// alone.
int flaSound::RipInfo()
{
    if (!m_soundData)
        return 0;
    unsigned long length = 0;
    char const* const data = m_soundData->GetSoundDataPtr(length);
    if (!data)
        return 0;
    // The stream reads the sound's own memory, so the lock is held until the last read.
    m_soundData->LockData();
    MemoryBuffer buffer(data, length);
    std::istream stream(&buffer);
    int result = 0;
    // The containers are tested first, as their samples can hold bytes that look like an MP3 frame
    // header.
    if (!IsWAV(stream) && !IsAIFF(stream) && IsMP3(stream)) {
        unsigned char header[4];
        stream.read(reinterpret_cast<char*>(header), sizeof header);
        stream.seekg(-4, std::ios::cur);
        MP3RipInfo(ULong(header, false), stream);
        result = 1;
    }
    m_soundData->UnlockData();
    return result;
}

// 0x2F splits into format 2, rate flag 3 (44100 Hz), 16 bits and two channels.
void flaSound::ReadFormatByte(std::uint8_t byte)
{
    m_fileFormat = byte >> 4;
    // 3 is uncompressed little-endian; codecs past 3 are not read: their bytes stay as they are, unsupported.
    m_compressFormat = m_fileFormat <= kMP3 ? static_cast<CompressFormat_e>(m_fileFormat) : kUncompressed;
    m_supported = m_fileFormat <= 3;
    m_sampleRate = RateOfFlag(static_cast<std::uint8_t>((byte >> 2) & 3));
    m_sampleSize = (byte & 0x02) ? 16 : 8;
    m_channels = static_cast<std::uint16_t>((byte & 0x01) + 1);
}

void flaSound::ReadSoundFromFile(flaRead& reader)
{
    m_id = reader.GetWord();
    // The format has to be known first: it decides whether a seek word stands before the data.
    ReadFormatByte(reader.GetByte());
    m_sampleCount = reader.GetDWord();
    if (m_compressFormat == kMP3) {
        m_samples.SetSeekSamples(reader.GetSWord());
        if (m_stream) {
            m_samples.SetSampleCount(reader.GetWord());
            m_samples.SetSeekSamples(reader.GetSWord());
        }
    }
    // Whatever the sample count announces, the data is what the tag holds.
    m_samples.Read(reader);
}

void flaSound::ReadSoundStreamFromFile(bool, flaRead& reader)
{
    m_stream = true;
    m_playbackByte = reader.GetByte();
    ReadFormatByte(reader.GetByte());
    m_sampleCount = reader.GetWord();
}

std::unique_ptr<flaBuffer> flaSound::ReadSoundStreamBlockFromFile(flaRead& reader) const
{
    auto block = std::make_unique<flaBuffer>();
    if (m_compressFormat == kMP3) {
        block->SetSampleCount(reader.GetWord());
        block->SetSeekSamples(reader.GetSWord());
    }
    block->Read(reader);
    return block;
}

// Packs the byte that ReadFormatByte takes apart: 22050 Hz, 16 bits, mono gives the low bits 1010.
void flaSound::DumpFormatBits(flaDump& writer) const
{
    writer.Bits(m_compressFormat, 4);
    writer.Bits(SampleRateFlag(m_sampleRate), 2);
    writer.Bit(m_sampleSize != 8);
    writer.Bit(m_channels > 1);
}

void flaSound::DumpData(flaDump& writer, flaBuffer const& data) const
{
    if (m_compressFormat == kMP3) {
        if (m_stream) {
            writer.DataU16(static_cast<std::uint16_t>(data.GetSampleCount()));
            // A negative seek keeps its bit pattern: −1 goes out as 0xFFFF, which GetSWord reads
            // as −1.
            writer.DataU16(static_cast<std::uint16_t>(data.GetSeekSamples()));
        } else {
            writer.DataU16(std::uint16_t{0});
        }
    }
    writer.ChunkDump(data.GetData(), data.GetSize());
}

void flaSound::DumpSoundInFile(flaDump& writer)
{
    if (m_written)
        return;
    writer.SetCurrentItem(static_cast<std::int32_t>(m_costCode));
    m_written = true;
    std::int32_t const length = writer.BeginLongTag(kDefineSoundCode);
    writer.DataU16(static_cast<std::uint16_t>(m_id));
    DumpFormatBits(writer);
    writer.DataU32(m_sampleCount);
    DumpData(writer, m_samples);
    writer.FixLength32(length);
    writer.SetCurrentItem(0);
}

void flaSound::DumpSoundStreamInFile(flaDump& writer)
{
    if (m_written)
        return;
    m_written = true;
    // The record header is one ready word and no length is patched afterwards, so the body has to
    // stay at 1 + 1 + 2 = 4 bytes.
    writer.DataU16(kSoundStreamHead2Tag);
    writer.DataU8(m_playbackByte);
    DumpFormatBits(writer);
    writer.DataU16(static_cast<std::uint16_t>(m_sampleCount));
}

void flaSound::DumpSoundStreamBlockInFile(flaDump& writer, flaBuffer const& block) const
{
    // A stream has many blocks, so m_written is not looked at here.
    std::int32_t const length = writer.BeginLongTag(kSoundStreamBlockCode);
    DumpData(writer, block);
    writer.FixLength32(length);
}
