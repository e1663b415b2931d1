#include "document/scene/AS_SoundCol.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIterator.h"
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

void AS_CollectSound(AS_CellIterator& it, bool streamedOnly, bool, AS_SoundCol& list, int offset)
{
    // Walks the scene's order from its first level; media-link levels, whose sounds withMedia adds, are not part of
    // the scene model yet.
    const AS_SPCompositionOrder* order = it.GetCompositionOrder();
    if (!order)
        return;
    for (int i = 0; i < order->GetSize(); ++i) {
        if (!order->IsSceneVisible(i))
            continue;
        const auto* level = dynamic_cast<const AS_SoundLevel*>(order->GetLevelPtr(static_cast<unsigned>(i)));
        if (!level || (streamedOnly && !level->IsStreamed()))
            continue;
        std::vector<MMX_SoundBuffer*> buffers;
        level->GetBuffers(buffers);
        for (MMX_SoundBuffer* buffer : buffers) {
            if (!buffer)
                continue;
            list.emplace_back(buffer);
            list.back().m_offset = offset;
        }
    }
}
