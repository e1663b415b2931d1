/*
 * Converts a sound start record between its fields and its tag bytes. Read or the setters fill the
 * fields, and a flag beside each optional value tells whether it takes part. DumpSoundStartInFile
 * gets the size from RecordLength first, since the tag header precedes the body, then writes the
 * fields in the order Read takes them.
 */
#include "document/swfmodel/flaSoundInfo.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kStartSoundCode = 15;
constexpr std::uint32_t kLongestShortTag = 62;
constexpr std::uint32_t kEnvelopePointBytes = 8;

} // namespace

void flaSoundInfo::SetInPoint(std::uint32_t samples)
{
    m_inPoint = samples;
    m_hasInPoint = true;
}

void flaSoundInfo::SetOutPoint(std::uint32_t samples)
{
    m_outPoint = samples;
    m_hasOutPoint = true;
}

void flaSoundInfo::SetLoopCount(std::uint16_t count)
{
    m_loopCount = count;
    m_hasLoops = true;
}

void flaSoundInfo::SetEnvelope(EnvelopePoint const* first, EnvelopePoint const* last)
{
    // A reversed range counts as empty. The envelope is then still marked present, so a count byte
    // of 0 is written.
    auto const count = std::min<std::ptrdiff_t>(std::max<std::ptrdiff_t>(last - first, 0), kMaxEnvelopePoints);
    std::copy(first, first + count, m_points.begin());
    m_pointCount = static_cast<std::uint8_t>(count);
    m_hasEnvelope = true;
}

void flaSoundInfo::Read(flaRead& reader)
{
    m_soundId = reader.GetWord();
    std::uint8_t const flags = reader.GetByte();
    m_syncFlags = static_cast<std::uint8_t>(flags >> 4);
    m_hasEnvelope = (flags & 0x08) != 0;
    m_hasLoops = (flags & 0x04) != 0;
    m_hasOutPoint = (flags & 0x02) != 0;
    m_hasInPoint = (flags & 0x01) != 0;
    if (m_hasInPoint)
        m_inPoint = reader.GetDWord();
    if (m_hasOutPoint)
        m_outPoint = reader.GetDWord();
    if (m_hasLoops)
        m_loopCount = reader.GetWord();
    // Drops the points of an earlier Read, so the count is right even when this record has no
    // envelope.
    m_pointCount = 0;
    if (!m_hasEnvelope)
        return;
    std::uint8_t const count = reader.GetByte();
    std::size_t const kept = std::min<std::size_t>(count, kMaxEnvelopePoints);
    for (std::size_t index = 0; index < kept; ++index) {
        EnvelopePoint& point = m_points[index];
        point.position = reader.GetDWord();
        point.leftLevel = reader.GetWord();
        point.rightLevel = reader.GetWord();
        // A point cut by the end of the tag is not one.
        if (reader.Failed())
            return;
        // Counted point by point, so a record cut inside its third point keeps two.
        m_pointCount = static_cast<std::uint8_t>(index + 1);
    }
    // With a count of 10, 8 points are kept and 2 * 8 = 16 bytes skipped, leaving the reader at
    // the record's end.
    reader.SkipBytes((count - kept) * kEnvelopePointBytes);
}

std::uint32_t flaSoundInfo::RecordLength() const
{
    // Two bytes of sound id and one of flags. These sums must match what DumpSoundStartInFile
    // writes: all options with 6 points give 3 + 4 + 4 + 2 + 1 + 48 = 62, the longest short tag.
    std::uint32_t length = 3;
    length += m_hasInPoint ? 4 : 0;
    length += m_hasOutPoint ? 4 : 0;
    length += m_hasLoops ? 2 : 0;
    length += m_hasEnvelope ? 1 + kEnvelopePointBytes * m_pointCount : 0;
    return length;
}

void flaSoundInfo::DumpSoundStartInFile(flaDump& writer) const
{
    std::uint32_t const length = RecordLength();
    if (length <= kLongestShortTag) {
        writer.DataU16(static_cast<std::uint16_t>(kStartSoundCode << 6 | length));
    } else {
        // A length field of 0x3F announces that the real length follows in 32 bits.
        writer.DataU16(static_cast<std::uint16_t>(kStartSoundCode << 6 | 0x3F));
        writer.DataU32(length);
    }
    writer.DataU16(static_cast<std::uint16_t>(m_soundId));
    writer.Bits(m_syncFlags, 4);
    writer.Bit(m_hasEnvelope);
    writer.Bit(m_hasLoops);
    writer.Bit(m_hasOutPoint);
    writer.Bit(m_hasInPoint);
    if (m_hasInPoint)
        writer.DataU32(m_inPoint);
    if (m_hasOutPoint)
        writer.DataU32(m_outPoint);
    if (m_hasLoops)
        writer.DataU16(m_loopCount);
    if (!m_hasEnvelope)
        return;
    writer.DataU8(m_pointCount);
    for (std::size_t index = 0; index < m_pointCount; ++index) {
        writer.DataU32(m_points[index].position);
        writer.DataU16(m_points[index].leftLevel);
        writer.DataU16(m_points[index].rightLevel);
    }
}
