/*
 * Places a sound buffer's frame range on the scene's frames, either as it stands or moved and cut
 * to a window.
 */
#include "document/media/AS_SoundColElem.h"

#include "document/media/MMX_SoundBuffer.h"

#include <algorithm>

AS_SoundColElem::AS_SoundColElem(MMX_SoundBuffer* buffer)
    : m_startFrame(static_cast<int>(buffer->GetProperties().m_startFrame)),
      m_stopFrame(static_cast<int>(buffer->GetProperties().m_stopFrame)), m_buffer(buffer)
{
}

AS_SoundColElem::AS_SoundColElem(MMX_SoundBuffer* buffer, int from, int at, int limit) : m_buffer(buffer)
{
    const auto start = static_cast<int>(buffer->GetProperties().m_startFrame);
    const auto stop = static_cast<int>(buffer->GetProperties().m_stopFrame);
    // With from 10 and at 100, a sound starting at 15 starts at 105; one starting at 4 starts at
    // 100 with 6 frames skipped.
    if (start > from) {
        m_startFrame = at + start - from;
    } else {
        m_startFrame = at;
        m_skip = from - start;
    }
    m_stopFrame = std::min(at + stop - from, limit);
}

bool AS_SoundColElem::IsOverlap(const AS_SoundColElem& other) const
{
    // Stop frames are exclusive, so a sound ending at 20 does not overlap one starting at 20.
    return m_buffer == other.m_buffer && m_startFrame < other.m_stopFrame && other.m_startFrame < m_stopFrame;
}
