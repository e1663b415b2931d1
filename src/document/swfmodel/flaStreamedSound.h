#pragma once

#include <cstdint>

class flaBuffer;
class flaDump;

// The movie's export stream: the scene's mixed sound as ADPCM blocks, one a frame, always 22050 Hz, 16-bit stereo.
// Inactive (nothing written) until given its samples a block.
class flaStreamedSound
{
public:
    void Activate(std::uint16_t samplesPerBlock) { m_samplesPerBlock = samplesPerBlock; }
    bool IsActive() const { return m_samplesPerBlock != 0; }
    std::uint16_t GetSamplesPerBlock() const { return m_samplesPerBlock; }

    // SoundStreamHead2, when active.
    void DumpHeader(flaDump& writer) const;
    // SoundStreamBlock, when the buffer holds bytes.
    void DumpBlock(flaDump& writer, flaBuffer const& block) const;

private:
    std::uint16_t m_samplesPerBlock = 0;
};
