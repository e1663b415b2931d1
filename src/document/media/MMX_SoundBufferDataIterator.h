#pragma once

#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>
#include <memory>

class MMX_SoundBuffer;
class MMX_SoundData;
class MMX_SoundDataIterator;

// Plays one sound cell as its properties say: the sound from its start time to its stop time, repeated loop-count
// times, cut at the cell's length in frames, with the volume and the envelope applied.
//
// At the output rate R, truncating toward zero: S = start time × R and E = stop time × R (single precision) bound
// one pass of L = E − S frames in the sound; the stream holds N = loop count × L frames, lowered to the cell's
// length (stop frame − start frame) × R / frame rate when the frame rate is above 0. A stop time at or below the
// start time gives an empty stream. Positions are 64-bit, so hours of sound at any rate stay exact.
class MMX_SoundBufferDataIterator : public MMX_SoundDataIteratorInterface
{
public:
    // Over a cell's buffer, with a copy of its properties. frameRate ≤ 0: the cell's frames do not cut the stream.
    // Throws std::runtime_error("nil pointer") when no decoder takes the sound; decoder errors pass on.
    MMX_SoundBufferDataIterator(MMX_SoundBuffer* buffer, int frameRate);
    // Over a sound with properties of the caller's (a cell played with changed properties).
    MMX_SoundBufferDataIterator(const UT_SharedPtr<MMX_SoundData>& sound, const MMX_SoundBufferDesc& desc,
                                int frameRate);
    // Over a decoder the caller made; throws std::runtime_error("nil pointer") for null.
    MMX_SoundBufferDataIterator(std::unique_ptr<MMX_SoundDataIterator> decoder, const MMX_SoundBufferDesc& desc,
                                int frameRate);
    ~MMX_SoundBufferDataIterator() override;
    MMX_SoundBufferDataIterator(const MMX_SoundBufferDataIterator&) = delete;
    MMX_SoundBufferDataIterator& operator=(const MMX_SoundBufferDataIterator&) = delete;

    void Begin(unsigned long rate, int bits, int channels) override;
    // At or past the end: the stream is ended and nothing else moves.
    void Seek(unsigned long frame) override;
    bool FillNextBuffer(void* buffer, unsigned long& frames) override;
    unsigned long GetSampleCount() const override;

    unsigned long GetNativeSampleRate() const;
    int GetNativeBitPerSample() const;
    int GetNativeChannelCount() const;

    // The gain of the frames the buffer holds, which are the stream positions [from, to): the envelope's levels
    // (held before its first and after its last point, ramped between) times the volume, left on channel 0 and right
    // on channel 1; a mono stream takes the left levels. Nothing is done for volume 1.0 without points.
    void ApplyEnvelope(void* buffer, unsigned long from, unsigned long to) const;
    // Every step-th of count samples times a level that grows by slope per sample, truncated and clamped.
    void ApplyRamp8(unsigned char* samples, unsigned long count, double slope, double level, int step) const;
    void ApplyRamp16(short* samples, unsigned long count, double slope, double level, int step) const;

    const MMX_SoundBufferDesc& GetProperties() const { return m_desc; }

    // Seconds at a rate as frames, in single precision and truncated toward zero; a negative time is frame 0.
    static std::uint64_t TimeToFrame(float seconds, unsigned long rate);

private:
    std::uint64_t PassStart() const;
    std::uint64_t PassEnd() const;
    std::uint64_t PassLength() const;
    std::uint64_t StreamLength() const;
    void SeekDecoder(std::uint64_t soundFrame);
    // Fills from the decoder until `wanted` frames came or it delivered nothing; the frames delivered.
    unsigned long FillFromDecoder(unsigned char* out, unsigned long wanted);

    // The next stream frame a fill delivers, counted over all passes.
    std::uint64_t m_position = 0;
    MMX_SoundBufferDesc m_desc;
    std::uint32_t m_passIndex = 0;
    bool m_ended = false;
    int m_frameRate = 0;
    std::unique_ptr<MMX_SoundDataIterator> m_decoder;
    // The sound frame the decoder delivers next.
    std::uint64_t m_decoderPosition = 0;
};
