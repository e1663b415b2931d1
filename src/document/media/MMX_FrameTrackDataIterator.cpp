/*
 * Mixes a scene's sound cells by the frame on show: TriggerFrame and Seek decide which cells are
 * active, and FillNextBuffer mixes those into the next buffer and moves the output position on.
 * They share the active cells and the position under one mutex, which ActivateCovering expects its
 * caller to hold. Begin forgets the last frame, so the next TriggerFrame acts like a jump.
 */
#include "document/media/MMX_FrameTrackDataIterator.h"

#include "document/media/MMX_SoundBufferDataIterator.h"

#include <algorithm>
#include <iterator>

MMX_FrameTrackDataIterator::MMX_FrameTrackDataIterator(unsigned long rate, int bits, int channels, int frameRate)
    : MMX_SoundMixer(rate, bits, channels, frameRate)
{
}

void MMX_FrameTrackDataIterator::AddBuffers(const AS_SoundCol& column)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    AddCells(column);
}

void MMX_FrameTrackDataIterator::Add(const AS_SoundColElem& element)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    AddCell(element);
}

void MMX_FrameTrackDataIterator::Begin(unsigned long rate, int bits, int channels)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    BeginCells(rate, bits, channels);
    m_lastTriggeredFrame = kNoFrame;
}

void MMX_FrameTrackDataIterator::ActivateCovering(std::int64_t frame, std::uint64_t position)
{
    // The cells are in order of their start frame, so the first later start ends the search. The
    // stop frame is exclusive: a cell from 10 to 20 covers 10 through 19.
    for (auto& [start, cell] : m_cells) {
        if (start > frame)
            break;
        if (frame < cell.stop)
            ActivateAt(cell, position);
    }
}

void MMX_FrameTrackDataIterator::Seek(unsigned long position)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    m_active.clear();
    m_position = position;
    std::uint64_t const rate = std::max<std::uint64_t>(m_sampleRate, 1);
    std::uint64_t const frameRate = static_cast<std::uint64_t>(m_frameRate);
    // Whole seconds and the remainder are converted apart to keep the products small. At 44100 Hz
    // and 24 frames per second, position 66150 gives 24 + 22050 * 24 / 44100 = 36.
    std::uint64_t const frame = position / rate * frameRate + position % rate * frameRate / rate;
    ActivateCovering(static_cast<std::int64_t>(std::min<std::uint64_t>(frame, std::numeric_limits<int>::max())),
                     position);
}

void MMX_FrameTrackDataIterator::TriggerFrame(unsigned long frame)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    auto const shown = static_cast<std::int64_t>(std::min<unsigned long>(frame, std::numeric_limits<int>::max()));
    // kNoFrame is the largest 64-bit value, so the first frame after Begin compares as smaller and
    // comes this way too.
    if (frame < m_lastTriggeredFrame) {
        // The first frame, or a jump back: every cell covering the frame sounds from there.
        m_active.clear();
        ActivateCovering(shown, static_cast<std::uint64_t>(FrameStart(shown)));
    } else {
        for (auto it = m_active.begin(); it != m_active.end();)
            it = it->second->stop <= shown ? m_active.erase(it) : std::next(it);
        auto const [first, last] = m_cells.equal_range(shown);
        for (auto it = first; it != last; ++it)
            ActivateFromStart(it->second);
    }
    m_lastTriggeredFrame = frame;
}

bool MMX_FrameTrackDataIterator::FillNextBuffer(void* buffer, unsigned long& frames)
{
    std::lock_guard<std::mutex> const lock(m_mutex);
    ClearSoundBuffer(buffer, frames);
    MixActive(static_cast<unsigned char*>(buffer), frames);
    m_position += frames;
    return true;
}
