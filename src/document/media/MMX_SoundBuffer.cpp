/*
 * Ties a shared sound to the playing properties of one cell, and works out the sound's format and
 * waveform when they are not yet known. Each buffer enters the registry on construction and leaves
 * it on destruction, and the lookups by name walk that list. Format and waveform are stored in the
 * shared sound, not in the buffer, so buffers over the same sound find them ready. ComputeWaveForm
 * has to succeed before GetWaveFormAmplitude has pairs to slice, unless the sound already holds
 * them.
 */
#include "document/media/MMX_SoundBuffer.h"

#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/media/MMX_Util.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>

namespace {

// The waveform: 1500 pairs a second, the high bytes of 16-bit stereo.
constexpr unsigned long kWaveFormRate = 1500;
// Frames decoded per step of the waveform loop, about 21.8 seconds of sound at 1500 a second;
// progress and cancelling work in these steps.
constexpr unsigned long kWaveFormChunk = 32768;

// The cells a new sound fills at the frame rate: those it sounds in, ceil(seconds x rate), at least one. Counted
// in whole samples where the format has them, so that a sound ending on a frame's edge fills no cell after it.
std::uint32_t CellsOf(MMX_SoundData::SoundFormat const& format, int frameRate)
{
    if (frameRate <= 0)
        return 1;
    double cells = 0;
    if (format.sampleRate > 0) {
        // The product is taken in 64 bits, as samples x rate can pass 32. At 22050 Hz and 24 cells
        // a second, 22050 samples give exactly 24 cells, and one sample more gives 25.
        std::uint64_t const scaled = std::uint64_t(format.sampleCount) * std::uint64_t(frameRate);
        cells = static_cast<double>((scaled + format.sampleRate - 1) / format.sampleRate);
    } else if (std::isfinite(format.duration)) {
        cells = std::ceil(static_cast<double>(format.duration) * frameRate);
    }
    // The lower bound also covers an empty sound and a duration that is not finite, which leave
    // cells at 0. The upper bound keeps the cast in range.
    return static_cast<std::uint32_t>(std::clamp(cells, 1.0, double(std::numeric_limits<std::uint32_t>::max())));
}

} // namespace

std::vector<MMX_SoundBuffer*>& MMX_SoundBuffer::Registry()
{
    // Built on first use, so a buffer made during static initialisation still finds a list to
    // enter.
    static std::vector<MMX_SoundBuffer*> sSoundBufferList;
    return sSoundBufferList;
}

std::vector<MMX_SoundBuffer*> const& MMX_SoundBuffer::GetRegistry()
{
    return Registry();
}

MMX_SoundBuffer::MMX_SoundBuffer(UT_SharedPtr<MMX_SoundData> const& sound) : m_sound(sound)
{
    Registry().push_back(this);
}

MMX_SoundBuffer::~MMX_SoundBuffer()
{
    // A player left registered under this address would be found by a later buffer at the same address.
    MMX_SoundPlayer::PlayerStop(this);
    std::vector<MMX_SoundBuffer*>& registry = Registry();
    // The entry is there to be found: the constructor added it, and buffers cannot be copied.
    registry.erase(std::find(registry.begin(), registry.end(), this));
}

std::unique_ptr<MMX_SoundBuffer> MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData> const& sound, int frameRate)
{
    if (!sound)
        return nullptr;
    try {
        auto buffer = std::make_unique<MMX_SoundBuffer>(sound);
        MMX_SoundData::SoundFormat format;
        // ComputeFormat leaves its result in the shared sound, from where GetSoundFormat reads it
        // back. On failure the unique_ptr destroys the buffer, which also takes it out of the
        // registry.
        if (!buffer->ComputeFormat() || !buffer->GetSoundFormat(format))
            return nullptr;
        MMX_SoundBufferDesc desc;
        desc.m_stopTime = format.duration;
        desc.m_stopFrame = CellsOf(format, frameRate);
        buffer->SetProperties(desc);
        return buffer;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<MMX_SoundBuffer> MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData> const& sound,
                                                         MMX_SoundBufferDesc const& desc)
{
    if (!sound)
        return nullptr;
    try {
        auto buffer = std::make_unique<MMX_SoundBuffer>(sound);
        buffer->SetProperties(desc);
        return buffer;
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<MMX_SoundBuffer> MMX_SoundBuffer::Clone(MMX_SoundBuffer const* other)
{
    if (!other)
        return nullptr;
    // The clone shares the sound but has its own copy of the properties, so changing one buffer's
    // envelope leaves the other alone. No exception is caught here, unlike in Create.
    auto buffer = std::make_unique<MMX_SoundBuffer>(other->m_sound);
    buffer->SetProperties(other->m_desc);
    return buffer;
}

MMX_SoundBuffer* MMX_SoundBuffer::GetSoundBuffer(UT_String const& name)
{
    for (MMX_SoundBuffer* buffer : Registry()) {
        if (buffer->m_sound && buffer->m_sound->GetName() == name)
            return buffer;
    }
    return nullptr;
}

void MMX_SoundBuffer::GetSoundNameList(std::vector<UT_String>& names)
{
    // The set both drops repeated names and sorts them. A buffer without a sound contributes an
    // empty UT_String.
    std::set<UT_String> unique;
    for (MMX_SoundBuffer const* buffer : Registry())
        unique.insert(buffer->GetSoundName());
    names.assign(unique.begin(), unique.end());
}

void MMX_SoundBuffer::ComputeAllWaveForm(UT_Progress* progress)
{
    // A copy: computing may report errors through the user interface, which could create or drop buffers.
    std::vector<MMX_SoundBuffer*> const buffers = Registry();
    for (MMX_SoundBuffer* buffer : buffers) {
        // Looked up again for each buffer, because the previous computation may have changed the
        // registry. The pointer is only compared until it is known to be alive.
        std::vector<MMX_SoundBuffer*> const& live = Registry();
        if (std::find(live.begin(), live.end(), buffer) != live.end())
            buffer->ComputeWaveForm(progress);
    }
}

UT_String MMX_SoundBuffer::GetSoundName() const
{
    return m_sound ? m_sound->GetName() : UT_String();
}

void MMX_SoundBuffer::SetProperties(MMX_SoundBufferDesc const& desc)
{
    m_desc = desc;
    if (m_desc.m_startTime < 0)
        m_desc.m_startTime = 0;
    // Only a stop below the start is repaired: 10 to 9 becomes 10 to 11, while 10 to 10 stays and
    // spans no cells.
    if (m_desc.m_stopFrame < m_desc.m_startFrame)
        m_desc.m_stopFrame = m_desc.m_startFrame + 1;
    // The loop count multiplies the stream length in MMX_SoundBufferDataIterator, so 0 would make
    // the sound silent.
    if (m_desc.m_loopCount == 0)
        m_desc.m_loopCount = 1;
}

void MMX_SoundBuffer::SetEnvelope(MMX_EnvelopeDesc const& envelope)
{
    m_desc.m_envelope = envelope;
}

bool MMX_SoundBuffer::GetSoundFormat(MMX_SoundData::SoundFormat& format) const
{
    return m_sound && m_sound->GetSoundFormat(format);
}

void MMX_SoundBuffer::FillFormat(MMX_SoundData& sound, MMX_SoundDataIterator const& decoder)
{
    // A fresh decoder's output format is the native one.
    MMX_SoundData::SoundFormat format;
    format.sampleRate = decoder.m_nativeSampleRate;
    format.bitsPerSample = static_cast<std::uint16_t>(decoder.m_nativeBitsPerSample);
    format.channels = static_cast<std::uint16_t>(decoder.m_nativeChannels);
    // Output count and output rate belong together here, so this has to run before Begin gives the
    // decoder another format.
    format.duration = decoder.m_sampleRate > 0
                          ? static_cast<float>(decoder.GetSampleCount()) / static_cast<float>(decoder.m_sampleRate)
                          : 0.0f;
    format.sampleCount = decoder.m_nativeFrameCount;
    sound.SetSoundFormat(format);
}

bool MMX_SoundBuffer::ComputeFormat()
{
    MMX_SoundData::SoundFormat format;
    if (!m_sound)
        return false;
    // A format already stored in the sound is enough; no decoder is opened for it.
    if (m_sound->GetSoundFormat(format))
        return true;
    try {
        std::unique_ptr<MMX_SoundDataIterator> const decoder = MMX_SoundDataIterator::CreateSoundIterator(m_sound);
        if (!decoder)
            return false;
        FillFormat(*m_sound, *decoder);
        return true;
    } catch (...) {
        return false;
    }
}

bool MMX_SoundBuffer::ComputeWaveForm(UT_Progress* progress)
{
    if (!m_sound)
        return false;
    MMX_SoundData::SoundFormat format;
    // The waveform may load while the format is still unknown. A decoder is then opened for the
    // format alone, and the loaded waveform is kept.
    bool const loaded = m_sound->LoadWFFData() != nullptr;
    if (loaded && m_sound->GetSoundFormat(format))
        return true;
    try {
        std::unique_ptr<MMX_SoundDataIterator> const decoder = MMX_SoundDataIterator::CreateSoundIterator(m_sound);
        if (!decoder)
            return false;
        // Has to come before the Begin below, since FillFormat expects a decoder that still has
        // its native format.
        if (!m_sound->GetSoundFormat(format))
            FillFormat(*m_sound, *decoder);
        if (loaded)
            return true;

        auto waveForm = std::make_unique<MMX_SoundData::WaveForm>();
        decoder->Begin(kWaveFormRate, 16, 2);
        // Room for a few hours at once; a longer sound grows the vector as it comes.
        waveForm->reserve(std::min<unsigned long>(decoder->GetSampleCount(), 1ul << 24));
        if (progress) {
            progress->SetMsg(UT_LoadString("IDS_MMX_WAVE_FORM_SAMPLING", "MMX_Strings"));
            progress->SetRange(0, static_cast<unsigned int>(decoder->GetSampleCount() / kWaveFormChunk), 1);
            progress->SetPos(0);
        }
        std::vector<std::int16_t> samples(kWaveFormChunk * 2);
        while (true) {
            // Set anew on each pass, because FillNextBuffer overwrites it with the number of
            // frames delivered.
            unsigned long frames = kWaveFormChunk;
            if (!decoder->FillNextBuffer(samples.data(), frames))
                break;
            for (unsigned long i = 0; i < frames; ++i) {
                // The shift keeps the sign and the top 8 bits: 12800 becomes 50, and -32768
                // becomes -128.
                waveForm->emplace_back(static_cast<signed char>(samples[2 * i] >> 8),
                                       static_cast<signed char>(samples[2 * i + 1] >> 8));
            }
            if (progress) {
                progress->NextStep();
                // Returning here discards the partial waveform. The sound receives none, so a
                // later call starts from the beginning; a format filled in above stays.
                if (progress->Cancelled())
                    return false;
            }
        }
        m_sound->SetWFFData(std::move(waveForm));
        return true;
    } catch (QT_Exception const& exception) {
        // Only a QT_Exception carries an error code to show. Other standard exceptions are
        // reported with code 0, and anything else just returns false.
        MMX_Util::InvalidFormatError(m_sound->GetName(), exception.m_error);
    } catch (std::exception const&) {
        MMX_Util::InvalidFormatError(m_sound->GetName(), 0);
    } catch (...) {
    }
    return false;
}

bool MMX_SoundBuffer::IsDisplayable() const
{
    MMX_SoundData::SoundFormat format;
    return m_sound && m_sound->GetWaveForm() && m_sound->GetSoundFormat(format);
}

bool MMX_SoundBuffer::GetWaveFormAmplitude(WaveFormRange& range, float start, float stop, float& duration,
                                           bool& stereo) const
{
    duration = 0;
    stereo = false;
    MMX_SoundData::SoundFormat format;
    if (!m_sound || !m_sound->GetWaveForm() || !m_sound->GetSoundFormat(format))
        return false;
    MMX_SoundData::WaveForm const& waveForm = *m_sound->GetWaveForm();
    // The waveform holds two values per pair even for a mono sound, so the channel count has to
    // come from the format.
    stereo = format.channels == 2;
    float const length = format.duration;
    // A sound of no length (or of a length that is no number) has nothing to show.
    if (!(length > 0) || !std::isfinite(length)) {
        range = {waveForm.begin(), waveForm.begin()};
        return true;
    }
    stop = std::min(stop, length);
    auto const pairs = static_cast<float>(waveForm.size());
    auto const pairAt = [&](float time) {
        // Times map in proportion to the pairs really present, not by the nominal rate: with 3000
        // pairs over 2 seconds, 0.5 seconds is pair 750.
        float const position = pairs * time / length;
        // Written as a negation so that a position that is not a number also becomes 0 and never
        // reaches the cast.
        if (!(position > 0))
            return std::size_t(0);
        return std::min(static_cast<std::size_t>(position), waveForm.size());
    };
    std::size_t const last = pairAt(stop);
    // Held to last, so that a start beyond the stop gives an empty range instead of a reversed
    // one.
    std::size_t const first = std::min(pairAt(start), last);
    range = {waveForm.begin() + static_cast<std::ptrdiff_t>(first),
             waveForm.begin() + static_cast<std::ptrdiff_t>(last)};
    duration = stop - start;
    return true;
}
