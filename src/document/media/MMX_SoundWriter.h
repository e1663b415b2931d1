#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <cstdint>
#include <cstdio>

// Turns PCM frames (machine byte order; 8-bit samples unsigned) into an AIFF-C or WAV file, either as a file image
// in memory or directly on disk. The file form writes a header with a data size of 0 first and corrects it when it
// is closed.
//
// Every write is checked: a writer that could not open, write, seek or close its file, or that was given more than
// the formats' 32-bit sizes hold, has failed, and Close and Save answer false.
class MMX_SoundWriter
{
public:
    struct SoundFileHeader
    {
        unsigned char bytes[72];
    };

    static constexpr unsigned long kAiffcHeaderSize = 72;
    static constexpr unsigned long kWavHeaderSize = 44;

    // The memory form.
    MMX_SoundWriter(bool aiffc, unsigned long rate, int bits, int channels);
    // The file form; a file that cannot be opened leaves the memory form.
    MMX_SoundWriter(bool aiffc, PL_FileSpec const& file, unsigned long rate, int bits, int channels);
    // Closes the file form.
    ~MMX_SoundWriter();
    MMX_SoundWriter(MMX_SoundWriter const&) = delete;
    MMX_SoundWriter& operator=(MMX_SoundWriter const&) = delete;

    void AddSamples(unsigned char const* samples, unsigned long frames);
    // The complete file image, owned by the writer and valid until the next AddSamples; null and 0 without data.
    unsigned char const* GetData(unsigned long& size);
    // Writes the file image; nothing without data. False when the file could not be written completely.
    bool Save(PL_FileSpec const& file);
    // File form: writes the final header and closes the file. False when any step of writing failed.
    bool Close();
    bool HasFailed() const { return m_failed; }
    // Bytes of samples the memory image has room for.
    std::uint32_t GetCapacity() const { return m_capacity; }

    void BuildHeader(SoundFileHeader* header, unsigned long dataSize) const;
    unsigned long HeaderSize() const { return m_aiffc ? kAiffcHeaderSize : kWavHeaderSize; }

    // The 80-bit IEEE 754 extended form of a value, big-endian, as AIFF stores its sample rate.
    static void ToExtended80(double value, unsigned char out[10]);

private:
    void ConvertSamples(unsigned char* destination, unsigned char const* samples, std::size_t bytes) const;
    bool WriteHeaderToFile();

    std::uint32_t m_sampleRate;
    int m_bitsPerSample;
    int m_channels;
    unsigned char* m_buffer = nullptr; // C allocator
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_capacity = 0;
    bool m_aiffc;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};
