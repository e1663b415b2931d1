#pragma once

#include "document/media/MMX_SoundMixer.h"

#include <cstdint>
#include <limits>
#include <mutex>

// A scene's sound cells mixed by the frames its caller shows: TriggerFrame starts the cells of the frame shown,
// lets the ones still sounding go on, and drops the ones that ended; after a jump back every cell covering the
// frame is sought to it. The stream never ends by itself. TriggerFrame comes from the user interface thread while a
// player pulls from its streaming thread: a lock of the mixer keeps them apart.
class MMX_FrameTrackDataIterator : public MMX_SoundMixer
{
public:
    // Throws std::invalid_argument for a frame rate of 0 or less.
    MMX_FrameTrackDataIterator(unsigned long rate, int bits, int channels, int frameRate);

    // Cells count from the next Begin.
    void AddBuffers(const AS_SoundCol& column);
    void Add(const AS_SoundColElem& element);

    void Begin(unsigned long rate, int bits, int channels) override;
    void Seek(unsigned long position) override;
    bool FillNextBuffer(void* buffer, unsigned long& frames) override;

    // The frame now shown.
    void TriggerFrame(unsigned long frame);

private:
    static constexpr std::uint64_t kNoFrame = std::numeric_limits<std::uint64_t>::max();

    // Starts every cell covering the frame as it sounds at output position `position`.
    void ActivateCovering(std::int64_t frame, std::uint64_t position);

    std::mutex m_mutex;
    std::uint64_t m_lastTriggeredFrame = kNoFrame;
};
