#pragma once

#include "document/media/MMX_EnvelopeDesc.h"

#include <cstdint>

class CPersistentStore;

// The stored properties of a sound cell: the part of the sound it plays (start and stop time in seconds), where it
// sits in its level (start frame, exclusive stop frame), how often it plays that part, its volume and its envelope.
class MMX_SoundBufferDesc
{
public:
    // Size of the record files before version 32 keep.
    static constexpr std::size_t kOldFormatSize = 112;

    // Volume and the envelope's maximum take no part.
    bool operator==(MMX_SoundBufferDesc const& other) const;
    bool operator!=(MMX_SoundBufferDesc const& other) const { return !(*this == other); }

    // Reads the record of files before version 32; the fades it holds come back as the sample frames where the
    // fade-in ends and the fade-out starts, -1 for none. Volume and envelope stay as they are.
    void LoadOldFormat(CPersistentStore& store, long& fadeIn, long& fadeOut);
    // Turns the old fades into envelope points, given the sound's native rate.
    void FixForOldFormat(long fadeIn, long fadeOut, unsigned long sampleRate);

    float m_startTime = 0;
    float m_stopTime = 0;
    std::uint32_t m_startFrame = 0;
    std::uint32_t m_stopFrame = 0;
    std::uint32_t m_loopCount = 1;
    float m_volume = 1.0f;
    MMX_EnvelopeDesc m_envelope;
};

CPersistentStore& operator<<(CPersistentStore& store, MMX_SoundBufferDesc const& desc);
CPersistentStore& operator>>(CPersistentStore& store, MMX_SoundBufferDesc& desc);
