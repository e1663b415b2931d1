#pragma once

#include <cstdint>

// The pull interface of every PCM stream. Frames are interleaved; 16-bit samples are signed in the machine's byte
// order, 8-bit samples unsigned with 128 as silence. Lengths and positions count frames at the output rate.
//
// Begin sets the output format and rewinds; it comes before the first FillNextBuffer. FillNextBuffer writes at most
// `frames` frames from the current position, sets `frames` to the number written and advances; false when nothing
// more could be written (end of data or error). It may write fewer frames than asked and still answer true.
class MMX_SoundDataIteratorInterface
{
public:
    virtual ~MMX_SoundDataIteratorInterface() = default;

    virtual void Begin(unsigned long rate, int bits, int channels) = 0;
    virtual void Seek(unsigned long frame) = 0;
    virtual bool FillNextBuffer(void* buffer, unsigned long& frames) = 0;
    // The whole stream's length in output frames.
    virtual unsigned long GetSampleCount() const = 0;

    // Bytes of one output frame.
    int GetFrameSize() const { return m_channels * (m_bitsPerSample / 8); }

    // The output format, read directly by the users.
    std::uint32_t m_sampleRate = 0;
    int m_channels = 0;
    int m_bitsPerSample = 0;
};
