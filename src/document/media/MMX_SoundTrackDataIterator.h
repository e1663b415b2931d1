#pragma once

#include "document/media/MMX_SoundMixer.h"

#include <cstdint>

// A scene's sound cells mixed by time: each cell starts when the stream reaches its first frame, up to a stop frame.
// Continuous mode delivers silence between cells; gapped mode answers false for a buffer in which no cell sounded,
// so that its caller can jump to the next cell with GetNextInterrestingFrame and SeekToFrame. No chunk of a fill
// crosses a frame boundary. Pulled by one thread at a time.
class MMX_SoundTrackDataIterator : public MMX_SoundMixer
{
public:
    // Throws std::invalid_argument for a frame rate of 0 or less.
    MMX_SoundTrackDataIterator(bool continuous, unsigned long rate, int bits, int channels, int frameRate);

    // Appends the cells; the stream then stops at the end of the last one. Cells count from the next Begin.
    void AddBuffers(const AS_SoundCol& column);
    void Add(const AS_SoundColElem& element);
    void SetStopFrame(unsigned long frame);

    void Begin(unsigned long rate, int bits, int channels) override;
    void Seek(unsigned long position) override;
    bool FillNextBuffer(void* buffer, unsigned long& frames) override;

    // The stream at the first sample of a scene frame; cells that begin on it start with the next fill.
    void SeekToFrame(unsigned long frame);
    // Gapped: the start frame of the next cell at or after the current frame. Continuous: true once past frame 0,
    // leaving frame alone. False at the stop frame.
    bool GetNextInterrestingFrame(unsigned long& frame);

    std::int64_t GetCurrentFrame() const { return m_currentFrame; }

private:
    // Starts the cells sounding across the current frame (not those beginning on it) as they sound at the position.
    void ActivateAfterJump();
    void StartCellsOfCurrentFrame();

    bool m_continuous = true;
    std::int64_t m_currentFrame = 0;
    std::int64_t m_lastStartedFrame = -1;
    std::int64_t m_stopFrame = 0;
};
