/*
 * Turns a document's sound files into SWF sounds and puts them on movie frames by two routes.
 * Streamed sounds are first collected scene by scene, then mixed and written as one ADPCM block
 * per frame, so every collecting call has to come before the stream is written. Other sounds go
 * through a cache that converts a file on first use, adds it to the movie and afterwards hands
 * back the same sound, which a cell then starts or stops by its id. The conversion functions share
 * one pattern: create a decoder, start it in a format a movie can hold, read until it runs dry,
 * and wrap the result. Both routes end in the same ADPCM encoder.
 */
#include "document/flash/FL_ExportSound.h"

#include "document/flash/FL_Adpcm.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/media/MMX_Util.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSound.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr unsigned kFlashSoundReadChunk = 8192;
constexpr double kFlashSoundPointRate = 44100.0;

// In and out points and envelope times are counted at 44100 Hz whatever the sound's own rate, so
// 0.5 s is 22050. The clamp comes before the cast because converting an out-of-range double to an
// unsigned integer is undefined.
std::uint32_t FlashSoundSamplesAt44k(double seconds)
{
    return static_cast<std::uint32_t>(std::clamp(seconds * kFlashSoundPointRate, 0.0, 4294967295.0));
}

// Full level 1.0 becomes 32767, and the 16-bit range leaves room for amplification up to about
// twice that: 1.5 gives 49150, while 3.0 is held at 65535.
std::uint16_t FlashSoundEnvelopeLevel(double level)
{
    return static_cast<std::uint16_t>(std::clamp(level * 32767.0, 0.0, 65535.0));
}

// Runs a conversion; a decoder error is shown with the sound's name and gives no sound.
template <typename Convert> std::unique_ptr<flaSound> FlashSoundReported(MMX_SoundData const& sound, Convert&& convert)
{
    // A QT_Exception passes its own error code to the message and a standard exception passes 0;
    // anything else is swallowed without a message. All three fall through to the null result, so
    // no exception leaves the export.
    try {
        return convert();
    } catch (QT_Exception const& error) {
        MMX_Util::InvalidFormatError(sound.GetName(), error.m_error);
    } catch (std::exception const&) {
        MMX_Util::InvalidFormatError(sound.GetName(), 0);
    } catch (...) {
    }
    return nullptr;
}

} // namespace

// Goes to the SWF rate flag and back, which leaves one of the rates the flag can express. The cap
// keeps a huge native rate from being cut to an arbitrary small one when it is narrowed to
// unsigned.
unsigned int FL_SwfSoundRate(unsigned long nativeRate)
{
    return flaSound::RateOfFlag(flaSound::SampleRateFlag(static_cast<unsigned>(std::min(nativeRate, 1000000ul))));
}

// Either sign is enough: the type code, or the extension compared in lower case so that "MP3"
// matches too.
bool IsMP3(MMX_SoundData const& sound)
{
    constexpr int kMpg3 = 'M' << 24 | 'P' << 16 | 'G' << 8 | '3';
    return sound.GetType() == kMpg3 || sound.GetExtension().lower() == UT_String("mp3");
}

// Sets the format fields only. The caller still has to give the samples and, for anything but the
// default, the compression format.
std::unique_ptr<flaSound> SoundFilePartialConvert(int channels, unsigned long rate, unsigned long frames, int bits)
{
    auto sound = std::make_unique<flaSound>();
    sound->SetChannels(static_cast<std::uint16_t>(channels));
    sound->SetSampleRate(static_cast<unsigned>(rate));
    sound->SetSampleCount(static_cast<unsigned>(frames));
    sound->SetSampleSize(static_cast<std::uint16_t>(bits));
    return sound;
}

// Begin takes the bits before the channels, the reverse of this function's own order.
void ResetSoundFile(MMX_SoundDataIterator& decoder, unsigned int rate, int channels, int bits)
{
    decoder.Begin(rate, bits, channels);
}

void ResetSoundFile(MMX_SoundDataIterator& decoder, bool force16)
{
    // A movie's sounds are mono or stereo: more channels are mixed down to two.
    int const channels = std::clamp(decoder.m_nativeChannels, 1, 2);
    // Only a native 8-bit sound that is not forced stays 8-bit; 12, 24 or 32 bits all become 16.
    int const bits = force16 || decoder.m_nativeBitsPerSample != 8 ? 16 : 8;
    ResetSoundFile(decoder, FL_SwfSoundRate(decoder.m_nativeSampleRate), channels, bits);
}

// The decoder must already have been started with 16 bits, because the chunk is sized as one short
// per channel and frame.
std::vector<short> CopySamples16(MMX_SoundDataIterator& decoder, unsigned int& frames)
{
    auto const channels = static_cast<std::size_t>(std::max(decoder.m_channels, 1));
    std::vector<short> samples;
    // The announced count is only a hint for reserving memory, capped at 2^26 frames so that a
    // wrong header cannot ask for an absurd amount; the vector still grows past it if the decoder
    // delivers more.
    samples.reserve(std::min<unsigned long>(decoder.GetSampleCount(), 1ul << 26) * channels);
    std::vector<short> chunk(kFlashSoundReadChunk * channels);
    for (;;) {
        // The count goes in as the frames wanted and comes back as the frames delivered, so it is
        // set anew for each read.
        unsigned long count = kFlashSoundReadChunk;
        if (!decoder.FillNextBuffer(chunk.data(), count) || count == 0)
            break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count * channels));
    }
    frames = static_cast<unsigned int>(samples.size() / channels);
    return samples;
}

// On entry size is the capacity in bytes, on return the bytes really read. Only whole frames are
// read: a capacity of 10 with 4-byte frames reads at most 2 frames and returns 8.
unsigned int CopySamples(MMX_SoundDataIterator& decoder, unsigned char* bytes, unsigned int& size)
{
    auto const frameBytes = static_cast<unsigned int>(std::max(decoder.GetFrameSize(), 1));
    unsigned int const wanted = size / frameBytes;
    unsigned int read = 0;
    while (read < wanted) {
        unsigned long count = std::min(kFlashSoundReadChunk, wanted - read);
        if (!decoder.FillNextBuffer(bytes + static_cast<std::size_t>(read) * frameBytes, count) || count == 0)
            break;
        read += static_cast<unsigned int>(count);
    }
    size = read * frameBytes;
    return size;
}

// The encoder reads exactly `frames` frames, so a shorter input is first copied into a zero-filled
// block; a full one is encoded in place without a copy.
void MakeADPCMBuffer(short const* samples, unsigned int available, unsigned int frames, int channels, flaBuffer& out)
{
    auto const width = static_cast<std::size_t>(channels);
    std::vector<short> block;
    if (available < frames) {
        block.assign(static_cast<std::size_t>(frames) * width, 0);
        std::copy_n(samples, static_cast<std::size_t>(available) * width, block.begin());
        samples = block.data();
    }
    // A byte per sample is more than the 5 bits its code takes. The spare room holds the headers,
    // and the buffer is then cut to the size the encoder reports.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * width + 6);
    FL_Adpcm encoder(channels == 2, 5);
    bytes.resize(encoder.Compress(samples, bytes.data(), frames));
    out.SetData(std::move(bytes));
}

// Decodes to 16 bits even for an 8-bit file, since the encoder takes shorts. A file that yields no
// frame gives null rather than an empty sound.
std::unique_ptr<flaSound> ConvertSoundADPCM(UT_SharedPtr<MMX_SoundData> const& sound)
{
    std::unique_ptr<MMX_SoundDataIterator> decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    if (!decoder)
        return nullptr;
    ResetSoundFile(*decoder, true);
    unsigned int frames = 0;
    std::vector<short> const samples = CopySamples16(*decoder, frames);
    if (frames == 0)
        return nullptr;
    auto converted = SoundFilePartialConvert(decoder->m_channels, decoder->m_sampleRate, frames, 16);
    converted->SetCompressFormat(flaSound::kADPCM);
    flaBuffer data;
    MakeADPCMBuffer(samples.data(), frames, frames, decoder->m_channels, data);
    converted->SetSamples(data.GetBytes());
    return converted;
}

std::unique_ptr<flaSound> ConvertSoundPCM(UT_SharedPtr<MMX_SoundData> const& sound)
{
    std::unique_ptr<MMX_SoundDataIterator> decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    if (!decoder)
        return nullptr;
    ResetSoundFile(*decoder, false);
    auto const frameBytes = static_cast<std::size_t>(std::max(decoder->GetFrameSize(), 1));
    // The buffer is allocated once from the announced count, so at most 2^26 frames are read, and
    // it is trimmed below to what arrived.
    std::vector<unsigned char> bytes(std::min<unsigned long>(decoder->GetSampleCount(), 1ul << 26) * frameBytes);
    auto size = static_cast<unsigned int>(bytes.size());
    CopySamples(*decoder, bytes.data(), size);
    if (size == 0)
        return nullptr;
    bytes.resize(size);
    auto converted = SoundFilePartialConvert(decoder->m_channels, decoder->m_sampleRate, size / frameBytes,
                                             decoder->m_bitsPerSample);
    converted->SetSamples(std::move(bytes));
    return converted;
}

// Keeps the compressed data untouched when its header can be read and the movie supports its
// format; otherwise the file is decoded and encoded again as ADPCM.
std::unique_ptr<flaSound> ConvertSoundMP3(UT_SharedPtr<MMX_SoundData> const& sound)
{
    auto kept = std::make_unique<flaSound>(sound);
    if (kept->RipInfo() && kept->IsSupported())
        return kept;
    return ConvertSoundADPCM(sound);
}

std::unique_ptr<flaSound> ConvertSound(UT_SharedPtr<MMX_SoundData> const& sound)
{
    if (!sound)
        return nullptr;
    return FlashSoundReported(*sound,
                              [&] { return IsMP3(*sound) ? ConvertSoundMP3(sound) : ConvertSoundADPCM(sound); });
}

// Keeps references only, so the movie and the reporter must outlive this object.
FL_ExportSound::FL_ExportSound(flaMovie& movie, FL_SizeReporter& reporter) : m_movie(movie), m_reporter(reporter) {}

FL_ExportSound::~FL_ExportSound() = default;

// Adding half the divisor before dividing rounds to nearest. At 12 fps a block is 1837.5 samples,
// so the starts are 0, 1838, 3675 and the sizes alternate between 1838 and 1837. Working from the
// block number keeps the rounding from adding up.
std::uint64_t FL_ExportSound::StreamBlockStart(std::uint64_t block, unsigned int fps)
{
    std::uint64_t const rate = std::max(fps, 1u);
    return (2 * block * kStreamRate + rate) / (2 * rate);
}

void FL_ExportSound::CollectStreamedSounds(AS_CellIterator const& iterator, unsigned int movieOffset, bool withMedia)
{
    // With a scene whose top frame is 11 and a movie offset of 100 the shift is 89, which takes
    // scene frame 11 to movie frame 100.
    AS_CellIterator copy(iterator);
    // The scene's frames count from its top frame; the stream's from the movie's first frame.
    int const offset = static_cast<int>(movieOffset) - copy.GetTopFrame();
    AS_CollectSound(copy, true, withMedia, m_streamedSounds, offset);
}

// Compares buffers by address, so the answer is meaningful only after the streamed sounds have
// been collected.
bool FL_ExportSound::AlreadyExportAsStream(MMX_SoundBuffer* buffer) const
{
    return std::any_of(m_streamedSounds.begin(), m_streamedSounds.end(),
                       [buffer](AS_SoundColElem const& element) { return element.m_buffer == buffer; });
}

void FL_ExportSound::ExportAllStreams(int frames)
{
    if (m_streamedSounds.empty() || frames <= 0)
        return;
    unsigned int const fps = std::max(m_movie.GetFrameRate(), 1u);
    MMX_SoundTrackDataIterator mixer(false, kStreamRate, 16, 2, static_cast<int>(fps));
    mixer.AddBuffers(m_streamedSounds);
    mixer.SetStopFrame(static_cast<unsigned long>(frames));
    mixer.Begin(kStreamRate, 16, 2);
    m_movie.ActivateStreamedSoundExport(static_cast<int>(kStreamRate / fps));
    // The loop below fetches frames by block number, so they have to exist first.
    m_movie.CreateFrameUpTo(frames);

    // Stereo room for the largest block: the truncated quotient plus one covers rounding up, and
    // one more frame is spare.
    std::vector<short> mix(2 * (kStreamRate / fps + 2));
    auto block = static_cast<unsigned long>(0);
    while (block < static_cast<unsigned long>(frames)) {
        auto const size = static_cast<unsigned int>(StreamBlockStart(block + 1, fps) - StreamBlockStart(block, fps));
        unsigned long delivered = size;
        if (mixer.FillNextBuffer(mix.data(), delivered)) {
            auto buffer = std::make_unique<flaBuffer>();
            // The count is the block's full size even when the mixer delivered less; the encoder
            // pads the rest with silence, which keeps later blocks in step with their frames.
            buffer->SetSampleCount(static_cast<std::int32_t>(size));
            MakeADPCMBuffer(mix.data(), static_cast<unsigned int>(std::min<unsigned long>(delivered, size)), size, 2,
                            *buffer);
            m_movie.GetFrame(static_cast<int>(block))->PlaceStreamedSoundInFrame(std::move(buffer));
            ++block;
            continue;
        }
        // Nothing sounds here: the stream goes quiet until the next cell starts.
        unsigned long next = 0;
        if (!mixer.GetNextInterrestingFrame(next))
            break;
        // Moves at least one block on even if the mixer names the current frame again, otherwise
        // the loop could spin forever.
        block = std::max(next, block + 1);
        mixer.SeekToFrame(block);
    }
}

// The cache is keyed by the address of the sound data. The report item is made under the level
// that uses the file first, so later levels add nothing to the report for it.
flaSound* FL_ExportSound::SoundOf(UT_SharedPtr<MMX_SoundData> const& data, unsigned int costCode)
{
    auto const known = m_convertedSounds.find(data.Get());
    if (known != m_convertedSounds.end())
        return known->second;
    std::unique_ptr<flaSound> converted = ConvertSound(data);
    flaSound* const sound = converted.release();
    // Stored before the null check so that a failure is remembered too. Null data also ends here,
    // before its name would be read.
    m_convertedSounds.emplace(data.Get(), sound);
    if (!sound)
        return nullptr;
    unsigned int const item = m_reporter.AddItem(data->GetName(), costCode);
    sound->SetCostCode(item);
    m_movie.AddSound(sound);
    return sound;
}

void FL_ExportSound::ExportLevel(flaFrame& frame, unsigned int sceneFrame, AS_SoundLevel* level, unsigned int costCode)
{
    long first = 0;
    long last = 0;
    if (!level || !level->GetSoundRangeAt(static_cast<long>(sceneFrame), first, last))
        return;
    bool const starts = static_cast<long>(sceneFrame) == first;
    MMX_SoundBufferDesc desc;
    if (!level->GetSoundDesc(static_cast<long>(sceneFrame), &desc))
        return;
    // Only two frames of a cell matter: the first, which starts the sound, and the last, which may
    // stop a looping one. In a one-frame cell the start wins.
    if (!starts && (static_cast<long>(sceneFrame) != last || desc.m_loopCount == 1))
        return;
    flaSound* const sound = SoundOf(level->GetSoundData(static_cast<int>(sceneFrame)), costCode);
    if (!sound)
        return;
    double const fps = std::max(AS_SoundLevel::GetFrameRate(), 1);

    flaSoundInfo info;
    info.SetSoundId(sound->GetId());
    if (!starts) {
        // A looping sound that would play on past its cell stops with the cell.
        auto const looped = static_cast<long>((double{desc.m_stopTime} - desc.m_startTime) * desc.m_loopCount * fps);
        if (last + 1 < first + looped) {
            info.SetSyncFlags(flaSoundInfo::kSyncStop);
            frame.PlaceSoundInFrame(info);
        }
        return;
    }
    if (desc.m_startTime != 0)
        info.SetInPoint(FlashSoundSamplesAt44k(desc.m_startTime));
    // The frame range gives the end first: start time 0.5 s and frames 0 to 24 at 12 fps make 2.5
    // s. A stop time of 2 s shortens a sound played once to 2 s; a looping sound takes the stop
    // time itself, as the range spans the cell and not one pass.
    double out = desc.m_startTime + (static_cast<double>(desc.m_stopFrame) - desc.m_startFrame) / fps;
    if (desc.m_stopTime > 0)
        out = desc.m_loopCount == 1 ? std::min<double>(out, desc.m_stopTime) : desc.m_stopTime;
    info.SetOutPoint(FlashSoundSamplesAt44k(out));
    if (desc.m_loopCount != 1)
        info.SetLoopCount(static_cast<std::uint16_t>(desc.m_loopCount));

    std::vector<MMX_EnvelopeDesc::TimeAndLevels> points = desc.m_envelope.m_points;
    // With no envelope the volume still has to be carried, so a single full-level point is added
    // for the scaling below to act on: volume 0.5 gives 16383 on both sides.
    if (points.empty() && desc.m_volume != 1.0f)
        points.push_back({0.0f, 1.0f, 1.0f});
    // Points beyond the format's maximum are dropped from the end.
    points.resize(std::min(points.size(), flaSoundInfo::kMaxEnvelopePoints));
    if (!points.empty()) {
        std::vector<flaSoundInfo::EnvelopePoint> envelope;
        for (MMX_EnvelopeDesc::TimeAndLevels const& point : points)
            envelope.push_back({FlashSoundSamplesAt44k(point.m_time),
                                FlashSoundEnvelopeLevel(double{point.m_left} * desc.m_volume),
                                FlashSoundEnvelopeLevel(double{point.m_right} * desc.m_volume)});
        info.SetEnvelope(envelope.data(), envelope.data() + envelope.size());
    }
    frame.PlaceSoundInFrame(info);
}
