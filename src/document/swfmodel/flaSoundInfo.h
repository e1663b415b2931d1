#pragma once

#include <array>
#include <cstdint>

class flaDump;
class flaRead;

// How an event sound starts on a frame (SWF's SOUNDINFO): which sound, its sync flags, where it begins and ends
// (samples at 44.1 kHz), how often it loops and its volume envelope of at most 8 points.
class flaSoundInfo
{
public:
    struct EnvelopePoint
    {
        std::uint32_t position = 0;  // samples at 44.1 kHz
        std::uint16_t leftLevel = 0; // 0 to 32768
        std::uint16_t rightLevel = 0;
    };

    static constexpr std::size_t kMaxEnvelopePoints = 8;
    // The high four bits of the flags byte.
    static constexpr std::uint8_t kSyncStop = 0x2;
    static constexpr std::uint8_t kSyncNoMultiple = 0x1;

    std::int32_t GetSoundId() const { return m_soundId; }
    void SetSoundId(std::int32_t id) { m_soundId = id; }
    std::uint8_t GetSyncFlags() const { return m_syncFlags; }
    void SetSyncFlags(std::uint8_t flags) { m_syncFlags = flags & 0x0F; }

    void SetInPoint(std::uint32_t samples);
    void SetOutPoint(std::uint32_t samples);
    void SetLoopCount(std::uint16_t count);
    // Copies the points of [first, last), at most the first 8.
    void SetEnvelope(EnvelopePoint const* first, EnvelopePoint const* last);

    bool HasInPoint() const { return m_hasInPoint; }
    bool HasOutPoint() const { return m_hasOutPoint; }
    bool HasLoops() const { return m_hasLoops; }
    bool HasEnvelope() const { return m_hasEnvelope; }
    std::uint32_t GetInPoint() const { return m_inPoint; }
    std::uint32_t GetOutPoint() const { return m_outPoint; }
    std::uint16_t GetLoopCount() const { return m_loopCount; }
    std::uint8_t GetEnvelopePointCount() const { return m_pointCount; }
    EnvelopePoint const& GetEnvelopePoint(std::size_t index) const { return m_points[index]; }

    // A SOUNDINFO record. Of an envelope with more than 8 points the first 8 are kept and the rest skipped.
    void Read(flaRead& reader);
    // A StartSound tag: the short header up to 62 bytes, else the long one.
    void DumpSoundStartInFile(flaDump& writer) const;

private:
    std::uint32_t RecordLength() const;

    std::int32_t m_soundId = -1;
    std::uint8_t m_syncFlags = 0;
    bool m_hasEnvelope = false;
    std::uint8_t m_pointCount = 0;
    std::array<EnvelopePoint, kMaxEnvelopePoints> m_points{};
    bool m_hasLoops = false;
    std::uint16_t m_loopCount = 0;
    bool m_hasOutPoint = false;
    std::uint32_t m_outPoint = 0;
    bool m_hasInPoint = false;
    std::uint32_t m_inPoint = 0;
};
