/*
 * Moves a sound cell's properties between a store and memory, in the current field-by-field form
 * and from an older fixed-size record. The old record takes two steps, because its fades are
 * sample positions that need the sound's rate to become times. LoadOldFormat fills the times,
 * frames and loop count and hands the fades to the caller; FixForOldFormat must run after it,
 * since it computes with those times and that count.
 */
#include "document/media/MMX_SoundBufferDesc.h"

#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

template <class T> T LittleEndianAt(unsigned char const* bytes)
{
    T value = 0;
    // Assembling by shifts gives the same value on any host byte order and needs no alignment:
    // bytes 34 12 give 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(static_cast<T>(bytes[i]) << (8 * i)));
    return value;
}

double DoubleAt(unsigned char const* bytes)
{
    return std::bit_cast<double>(LittleEndianAt<std::uint64_t>(bytes));
}

} // namespace

bool MMX_SoundBufferDesc::operator==(MMX_SoundBufferDesc const& other) const
{
    return m_startTime == other.m_startTime && m_stopTime == other.m_stopTime && m_startFrame == other.m_startFrame &&
           m_stopFrame == other.m_stopFrame && m_loopCount == other.m_loopCount &&
           m_envelope.m_points == other.m_envelope.m_points;
}

void MMX_SoundBufferDesc::LoadOldFormat(CPersistentStore& store, long& fadeIn, long& fadeOut)
{
    // The whole record is requested although decoding stops at byte 51.
    std::array<unsigned char, kOldFormatSize> record{};
    store.LoadBuffer(record.data(), record.size());
    unsigned char const* const bytes = record.data();
    m_startTime = static_cast<float>(DoubleAt(bytes));
    m_stopTime = static_cast<float>(DoubleAt(bytes + 8));
    m_startFrame = LittleEndianAt<std::uint32_t>(bytes + 16);
    m_stopFrame = LittleEndianAt<std::uint32_t>(bytes + 20);
    m_loopCount = LittleEndianAt<std::uint32_t>(bytes + 24);

    // Compared as signed bytes, so 0xFF counts as -1 and loses to a 2 in the other byte. Negative
    // kinds reach the default case and, like 0, give no fades.
    int kind = std::max(static_cast<signed char>(bytes[29]), static_cast<signed char>(bytes[31]));
    if (kind > 3)
        kind = 0;
    auto const position = [bytes](int entry) {
        return static_cast<long>(LittleEndianAt<std::uint32_t>(bytes + 32 + 8 * entry));
    };
    auto const firstValue = [bytes](int entry) { return LittleEndianAt<std::uint16_t>(bytes + 32 + 8 * entry + 4); };

    fadeIn = -1;
    fadeOut = -1;
    switch (kind) {
    case 1:
        // With a single fade, the first point's value tells the direction: 0 fades in until point
        // 1, 1 fades out from point 0.
        if (firstValue(0) == 0)
            fadeIn = position(1);
        else if (firstValue(0) == 1)
            fadeOut = position(0);
        break;
    case 2:
        // Both fades meet at the middle point.
        fadeIn = fadeOut = position(1);
        break;
    case 3:
        fadeIn = position(1);
        fadeOut = position(2);
        break;
    default:
        break;
    }
}

void MMX_SoundBufferDesc::FixForOldFormat(long fadeIn, long fadeOut, unsigned long sampleRate)
{
    // A sound without a known rate has no time for its fades.
    if (sampleRate == 0)
        return;
    float const rate = static_cast<float>(sampleRate);
    // Envelope time runs over all passes: 2 s to 5 s played 4 times ends at 12 s.
    float const end = (m_stopTime - m_startTime) * static_cast<float>(m_loopCount);
    bool const hasFadeIn = fadeIn != -1;
    bool const hasFadeOut = fadeOut != -1;
    // Sound positions become times from the cell's start: frame 88200 at 44100 Hz with start time
    // 0.5 gives 1.5 s. For an absent fade the result is meaningless and stays unused.
    float const fadeInEnd = static_cast<float>(fadeIn) / rate - m_startTime;
    float const fadeOutStart = static_cast<float>(fadeOut) / rate - m_startTime;
    if (hasFadeIn && hasFadeOut)
        m_envelope.FadeInAndFadeOut(fadeInEnd, fadeOutStart, end);
    else if (hasFadeIn)
        m_envelope.FadeIn(fadeInEnd);
    else if (hasFadeOut)
        m_envelope.FadeOut(fadeOutStart, end);
}

CPersistentStore& operator<<(CPersistentStore& store, MMX_SoundBufferDesc const& desc)
{
    return store << desc.m_startTime << desc.m_stopTime << desc.m_startFrame << desc.m_stopFrame << desc.m_loopCount
                 << desc.m_volume << desc.m_envelope;
}

CPersistentStore& operator>>(CPersistentStore& store, MMX_SoundBufferDesc& desc)
{
    // The order must match operator<< exactly, as no field is tagged.
    return store >> desc.m_startTime >> desc.m_stopTime >> desc.m_startFrame >> desc.m_stopFrame >> desc.m_loopCount >>
           desc.m_volume >> desc.m_envelope;
}
