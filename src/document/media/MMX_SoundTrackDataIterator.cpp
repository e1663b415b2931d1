/*
 * Walks the scene frame by frame and mixes the cells that sound. The current frame and the sample
 * position move together: both seeks set the pair and rebuild the active cells, and each fill
 * advances it. The last started frame records whether the current frame's own cells have been
 * started, so a fill that ends inside a frame does not start them again in the next one.
 */
#include "document/media/MMX_SoundTrackDataIterator.h"

#include "document/media/MMX_SoundBufferDataIterator.h"

#include <algorithm>
#include <limits>

MMX_SoundTrackDataIterator::MMX_SoundTrackDataIterator(bool continuous, unsigned long rate, int bits, int channels,
                                                       int frameRate)
    : MMX_SoundMixer(rate, bits, channels, frameRate), m_continuous(continuous)
{
}

void MMX_SoundTrackDataIterator::AddBuffers(const AS_SoundCol& column)
{
    AddCells(column);
    m_stopFrame = m_lastFrame;
}

// Raises the stop frame only when the cell ends later than all before it, so an earlier
// SetStopFrame survives a cell that lies inside the known range; AddBuffers overwrites it
// regardless.
void MMX_SoundTrackDataIterator::Add(const AS_SoundColElem& element)
{
    int const before = m_lastFrame;
    AddCell(element);
    if (m_lastFrame > before)
        m_stopFrame = m_lastFrame;
}

void MMX_SoundTrackDataIterator::SetStopFrame(unsigned long frame)
{
    m_stopFrame = static_cast<std::int64_t>(std::min<unsigned long>(frame, std::numeric_limits<int>::max()));
}

void MMX_SoundTrackDataIterator::Begin(unsigned long rate, int bits, int channels)
{
    BeginCells(rate, bits, channels);
    m_currentFrame = 0;
    m_lastStartedFrame = -1;
    SeekToFrame(0);
}

void MMX_SoundTrackDataIterator::ActivateAfterJump()
{
    // The cells are ordered by start frame, so the walk can end at the current one. Cells
    // beginning there are left to StartCellsOfCurrentFrame, which the reset last started frame
    // lets run in the next fill.
    for (auto& [start, cell] : m_cells) {
        if (start >= m_currentFrame)
            break;
        if (m_currentFrame < cell.stop)
            ActivateAt(cell, m_position);
    }
}

void MMX_SoundTrackDataIterator::SeekToFrame(unsigned long frame)
{
    m_active.clear();
    m_lastStartedFrame = -1;
    m_currentFrame = static_cast<std::int64_t>(std::min<unsigned long>(frame, std::numeric_limits<int>::max()));
    m_position = static_cast<std::uint64_t>(FrameStart(m_currentFrame));
    ActivateAfterJump();
}

void MMX_SoundTrackDataIterator::Seek(unsigned long position)
{
    m_active.clear();
    m_lastStartedFrame = -1;
    m_position = position;
    // The frame whose span holds the position: floor(position × frame rate / rate), without overflow.
    std::uint64_t const rate = std::max<std::uint64_t>(m_sampleRate, 1);
    std::uint64_t const frameRate = static_cast<std::uint64_t>(m_frameRate);
    // Whole seconds and the remainder are scaled apart to keep the products small. Position 30000
    // at rate 22050 and 24 frames per second gives 1 × 24 + 7950 × 24 / 22050 = 24 + 8 = frame 32.
    std::uint64_t const frame = position / rate * frameRate + position % rate * frameRate / rate;
    m_currentFrame = static_cast<std::int64_t>(std::min<std::uint64_t>(frame, std::numeric_limits<int>::max()));
    ActivateAfterJump();
}

void MMX_SoundTrackDataIterator::StartCellsOfCurrentFrame()
{
    auto const [first, last] = m_cells.equal_range(m_currentFrame);
    for (auto it = first; it != last; ++it)
        ActivateFromStart(it->second);
    m_lastStartedFrame = m_currentFrame;
}

bool MMX_SoundTrackDataIterator::FillNextBuffer(void* buffer, unsigned long& frames)
{
    unsigned long const room = frames;
    frames = 0;
    if (m_currentFrame >= m_stopFrame)
        return false;
    ClearSoundBuffer(buffer, room);
    auto* const out = static_cast<unsigned char*>(buffer);
    auto const frameSize = static_cast<std::size_t>(std::max(GetFrameSize(), 0));
    auto const stopPosition = static_cast<std::uint64_t>(FrameStart(m_stopFrame));
    std::uint64_t sounded = 0;
    // With 882 samples to a scene frame, a fill of 8192 from position 0 takes nine whole frames
    // (7938 samples) and 254 samples of frame 9, which stays current for the next fill.
    while (m_position < stopPosition && frames < room && m_currentFrame < m_stopFrame) {
        if (m_currentFrame != m_lastStartedFrame)
            StartCellsOfCurrentFrame();
        auto const frameEnd = static_cast<std::uint64_t>(FrameStart(m_currentFrame + 1));
        std::uint64_t chunk = room - frames;
        // Equality counts as reaching the boundary, so a chunk that ends exactly on it already
        // makes the next frame current.
        if (chunk >= frameEnd - m_position) {
            chunk = frameEnd - m_position;
            ++m_currentFrame;
        }
        sounded += MixActive(out + frames * frameSize, static_cast<unsigned long>(chunk));
        m_position += chunk;
        frames += static_cast<unsigned long>(chunk);
    }
    if (frames == 0) {
        m_currentFrame = m_stopFrame;
        return false;
    }
    // A silent gapped buffer returns false with frames above 0 and the position advanced; at the
    // end of the stream frames is 0.
    return m_continuous || sounded > 0;
}

bool MMX_SoundTrackDataIterator::GetNextInterrestingFrame(unsigned long& frame)
{
    if (m_currentFrame >= m_stopFrame)
        return false;
    if (m_continuous)
        return m_currentFrame != 0;
    auto const next = m_cells.lower_bound(m_currentFrame);
    if (next == m_cells.end())
        return false;
    frame = static_cast<unsigned long>(next->first);
    return true;
}
