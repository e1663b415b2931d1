/*
 * Turns a sound and its properties into one continuous stream: the window between start and stop
 * time, repeated by the loop count, cut to the length of the cell and scaled by volume and
 * envelope. Begin sets the output format and places the decoder at the window's start;
 * FillNextBuffer then pulls frames, seeks back at the end of each pass and applies the gain in
 * place. m_position counts frames of the stream, m_decoderPosition frames of the sound, and the
 * two advance together but differ after a loop or a late start.
 */
#include "document/media/MMX_SoundBufferDataIterator.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// One stretch of the gain curve in stream frames: [start, stop) ramping from the first levels to the second.
struct SoundBufferGainSegment
{
    std::uint64_t start;
    std::uint64_t stop;
    double left;
    double right;
    // Levels reached at stop; in a flat stretch they equal the first pair.
    double leftAtStop;
    double rightAtStop;
};

// Marks the last stretch, which has no end and so must not be divided by its length.
constexpr std::uint64_t kSoundBufferOpenEnd = std::numeric_limits<std::uint64_t>::max();

std::unique_ptr<MMX_SoundDataIterator> SoundBufferDecoderFor(const UT_SharedPtr<MMX_SoundData>& sound)
{
    std::unique_ptr<MMX_SoundDataIterator> decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    if (!decoder)
        throw std::runtime_error("nil pointer");
    return decoder;
}

// Covers the whole stream without gaps, provided the points are in time order. At rate 1000 and
// volume 0.5, points at 1 s with levels 1 and at 2 s with levels 0 give [0, 1000) flat at 0.5,
// [1000, 2000) falling from 0.5 to 0, and an open stretch at 0.
std::vector<SoundBufferGainSegment> SoundBufferGainSegments(const MMX_EnvelopeDesc& envelope, float volume,
                                                            unsigned long rate)
{
    std::vector<MMX_EnvelopeDesc::TimeAndLevels> points = envelope.m_points;
    // Without points the volume alone applies, whatever the envelope's maximum.
    if (points.empty())
        points.push_back({0, 1, 1});
    std::vector<SoundBufferGainSegment> segments;
    auto const frameOf = [rate](const MMX_EnvelopeDesc::TimeAndLevels& point) {
        return MMX_SoundBufferDataIterator::TimeToFrame(point.m_time, rate);
    };
    double const first[2] = {points.front().m_left * double(volume), points.front().m_right * double(volume)};
    // Before the first point its levels already hold. With a first point at time 0 this stretch is
    // empty, and ApplyEnvelope skips it.
    segments.push_back({0, frameOf(points.front()), first[0], first[1], first[0], first[1]});
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        segments.push_back({frameOf(points[i]), frameOf(points[i + 1]), points[i].m_left * double(volume),
                            points[i].m_right * double(volume), points[i + 1].m_left * double(volume),
                            points[i + 1].m_right * double(volume)});
    }
    double const last[2] = {points.back().m_left * double(volume), points.back().m_right * double(volume)};
    segments.push_back({frameOf(points.back()), kSoundBufferOpenEnd, last[0], last[1], last[0], last[1]});
    return segments;
}

} // namespace

MMX_SoundBufferDataIterator::MMX_SoundBufferDataIterator(MMX_SoundBuffer* buffer, int frameRate)
    : MMX_SoundBufferDataIterator(buffer ? buffer->GetSoundData() : UT_SharedPtr<MMX_SoundData>(),
                                  buffer ? buffer->GetProperties() : MMX_SoundBufferDesc(), frameRate)
{
}

MMX_SoundBufferDataIterator::MMX_SoundBufferDataIterator(const UT_SharedPtr<MMX_SoundData>& sound,
                                                         const MMX_SoundBufferDesc& desc, int frameRate)
    : MMX_SoundBufferDataIterator(SoundBufferDecoderFor(sound), desc, frameRate)
{
}

// The properties are copied, so later changes to a buffer do not reach a running stream. The
// decoder is not positioned here; that is left to Begin or Seek.
MMX_SoundBufferDataIterator::MMX_SoundBufferDataIterator(std::unique_ptr<MMX_SoundDataIterator> decoder,
                                                         const MMX_SoundBufferDesc& desc, int frameRate)
    : m_desc(desc), m_frameRate(frameRate), m_decoder(std::move(decoder))
{
    if (!m_decoder)
        throw std::runtime_error("nil pointer");
    // Until Begin is called the output format is the one the decoder starts with, so lengths can
    // be asked for at once.
    m_sampleRate = m_decoder->m_sampleRate;
    m_channels = m_decoder->m_channels;
    m_bitsPerSample = m_decoder->m_bitsPerSample;
}

MMX_SoundBufferDataIterator::~MMX_SoundBufferDataIterator() = default;

std::uint64_t MMX_SoundBufferDataIterator::TimeToFrame(float seconds, unsigned long rate)
{
    float const frames = seconds * static_cast<float>(rate);
    // The negated test sends negative times and values that are not numbers to 0. Fractions are
    // cut below: 0.5 s at 11025 Hz is frame 5512.
    if (!(frames > 0))
        return 0;
    // As a float this constant is 2 to the power 64, the first value the cast could not hold.
    if (frames >= 18446744073709551615.0f)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(frames);
}

std::uint64_t MMX_SoundBufferDataIterator::PassStart() const
{
    return TimeToFrame(m_desc.m_startTime, m_sampleRate);
}

std::uint64_t MMX_SoundBufferDataIterator::PassEnd() const
{
    return TimeToFrame(m_desc.m_stopTime, m_sampleRate);
}

std::uint64_t MMX_SoundBufferDataIterator::PassLength() const
{
    // A window that ends where it starts, or before, plays nothing.
    std::uint64_t const start = PassStart();
    std::uint64_t const end = PassEnd();
    return end > start ? end - start : 0;
}

// The shorter of all passes and the cell's own span. One second at 44100 Hz looped 3 times is
// 132300 frames, but 48 cells at 24 a second allow 88200, so the third pass is never heard. A
// frame rate of 0 or less lifts the cell limit.
std::uint64_t MMX_SoundBufferDataIterator::StreamLength() const
{
    std::uint64_t length = PassLength() * m_desc.m_loopCount;
    if (m_frameRate > 0) {
        std::uint64_t const cellFrames =
            m_desc.m_stopFrame > m_desc.m_startFrame ? m_desc.m_stopFrame - m_desc.m_startFrame : 0;
        length = std::min(length, cellFrames * m_sampleRate / static_cast<std::uint64_t>(m_frameRate));
    }
    return length;
}

unsigned long MMX_SoundBufferDataIterator::GetSampleCount() const
{
    return StreamLength();
}

unsigned long MMX_SoundBufferDataIterator::GetNativeSampleRate() const
{
    return m_decoder->m_nativeSampleRate;
}

int MMX_SoundBufferDataIterator::GetNativeBitPerSample() const
{
    return m_decoder->m_nativeBitsPerSample;
}

int MMX_SoundBufferDataIterator::GetNativeChannelCount() const
{
    return m_decoder->m_nativeChannels;
}

// Seeks go through here so that m_decoderPosition keeps matching the decoder; the end of a pass is
// judged by it.
void MMX_SoundBufferDataIterator::SeekDecoder(std::uint64_t soundFrame)
{
    m_decoder->Seek(soundFrame);
    m_decoderPosition = soundFrame;
}

void MMX_SoundBufferDataIterator::Begin(unsigned long rate, int bits, int channels)
{
    m_sampleRate = static_cast<std::uint32_t>(rate);
    m_bitsPerSample = bits;
    m_channels = channels;
    m_decoder->Begin(rate, bits, channels);
    // Has to follow the decoder's Begin, since the start is counted in frames of the new rate.
    SeekDecoder(TimeToFrame(m_desc.m_startTime, m_decoder->m_sampleRate));
    m_ended = false;
    m_position = 0;
    m_passIndex = 0;
}

void MMX_SoundBufferDataIterator::Seek(unsigned long frame)
{
    // This test also guards the division below: a frame inside the stream means that PassLength is
    // not 0. Past the end only the flag changes, and a later Seek into the stream clears it.
    if (frame >= StreamLength()) {
        m_ended = true;
        return;
    }
    std::uint64_t const passLength = PassLength();
    m_position = frame;
    // With a window of 1000 frames starting at sound frame 500, Seek(2300) lands in pass 2 with
    // the decoder at 800.
    m_passIndex = static_cast<std::uint32_t>(frame / passLength);
    SeekDecoder(PassStart() + frame % passLength);
    m_ended = false;
}

unsigned long MMX_SoundBufferDataIterator::FillFromDecoder(unsigned char* out, unsigned long wanted)
{
    unsigned long got = wanted;
    if (!m_decoder->FillNextBuffer(out, got))
        return 0;
    // Bounded so that the caller's position and output pointer never move past what it asked for.
    return std::min(got, wanted);
}

bool MMX_SoundBufferDataIterator::FillNextBuffer(void* buffer, unsigned long& frames)
{
    unsigned long const room = frames;
    frames = 0;
    if (m_ended)
        return false;
    auto* const out = static_cast<unsigned char*>(buffer);
    std::uint64_t const start = PassStart();
    std::uint64_t const end = PassEnd();
    std::uint64_t const length = StreamLength();
    auto const frameSize = static_cast<unsigned long>(std::max(GetFrameSize(), 0));
    bool passOver = false;
    // True at first because the pass under way may have delivered frames in an earlier call. It
    // turns false only when a new pass starts here.
    bool passDelivered = true;
    while (m_position < length && frames < room) {
        // A pass ends at the window's end, or earlier when the decoder runs dry because the stop
        // time lies beyond the sound.
        if (m_decoderPosition >= end || passOver) {
            // A pass that delivered nothing from its start would deliver nothing again: the stream is over.
            if (m_passIndex + 1 >= m_desc.m_loopCount || !passDelivered) {
                ++m_passIndex;
                m_ended = true;
                break;
            }
            ++m_passIndex;
            SeekDecoder(start);
            passOver = false;
            passDelivered = false;
        }
        // The first term is above 0 here, because a stream with frames left has a window that ends
        // after its start.
        std::uint64_t const wanted =
            std::min({end - m_decoderPosition, std::uint64_t(room - frames), length - m_position});
        unsigned long const got = FillFromDecoder(out + frames * frameSize, static_cast<unsigned long>(wanted));
        frames += got;
        m_position += got;
        m_decoderPosition += got;
        // A short read does not end the pass, only an empty one does; the loop simply asks again
        // for the rest.
        if (got == 0)
            passOver = true;
        else
            passDelivered = true;
    }
    // Frames gathered before the end was met are still returned with true; the next call then
    // reports false.
    if (frames == 0)
        return false;
    // The envelope runs along the stream, not along each pass, so a loop does not restart it.
    ApplyEnvelope(buffer, m_position - frames, m_position);
    return true;
}

void MMX_SoundBufferDataIterator::ApplyEnvelope(void* buffer, unsigned long from, unsigned long to) const
{
    if (m_desc.m_envelope.m_points.empty() && m_desc.m_volume == 1.0f)
        return;
    // Gain is for the sizes consumers ask for; wider samples would be misread as 16-bit words.
    if (m_bitsPerSample != 8 && m_bitsPerSample != 16)
        return;
    if (m_channels <= 0 || to <= from)
        return;
    for (const SoundBufferGainSegment& segment :
         SoundBufferGainSegments(m_desc.m_envelope, m_desc.m_volume, m_sampleRate)) {
        // Relies on ascending starts: no later stretch can touch this buffer either.
        if (segment.start > to)
            break;
        // Two points on the same frame make an empty stretch, which is skipped and leaves a jump
        // in level. It would also give a span of 0 to divide by.
        if (segment.start >= segment.stop || from >= segment.stop)
            continue;
        // Offset is how far into the stretch the buffer begins, first how far into the buffer the
        // stretch begins. For buffer 1500 to 2500, the stretch 1000 to 2000 has offset 500 and
        // first 0; the next one, from 2000, has offset 0 and first 500.
        std::uint64_t const offset = from > segment.start ? from - segment.start : 0;
        std::uint64_t const first = segment.start > from ? segment.start - from : 0;
        if (first >= to - from)
            continue;
        bool const open = segment.stop == kSoundBufferOpenEnd;
        std::uint64_t const span = segment.stop - segment.start;
        auto const count = static_cast<unsigned long>(std::min<std::uint64_t>(to - from - first, span - offset));
        // The envelope has a left and a right level only; further channels pass unchanged.
        int const channels = std::min(m_channels, 2);
        for (int channel = 0; channel < channels; ++channel) {
            double const atStart = channel == 0 ? segment.left : segment.right;
            double const atStop = channel == 0 ? segment.leftAtStop : segment.rightAtStop;
            double const slope = open ? 0.0 : (atStop - atStart) / static_cast<double>(span);
            // Picks up a ramp where the previous buffer left it: falling from 1 to 0 over 1000
            // frames, offset 500 resumes at 0.5.
            double const level = atStart + static_cast<double>(offset) * slope;
            // Counted in samples, not bytes, so the buffer is cast to the sample type before this
            // is added.
            std::uint64_t const sample = first * static_cast<std::uint64_t>(m_channels) + channel;
            if (m_bitsPerSample == 8)
                ApplyRamp8(static_cast<unsigned char*>(buffer) + sample, count, slope, level, m_channels);
            else
                ApplyRamp16(static_cast<short*>(buffer) + sample, count, slope, level, m_channels);
        }
    }
}

void MMX_SoundBufferDataIterator::ApplyRamp8(unsigned char* samples, unsigned long count, double slope, double level,
                                             int step) const
{
    for (unsigned long i = 0; i < count; ++i, samples += step, level += slope) {
        // Samples of 8 bits are unsigned with silence at 128, so the gain acts on the distance
        // from there: 192 at level 0.5 gives 160.
        double const scaled = std::trunc((int(*samples) - 128) * level);
        *samples = static_cast<unsigned char>(std::clamp(scaled, -128.0, 127.0) + 128);
    }
}

void MMX_SoundBufferDataIterator::ApplyRamp16(short* samples, unsigned long count, double slope, double level,
                                              int step) const
{
    for (unsigned long i = 0; i < count; ++i, samples += step, level += slope) {
        // Gain above 1 can leave the 16-bit range, so it is clamped instead of wrapping: 30000 at
        // level 2 gives 32767.
        double const scaled = std::trunc(*samples * level);
        *samples = static_cast<short>(std::clamp(scaled, -32768.0, 32767.0));
    }
}
