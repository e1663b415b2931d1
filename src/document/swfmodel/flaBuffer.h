#pragma once

#include <cstdint>
#include <vector>

class flaRead;

// Sound bytes, or the bytes of one streamed-sound block, with the two values MP3 data carries beside them: the
// sample count and the seek samples.
class flaBuffer
{
public:
    // Replaces the bytes by the rest of the reader's current tag: the buffer holds exactly what the tag holds.
    void Read(flaRead& reader);
    void SetData(std::vector<std::uint8_t> data) { m_data = std::move(data); }

    std::uint8_t const* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    std::vector<std::uint8_t> const& GetBytes() const { return m_data; }
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_data.size()); }

    std::int32_t GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(std::int32_t count) { m_sampleCount = count; }
    std::int32_t GetSeekSamples() const { return m_seekSamples; }
    void SetSeekSamples(std::int32_t samples) { m_seekSamples = samples; }

private:
    std::vector<std::uint8_t> m_data;
    std::int32_t m_sampleCount = 0;
    std::int32_t m_seekSamples = 0;
};
