/*
 * Builds the flat list of placed sounds for a scene. AS_CollectSound takes the sound levels'
 * buffers through AS_SoundBuffersOfOrder, then lets the media-link levels append to the same list.
 * The elements borrow their buffers, so a list must not outlive the levels' cells. Frame spans are
 * half open, and m_offset stays apart from them until the end frame is worked out.
 */
#include "document/scene/AS_SoundCol.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"

#include <algorithm>
#include <functional>

AS_SoundColElem::AS_SoundColElem(MMX_SoundBuffer* buffer)
    : m_startFrame(static_cast<int>(buffer->GetProperties().m_startFrame)),
      m_stopFrame(static_cast<int>(buffer->GetProperties().m_stopFrame)), m_buffer(buffer)
{
}

AS_SoundColElem::AS_SoundColElem(MMX_SoundBuffer* buffer, int from, int at, int limit) : m_buffer(buffer)
{
    const auto start = static_cast<int>(buffer->GetProperties().m_startFrame);
    const auto stop = static_cast<int>(buffer->GetProperties().m_stopFrame);
    // With from 10, at 100 and limit 110, a sound at 15 to 30 lands on 105 and its stop, 120, is
    // cut to 110. One starting at 4 lands on 100 with 6 frames skipped.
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
    // Strict comparisons: spans 0 to 10 and 10 to 20 only touch and do not overlap. m_offset plays
    // no part.
    return m_buffer == other.m_buffer && m_startFrame < other.m_stopFrame && other.m_startFrame < m_stopFrame;
}

void AS_SoundCol::Merge(const AS_SoundCol& other)
{
    insert(end(), other.begin(), other.end());
}

void AS_SoundCol::AddOffset(int offset)
{
    for (AS_SoundColElem& element : *this)
        element.m_offset += offset;
}

void AS_SoundCol::ResolveOverlap()
{
    std::stable_sort(begin(), end(), [](const AS_SoundColElem& a, const AS_SoundColElem& b) {
        // std::less orders pointers to unrelated objects reliably, which a plain < does not
        // promise. The stable sort keeps elements of one buffer in their earlier order.
        return std::less<const MMX_SoundBuffer*>()(a.m_buffer, b.m_buffer);
    });
}

int AS_SoundCol::GetLastFrame() const
{
    int last = 0;
    for (const AS_SoundColElem& element : *this)
        last = std::max(last, element.m_offset + element.m_stopFrame);
    return last;
}

void AS_SoundBuffersOfOrder(const AS_SPCompositionOrder& order, bool streamedOnly,
                            std::vector<MMX_SoundBuffer*>& buffers)
{
    for (int i = 0; i < order.GetSize(); ++i) {
        if (!order.IsSceneVisible(i))
            continue;
        const auto* level = dynamic_cast<const AS_SoundLevel*>(order.GetLevelPtr(static_cast<unsigned>(i)));
        if (level && (!streamedOnly || level->IsStreamed()))
            level->GetBuffers(buffers);
    }
}

void AS_CollectSound(AS_CellIterator& it, bool streamedOnly, bool withMedia, AS_SoundCol& list, int offset)
{
    const AS_SPCompositionOrder* order = it.GetCompositionOrder();
    if (!order)
        return;
    std::vector<MMX_SoundBuffer*> buffers;
    AS_SoundBuffersOfOrder(*order, streamedOnly, buffers);
    for (MMX_SoundBuffer* buffer : buffers) {
        // A cell may have no buffer, and the element's constructor reads the buffer's properties.
        if (!buffer)
            continue;
        list.emplace_back(buffer);
        list.back().m_offset = offset;
    }
    if (!withMedia)
        return;
    // The sounds of the templates the scene's media-link levels play, at the frames that show them.
    for (int i = 0; i < order->GetSize(); ++i) {
        auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(i)));
        if (!media || !order->IsSceneVisible(i))
            continue;
        // Marks where this level's elements begin, so that only those just appended get the
        // offset.
        std::size_t const first = list.size();
        media->GetSoundBufferIds(list, streamedOnly);
        for (std::size_t k = first; k < list.size(); ++k)
            list[k].m_offset = offset;
    }
}
