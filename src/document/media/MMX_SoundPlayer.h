#pragma once

#include "document/media/MMX_AudioOutput.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/threads/PL_Mutex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MMX_SoundBuffer;
class MMX_SoundDataIteratorInterface;

// A scoped lock over a mutex with Lock/Unlock; Unlock gives it up before the end of the scope.
template <class Mutex> class TLocker
{
public:
    explicit TLocker(Mutex& mutex) : m_mutex(mutex) { m_held = m_mutex.Lock() == 0; }
    ~TLocker()
    {
        if (m_held)
            m_mutex.Unlock();
    }
    TLocker(const TLocker&) = delete;
    TLocker& operator=(const TLocker&) = delete;

    void Unlock()
    {
        if (m_held) {
            m_held = false;
            m_mutex.Unlock();
        }
    }

private:
    Mutex& m_mutex;
    bool m_held = false;
};

// Plays one PCM stream at 22050 Hz, 16-bit stereo: plainly from a start time, scrubbing a short slice at a moving
// position (each new position starts a slice; a held one is heard once), or one animation frame at a time. The
// streaming and the clock are the implementation's (MMX_SoundPlayerCarbon); CreateSoundPlayer makes it.
//
// Beside the players it keeps a registry that plays the sound of a cell with at most one player per buffer; the
// registry owns its players and deletes them when they are stopped or their stream has ended.
class MMX_SoundPlayer
{
public:
    using StopAll = std::function<void()>;
    // A monotonic clock in nanoseconds.
    using Clock = std::function<std::uint64_t()>;

    virtual ~MMX_SoundPlayer();
    MMX_SoundPlayer(const MMX_SoundPlayer&) = delete;
    MMX_SoundPlayer& operator=(const MMX_SoundPlayer&) = delete;

    // Takes the iterator, opens it at 22050 Hz, 16 bits, 2 channels and opens the output (the installed one when
    // none is given; the steady clock when none is given).
    static std::unique_ptr<MMX_SoundPlayer> CreateSoundPlayer(MMX_SoundDataIteratorInterface* iterator,
                                                              std::unique_ptr<MMX_AudioOutput> output = nullptr,
                                                              Clock clock = Clock());

    void Play();
    void Stop();
    // Ignored while playing or scrubbing.
    void Seek(float seconds);
    bool IsPlaying() const;
    // Seconds into the stream; -1 while nothing plays.
    float GetCurrentPlayTime() const;
    unsigned long GetSampleCount() const;

    void StartScrubbing(float position, float sliceLength);
    void DoScrubbing(float position);
    void StopScrubbing();
    bool IsScrubbing() const;

    void StartFrameMode();
    void StopFrameMode();
    // Queues the sound of the frame, after the sound of every frame passed since the last one (as many as the
    // frame-mode backlog holds) when the frame lies ahead of it. Throws std::invalid_argument for a frame rate of 0
    // or less; nothing while a stream plays.
    void DoFrameMode(int frame, float framesPerSecond);

    // For the implementation: the next frames of the stream (or of the scrub slice); frames in and out.
    void FillNextPlayerBuffer(void* buffer, unsigned long& frames);

    // The registry; any thread. A buffer already playing is not restarted; a sound that cannot be read is reported.
    static void PlayerStart(MMX_SoundBuffer* buffer, float startTime);
    // The dope sheet's form: frameCount cells (-1: to the buffer's own end) at framesPerSecond.
    static void PlayerStart(MMX_SoundBuffer* buffer, int frameCount, int framesPerSecond, float startTime);
    static void PlayerStop(MMX_SoundBuffer* buffer);
    static bool PlayerIsPlaying(MMX_SoundBuffer* buffer);
    static float PlayerGetCurrentTime(MMX_SoundBuffer* buffer);
    // Stops and deletes every registered player, through the hook (which start-up installs with
    // StopAllRegistered); nothing while no hook is installed.
    static void PlayerStopAll();
    static void StopAllRegistered();
    static UT_Hook<StopAll>& StopAllHook();
    // How many players the registry holds.
    static std::size_t RegisteredCount();

    // Produces the looped scrub slice with its fades.
    class LoopFiller
    {
    public:
        LoopFiller(MMX_SoundDataIteratorInterface* iterator, unsigned long position, unsigned long length);
        void Reset(unsigned long position, unsigned long length);
        void Abort();
        unsigned long FillBuffer(void* buffer, unsigned long frames);

        unsigned long GetLength() const { return m_length; }

    private:
        void ApplyFades(std::int16_t* samples, unsigned long frames) const;

        MMX_SoundDataIteratorInterface* m_iterator;
        std::uint32_t m_length = 0;
        std::uint32_t m_position = 0;
        std::uint32_t m_produced = 0;
        bool m_abortPending = false;
    };

    // Scrub slices never run shorter than this, so that their fades do not overlap and a slice always sounds.
    static constexpr std::uint32_t s_minimumSlice = 800;
    // The most sound frame mode keeps queued, in sample frames: a drag faster than the sound can follow cuts off
    // what is older, so that what is heard stays near the frame shown.
    static constexpr unsigned long s_frameModeBacklog = 16384;

protected:
    explicit MMX_SoundPlayer(MMX_SoundDataIteratorInterface* iterator);

    virtual void Init_impl() = 0;
    virtual void Play_impl() = 0;
    virtual void Stop_impl() = 0;
    virtual bool IsPlaying_impl() const = 0;
    virtual std::uint32_t GetCurrentSample_impl() const = 0;
    virtual void StartFrameMode_impl() = 0;
    virtual void StopFrameMode_impl() = 0;
    virtual void DoFrameMode_impl(int frame, void* frames, unsigned long count) = 0;

    // The end of a registered player's stream, reported by its streaming thread: the user interface thread then
    // removes and deletes the player if the registry still holds this very player.
    void NotifSoundStopped();

private:
    friend class MMX_SoundPlayerRegistry;

    void FillNextPlayerBufferForScrubbing(void* buffer, unsigned long frames);
    std::uint32_t SecondsToFrames(float seconds) const;
    // Queues the sound of one frame of `length` sample frames, seeking unless it follows the last one.
    void PlayOneFrame(int frame, float framesPerSecond, unsigned long length);

    std::unique_ptr<MMX_SoundDataIteratorInterface> m_iterator;
    float m_startTime = 0.0f;
    std::unique_ptr<LoopFiller> m_loopFiller;
    std::uint32_t m_scrubPosition = 0;
    std::uint32_t m_sliceLength = 0;
    // Where the slice under way began, and whether it has played out.
    std::uint32_t m_slicePosition = 0;
    bool m_sliceDone = false;
    mutable PL_Mutex m_mutex;
    std::vector<std::uint8_t> m_frameBuffer;
    std::int32_t m_lastFrame = 0;
    bool m_positionChanged = false;
    // Set by the registry: the buffer the player is registered under and its registration's number (0: none).
    MMX_SoundBuffer* m_registeredBuffer = nullptr;
    std::uint64_t m_generation = 0;
};
