#pragma once

#include "document/media/MMX_SoundData.h"
#include "document/swfmodel/flaBuffer.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class flaDump;
class flaRead;

// One sound of a movie: an event sound (DefineSound) or the description of a sound stream (SoundStreamHead) whose
// data comes in blocks. For export it can inspect an imported sound file to tell whether its MP3 data can go into
// the movie as it is.
class flaSound
{
public:
    enum CompressFormat_e
    {
        kUncompressed = 0,
        kADPCM = 1,
        kMP3 = 2,
    };

    flaSound() = default;
    // A sound made from an imported sound file; supported until RipInfo finds otherwise.
    explicit flaSound(UT_SharedPtr<MMX_SoundData> soundData);
    ~flaSound();
    flaSound(flaSound const&) = delete;
    flaSound& operator=(flaSound const&) = delete;

    unsigned GetCostCode() const { return m_costCode; }
    void SetCostCode(unsigned code) { m_costCode = code; }
    CompressFormat_e GetCompressFormat() const { return m_compressFormat; }
    void SetCompressFormat(CompressFormat_e format) { m_compressFormat = format; }
    std::uint16_t GetChannels() const { return m_channels; }
    void SetChannels(std::uint16_t channels) { m_channels = channels; }
    unsigned GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(unsigned rate) { m_sampleRate = rate; }
    std::uint16_t GetSampleSize() const { return m_sampleSize; }
    void SetSampleSize(std::uint16_t size) { m_sampleSize = size; }
    unsigned GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(unsigned count) { m_sampleCount = count; }
    std::int32_t GetId() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    bool IsStream() const { return m_stream; }
    void ConvertToStream() { m_stream = true; }
    bool IsSupported() const { return m_supported; }
    bool IsWritten() const { return m_written; }
    // The format code of a DefineSound or stream head as read (0 to 15).
    std::uint8_t GetFileFormat() const { return m_fileFormat; }
    std::uint8_t GetPlaybackByte() const { return m_playbackByte; }

    std::uint8_t const* GetSamplePtr() const { return m_samples.GetData(); }
    std::uint32_t GetSize() const { return m_samples.GetSize(); }
    flaBuffer const& GetSamples() const { return m_samples; }
    void SetSamples(std::vector<std::uint8_t> data) { m_samples.SetData(std::move(data)); }

    // Fills the sound from the first frame header of MP3 sound data and answers 1; WAV, AIFF and anything else
    // answer 0 (the exporter converts them itself).
    int RipInfo();

    // The body of DefineSound. Formats 0 to 3 are read (3, uncompressed little-endian, as uncompressed); 4 to 15
    // are kept as uncompressed bytes but marked unsupported. The data is what the tag holds.
    void ReadSoundFromFile(flaRead& reader);
    // The body of SoundStreamHead or SoundStreamHead2 (read alike).
    void ReadSoundStreamFromFile(bool head2, flaRead& reader);
    // The body of SoundStreamBlock laid out by the sound's format.
    std::unique_ptr<flaBuffer> ReadSoundStreamBlockFromFile(flaRead& reader) const;

    // DefineSound, once.
    void DumpSoundInFile(flaDump& writer);
    // SoundStreamHead2 from the sound's fields, once.
    void DumpSoundStreamInFile(flaDump& writer);
    void DumpSoundStreamBlockInFile(flaDump& writer, flaBuffer const& block) const;

    // The SWF rate code: 0 up to 8250 Hz, 1 up to 16537, 2 up to 33075, 3 above.
    static std::uint8_t SampleRateFlag(unsigned rate);
    static unsigned RateOfFlag(std::uint8_t flag);

    static bool IsWAV(std::istream& stream);
    static bool IsAIFF(std::istream& stream);
    // Scans to the first candidate frame header (0xFF and a byte with its top three bits set) and answers whether
    // it is a valid header; the stream is left at the header when one was found.
    static bool IsMP3(std::istream& stream);
    // Layer III bit rates in bits a second; 0 for index 0 and the invalid index 15.
    static unsigned MP3BitRate(unsigned long header);
    // 0 for the reserved index.
    static unsigned MP3SamplingRate(unsigned long header);
    static bool IsValidMP3FrameHeader(unsigned long header);

    // Byte-order helpers over 4 or 2 bytes; `littleEndian` picks the order.
    static long Long(unsigned char const* bytes, bool littleEndian);
    static unsigned long ULong(unsigned char const* bytes, bool littleEndian);
    static short Short(unsigned char const* bytes, bool littleEndian);
    static unsigned short UShort(unsigned char const* bytes, bool littleEndian);
    static bool IsSameSignature(char const* a, char const* b, int length);

private:
    void MP3RipInfo(unsigned long header, std::istream& stream);
    void ReadFormatByte(std::uint8_t byte);
    void DumpFormatBits(flaDump& writer) const;
    void DumpData(flaDump& writer, flaBuffer const& data) const;

    unsigned m_costCode = 0;
    UT_SharedPtr<MMX_SoundData> m_soundData;
    bool m_supported = false;
    bool m_written = false;
    CompressFormat_e m_compressFormat = kUncompressed;
    std::uint16_t m_channels = 0;
    unsigned m_sampleRate = 5500;
    std::uint16_t m_sampleSize = 0;
    unsigned m_sampleCount = 0;
    flaBuffer m_samples;
    std::int32_t m_id = -1;
    bool m_stream = false;
    std::uint8_t m_playbackByte = 0;
    std::uint8_t m_fileFormat = 0;
};
