/*
 * Plays PCM pulled from an iterator in three ways: as a plain stream, as short faded slices while
 * scrubbing, and one scene frame at a time. The streaming side asks FillNextPlayerBuffer for data,
 * which goes to the LoopFiller during a scrub and straight to the iterator otherwise. Iterator and
 * scrub state are shared between threads, so seeking, scrubbing and frame mode hold back while a
 * stream plays. The static Player functions work on a registry that owns one player per sound
 * buffer and removes it when it is stopped or its stream ends.
 */
#include "document/media/MMX_SoundPlayer.h"

#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDataIterator.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "document/media/MMX_SoundPlayerCarbon.h"
#include "document/media/MMX_Util.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

// The players started for sound cells, one per buffer, owned here. Each registration has a number of its own, so
// that the end of one player's stream never removes a later player registered under the same buffer.
class MMX_SoundPlayerRegistry
{
public:
    static MMX_SoundPlayerRegistry& Get()
    {
        // Never destroyed: streams may still end while the program exits.
        static MMX_SoundPlayerRegistry* const s_registry = new MMX_SoundPlayerRegistry;
        return *s_registry;
    }

    void Start(MMX_SoundBuffer* buffer, int frameCount, int framesPerSecond, float startTime, bool cellForm);
    std::unique_ptr<MMX_SoundPlayer> Take(MMX_SoundBuffer* buffer, std::uint64_t generation = 0);
    void StopAll();

    PL_Mutex m_mutex;
    std::map<MMX_SoundBuffer*, std::unique_ptr<MMX_SoundPlayer>> m_players;
    std::uint64_t m_lastGeneration = 0;
};

namespace MMX_SoundPlayerDetail {

std::unique_ptr<MMX_SoundDataIteratorInterface> MakeCellIterator(MMX_SoundBuffer* buffer, int frameCount,
                                                                 int framesPerSecond, bool cellForm)
{
    // The plain form ignores both frame arguments.
    if (!cellForm)
        return std::make_unique<MMX_SoundBufferDataIterator>(buffer, -1);
    MMX_SoundBufferDesc desc = buffer->GetProperties();
    // A count of -1 keeps the buffer's own stop frame; otherwise start frame 10 with a count of 5
    // stops at 15.
    if (frameCount != -1)
        desc.m_stopFrame = desc.m_startFrame + static_cast<std::uint32_t>(frameCount);
    return std::make_unique<MMX_SoundBufferDataIterator>(buffer->GetSoundData(), desc, framesPerSecond);
}

} // namespace MMX_SoundPlayerDetail

void MMX_SoundPlayerRegistry::Start(MMX_SoundBuffer* buffer, int frameCount, int framesPerSecond, float startTime,
                                    bool cellForm)
{
    if (!buffer)
        return;
    int failure = 0;
    bool failed = false;
    {
        // Playing under the registry's lock keeps another thread from stopping the player half-started; the lock
        // order (registry, stream, player) allows it.
        TLocker<PL_Mutex> lock(m_mutex);
        // A buffer that is already registered keeps its present player, and the new start is
        // ignored.
        if (m_players.count(buffer))
            return;
        try {
            std::unique_ptr<MMX_SoundPlayer> made = MMX_SoundPlayer::CreateSoundPlayer(
                MMX_SoundPlayerDetail::MakeCellIterator(buffer, frameCount, framesPerSecond, cellForm).release());
            MMX_SoundPlayer* player = made.get();
            player->m_registeredBuffer = buffer;
            // Set before Play, because NotifSoundStopped takes generation 0 to mean a player
            // outside the registry.
            player->m_generation = ++m_lastGeneration;
            m_players.emplace(buffer, std::move(made));
            player->Seek(startTime);
            player->Play();
            // A stream that yields nothing never starts, and would block the buffer's later starts.
            if (!player->IsPlaying())
                m_players.erase(buffer);
        } catch (const QT_Exception& exception) {
            failed = true;
            failure = exception.m_error;
        } catch (const std::exception&) {
            failed = true;
        }
        if (failed)
            m_players.erase(buffer);
    }
    // Reported once the lock is released, so the report does not hold up other users of the
    // registry. The code stays 0 for failures other than QT_Exception.
    if (failed)
        MMX_Util::InvalidFormatError(buffer->GetSoundName(), failure);
}

// Hands ownership to the caller, so the player is destroyed after this lock is gone. Generation 0
// matches whatever is registered; with another number, a late notice for registration 5 finds
// registration 6 under the same buffer and leaves it alone.
std::unique_ptr<MMX_SoundPlayer> MMX_SoundPlayerRegistry::Take(MMX_SoundBuffer* buffer, std::uint64_t generation)
{
    TLocker<PL_Mutex> lock(m_mutex);
    auto found = m_players.find(buffer);
    if (found == m_players.end() || (generation != 0 && found->second->m_generation != generation))
        return nullptr;
    std::unique_ptr<MMX_SoundPlayer> player = std::move(found->second);
    m_players.erase(found);
    return player;
}

void MMX_SoundPlayerRegistry::StopAll()
{
    TLocker<PL_Mutex> lock(m_mutex);
    while (!m_players.empty())
        m_players.erase(m_players.begin());
}

MMX_SoundPlayer::MMX_SoundPlayer(MMX_SoundDataIteratorInterface* iterator) : m_iterator(iterator) {}

MMX_SoundPlayer::~MMX_SoundPlayer() = default;

std::unique_ptr<MMX_SoundPlayer> MMX_SoundPlayer::CreateSoundPlayer(MMX_SoundDataIteratorInterface* iterator,
                                                                    std::unique_ptr<MMX_AudioOutput> output,
                                                                    Clock clock)
{
    // Takes ownership before anything can throw, so a failing Begin still frees the iterator.
    std::unique_ptr<MMX_SoundDataIteratorInterface> owned(iterator);
    if (!owned)
        throw std::invalid_argument("no sound to play");
    // The output format must be set before the player exists, since its conversions between
    // seconds and frames read the iterator's rate.
    owned->Begin(MMX_AudioOutput::s_rate, 16, MMX_AudioOutput::s_channels);
    std::unique_ptr<MMX_SoundPlayer> player =
        std::make_unique<MMX_SoundPlayerCarbon>(owned.release(), std::move(output), std::move(clock));
    player->Init_impl();
    return player;
}

std::uint32_t MMX_SoundPlayer::SecondsToFrames(float seconds) const
{
    const float frames = seconds * static_cast<float>(m_iterator->m_sampleRate);
    // Written as a negation so that NaN also gives 0, along with zero and negative times.
    if (!(frames > 0.0f))
        return 0;
    // As a float this limit is 4294967296, so the values that pass below it fit the 32-bit cast.
    if (frames >= 4294967295.0f)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(frames);
}

bool MMX_SoundPlayer::IsScrubbing() const
{
    TLocker<PL_Mutex> lock(m_mutex);
    return m_loopFiller != nullptr;
}

// Play and Stop do nothing during a scrub; the scrubbing methods start and stop the stream through
// the _impl calls instead.
void MMX_SoundPlayer::Play()
{
    if (!IsScrubbing())
        Play_impl();
}

void MMX_SoundPlayer::Stop()
{
    if (!IsScrubbing())
        Stop_impl();
}

void MMX_SoundPlayer::Seek(float seconds)
{
    // Checked before locking, as IsScrubbing takes the same mutex itself. A playing stream reads
    // the iterator without that lock, so moving it here would disturb the refill.
    if (IsPlaying_impl() || IsScrubbing())
        return;
    TLocker<PL_Mutex> lock(m_mutex);
    m_iterator->Seek(SecondsToFrames(seconds));
    m_startTime = seconds;
}

bool MMX_SoundPlayer::IsPlaying() const
{
    return !IsScrubbing() && IsPlaying_impl();
}

float MMX_SoundPlayer::GetCurrentPlayTime() const
{
    if (!IsPlaying_impl())
        return -1.0f;
    const auto rate = static_cast<float>(m_iterator->m_sampleRate);
    {
        TLocker<PL_Mutex> lock(m_mutex);
        // During a scrub this is the pointer's position, not how far the slice has sounded.
        if (m_loopFiller)
            return static_cast<float>(m_scrubPosition) / rate;
    }
    // The output counts from where the stream began: after a seek to 2 seconds, 22050 samples at a
    // rate of 44100 give 2.5.
    return m_startTime + static_cast<float>(GetCurrentSample_impl()) / rate;
}

unsigned long MMX_SoundPlayer::GetSampleCount() const
{
    return m_iterator->GetSampleCount();
}

void MMX_SoundPlayer::StartScrubbing(float position, float sliceLength)
{
    if (IsPlaying_impl())
        return;
    {
        TLocker<PL_Mutex> lock(m_mutex);
        if (m_loopFiller)
            return;
        const std::uint32_t longest = 3 * m_iterator->m_sampleRate;
        // The lower bound is applied last, so it wins over the limit of three seconds.
        m_sliceLength = std::max(std::min(SecondsToFrames(sliceLength), longest), s_minimumSlice);
        const unsigned long count = m_iterator->GetSampleCount();
        m_scrubPosition = static_cast<std::uint32_t>(std::min<unsigned long>(SecondsToFrames(position), count));
        m_loopFiller = std::make_unique<LoopFiller>(m_iterator.get(), m_scrubPosition, m_sliceLength);
        m_slicePosition = m_scrubPosition;
        m_sliceDone = false;
        m_positionChanged = false;
    }
    // Called with the lock released, because the refill takes it.
    Play_impl();
}

// Only records the new position; the streaming side acts on it at its next refill. Positions past
// the end are held to the stream's length.
void MMX_SoundPlayer::DoScrubbing(float position)
{
    const std::uint32_t frame = SecondsToFrames(position);
    TLocker<PL_Mutex> lock(m_mutex);
    if (!m_loopFiller || frame == m_scrubPosition)
        return;
    m_scrubPosition = static_cast<std::uint32_t>(std::min<unsigned long>(frame, m_iterator->GetSampleCount()));
    m_positionChanged = true;
}

void MMX_SoundPlayer::StopScrubbing()
{
    // The stream stops before the filler goes; in the other order a refill still to come would
    // find no filler and carry on as plain playback.
    Stop_impl();
    TLocker<PL_Mutex> lock(m_mutex);
    m_loopFiller.reset();
}

void MMX_SoundPlayer::StartFrameMode()
{
    // Marks that no frame has been heard, which makes the first one seek.
    m_lastFrame = INT32_MIN;
    StartFrameMode_impl();
}

void MMX_SoundPlayer::StopFrameMode()
{
    StopFrameMode_impl();
}

void MMX_SoundPlayer::DoFrameMode(int frame, float framesPerSecond)
{
    if (!(framesPerSecond > 0.0f))
        throw std::invalid_argument("frame mode needs a frame rate above 0");
    // The streaming thread owns the iterator while a stream plays.
    if (IsPlaying_impl())
        return;
    const auto rate = static_cast<float>(m_iterator->m_sampleRate);
    const auto length =
        static_cast<unsigned long>(static_cast<float>(1.0 / static_cast<double>(framesPerSecond)) * rate);
    // A pointer moved past several frames at once: each of them is heard in turn, as a pointer moved frame by frame
    // would hear them, up to what the backlog holds.
    int first = frame;
    // With last frame 5, new frame 9 and room for 3 frames, first becomes max(6, 9 - 3 + 1) = 7,
    // so 7, 8 and 9 are heard. Moves backwards and repeats play just the one frame.
    if (m_lastFrame != INT32_MIN && frame > m_lastFrame + 1 && length > 0) {
        const auto passed = static_cast<int>(std::max(1UL, s_frameModeBacklog / length));
        first = std::max(m_lastFrame + 1, frame - passed + 1);
    }
    for (int passed = first; passed <= frame; ++passed)
        PlayOneFrame(passed, framesPerSecond, length);
}

void MMX_SoundPlayer::PlayOneFrame(int frame, float framesPerSecond, unsigned long length)
{
    // The successor of the last frame reads on from where the iterator stands, so the sound joins
    // without a seek; anything else is placed anew.
    if (m_lastFrame == INT32_MIN || frame != m_lastFrame + 1)
        m_iterator->Seek(SecondsToFrames(static_cast<float>(frame) / framesPerSecond));
    m_lastFrame = frame;
    if (m_frameBuffer.size() < length * MMX_AudioOutput::s_bytesPerFrame)
        m_frameBuffer.assign(length * MMX_AudioOutput::s_bytesPerFrame, 0);
    // A mixer may hand out a frame's sound in several pieces.
    unsigned long filled = 0;
    while (filled < length) {
        unsigned long frames = length - filled;
        if (!m_iterator->FillNextBuffer(m_frameBuffer.data() + filled * MMX_AudioOutput::s_bytesPerFrame, frames) ||
            frames == 0)
            break;
        filled += frames;
    }
    // A frame cut short by the end of the sound is still played, with the length it has.
    if (filled > 0)
        DoFrameMode_impl(frame, m_frameBuffer.data(), filled);
}

void MMX_SoundPlayer::FillNextPlayerBuffer(void* buffer, unsigned long& frames)
{
    {
        TLocker<PL_Mutex> lock(m_mutex);
        if (m_loopFiller) {
            FillNextPlayerBufferForScrubbing(buffer, frames);
            return;
        }
    }
    // Plain playback mixes without the lock, so that the user interface's queries never wait for a refill: while
    // the stream plays, seeking and scrubbing leave the iterator alone, and no scrub starts until the stream stops.
    if (!m_iterator->FillNextBuffer(buffer, frames))
        frames = 0;
}

// Runs with m_mutex held by the caller. It fills the whole request, with silence if necessary, so
// the stream does not end while the pointer rests.
void MMX_SoundPlayer::FillNextPlayerBufferForScrubbing(void* buffer, unsigned long frames)
{
    if (m_positionChanged) {
        // Shortens the running slice instead of cutting it, so it fades out before the new
        // position is heard.
        m_loopFiller->Abort();
        m_positionChanged = false;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    unsigned long written = 0;
    while (written < frames) {
        if (m_sliceDone) {
            // A position held since its slice began is heard once: silence until it moves.
            if (m_scrubPosition == m_slicePosition) {
                std::memset(out + written * MMX_AudioOutput::s_bytesPerFrame, 0,
                            (frames - written) * MMX_AudioOutput::s_bytesPerFrame);
                return;
            }
            // Starts the next slice at the latest position, passing over those the pointer crossed
            // while the old slice ran out.
            m_loopFiller->Reset(m_scrubPosition, m_sliceLength);
            m_slicePosition = m_scrubPosition;
            m_sliceDone = false;
        }
        const unsigned long asked = frames - written;
        const unsigned long given = m_loopFiller->FillBuffer(out + written * MMX_AudioOutput::s_bytesPerFrame, asked);
        // A slice that ends exactly with the request is noticed on the next call, when the filler
        // gives 0.
        m_sliceDone = given < asked;
        written += given;
    }
}

void MMX_SoundPlayer::NotifSoundStopped()
{
    // Players made directly through CreateSoundPlayer have no registration to remove.
    if (m_generation == 0)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    // Copied out because the player may be gone when the queued call runs. The buffer pointer then
    // serves only as a key and is not followed.
    MMX_SoundBuffer* const buffer = m_registeredBuffer;
    const std::uint64_t generation = m_generation;
    // The player is deleted on the user interface thread, never on its own streaming thread, and only while the
    // registry still holds this registration.
    QMetaObject::invokeMethod(
        application, [buffer, generation] { MMX_SoundPlayerRegistry::Get().Take(buffer, generation); },
        Qt::QueuedConnection);
}

// Starting with an abort pending makes the first Reset set the count of produced frames to 0.
MMX_SoundPlayer::LoopFiller::LoopFiller(MMX_SoundDataIteratorInterface* iterator, unsigned long position,
                                        unsigned long length)
    : m_iterator(iterator), m_abortPending(true)
{
    Reset(position, length);
}

void MMX_SoundPlayer::LoopFiller::Reset(unsigned long position, unsigned long length)
{
    m_iterator->Seek(position);
    m_length = static_cast<std::uint32_t>(length);
    m_position = 0;
    // The produced count starts again only after an abort, so it measures the sound heard since
    // the last jump.
    if (m_abortPending) {
        m_abortPending = false;
        m_produced = 0;
    }
}

void MMX_SoundPlayer::LoopFiller::Abort()
{
    if (m_abortPending)
        return;
    // At least 4410 frames are meant to be heard between jumps. After 1000 frames a slice of 20000
    // is cut to 5410; after 10000 it is cut to 10400, which leaves just the 400 frames of
    // fade-out. The minimum keeps a slice that would end sooner.
    const std::uint32_t runOn = m_produced > 4410 ? 400 : 4410;
    m_length = std::min(m_length, m_position + runOn);
    m_abortPending = true;
}

// Gives fewer frames than asked only when the slice ends, which is how the caller detects it.
// Where the iterator runs short, silence takes its place and counts as delivered, so the slice
// keeps its length.
unsigned long MMX_SoundPlayer::LoopFiller::FillBuffer(void* buffer, unsigned long frames)
{
    if (m_position >= m_length)
        return 0;
    const unsigned long wanted = std::min<unsigned long>(m_length - m_position, frames);
    unsigned long delivered = wanted;
    if (!m_iterator->FillNextBuffer(buffer, delivered))
        delivered = 0;
    delivered = std::min(delivered, wanted);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::memset(bytes + delivered * MMX_AudioOutput::s_bytesPerFrame, 0,
                (wanted - delivered) * MMX_AudioOutput::s_bytesPerFrame);
    // The fades are worked out from m_position, so this comes before the position advances.
    ApplyFades(static_cast<std::int16_t*>(buffer), wanted);
    m_position += static_cast<std::uint32_t>(wanted);
    m_produced += static_cast<std::uint32_t>(wanted);
    return wanted;
}

// Ramps over 400 frames in steps of 1/400, treating the data as interleaved pairs of 16-bit
// samples. Frame 200 gets gain 0.5; in a slice of 5410 the fade-out starts at 5010, so frame 5210
// gets 0.5 as well. The gain follows the place in the slice, so a slice may be split over several
// refills.
void MMX_SoundPlayer::LoopFiller::ApplyFades(std::int16_t* samples, unsigned long frames) const
{
    const double step = static_cast<double>(0.0025f);
    const std::uint32_t fadeOutStart = m_length > 400 ? m_length - 400 : 0;
    for (unsigned long i = 0; i < frames; ++i) {
        const std::uint32_t p = m_position + static_cast<std::uint32_t>(i);
        double gain = 1.0;
        if (p < 400)
            gain = p * step;
        else if (p >= fadeOutStart)
            gain = 1.0 - (p - fadeOutStart) * step;
        else
            continue;
        gain = std::clamp(gain, 0.0, 1.0);
        for (int channel = 0; channel < 2; ++channel) {
            std::int16_t& sample = samples[2 * i + channel];
            sample = static_cast<std::int16_t>(sample * gain);
        }
    }
}

void MMX_SoundPlayer::PlayerStart(MMX_SoundBuffer* buffer, float startTime)
{
    MMX_SoundPlayerRegistry::Get().Start(buffer, -1, -1, startTime, false);
}

void MMX_SoundPlayer::PlayerStart(MMX_SoundBuffer* buffer, int frameCount, int framesPerSecond, float startTime)
{
    MMX_SoundPlayerRegistry::Get().Start(buffer, frameCount, framesPerSecond, startTime, true);
}

void MMX_SoundPlayer::PlayerStop(MMX_SoundBuffer* buffer)
{
    // Deleted outside the registry's lock: deleting waits for the streaming thread.
    MMX_SoundPlayerRegistry::Get().Take(buffer);
}

bool MMX_SoundPlayer::PlayerIsPlaying(MMX_SoundBuffer* buffer)
{
    // The lock is held while the player is asked, so that another thread cannot take and delete it
    // in between.
    MMX_SoundPlayerRegistry& registry = MMX_SoundPlayerRegistry::Get();
    TLocker<PL_Mutex> lock(registry.m_mutex);
    auto found = registry.m_players.find(buffer);
    return found != registry.m_players.end() && found->second->IsPlaying();
}

float MMX_SoundPlayer::PlayerGetCurrentTime(MMX_SoundBuffer* buffer)
{
    MMX_SoundPlayerRegistry& registry = MMX_SoundPlayerRegistry::Get();
    TLocker<PL_Mutex> lock(registry.m_mutex);
    auto found = registry.m_players.find(buffer);
    return found != registry.m_players.end() ? found->second->GetCurrentPlayTime() : -1.0f;
}

// Goes through the hook, so nothing is stopped while no function is set there; StopAllRegistered
// works on the registry directly.
void MMX_SoundPlayer::PlayerStopAll()
{
    if (const StopAll& stop = StopAllHook().Get())
        stop();
}

void MMX_SoundPlayer::StopAllRegistered()
{
    MMX_SoundPlayerRegistry::Get().StopAll();
}

std::size_t MMX_SoundPlayer::RegisteredCount()
{
    MMX_SoundPlayerRegistry& registry = MMX_SoundPlayerRegistry::Get();
    TLocker<PL_Mutex> lock(registry.m_mutex);
    return registry.m_players.size();
}

UT_Hook<MMX_SoundPlayer::StopAll>& MMX_SoundPlayer::StopAllHook()
{
    // Built on first use, so it is ready even for code that sets the hook during static
    // initialisation.
    static UT_Hook<StopAll> hook;
    return hook;
}
