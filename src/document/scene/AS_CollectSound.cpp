/*
 * Gathers the sound buffers of a scene's visible levels in two passes over the composition order,
 * first the sound levels, then, on request, the media-link levels. Both passes add to the caller's
 * list and set the given offset on the new entries only. An iterator without an order adds
 * nothing.
 */
#include "document/scene/AS_CollectSound.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"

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
        // Remembers where this level's sounds start, so the offset is set on them alone: with 3
        // entries before the call and 5 after it, entries 3 and 4 get it.
        std::size_t const first = list.size();
        media->GetSoundBufferIds(list, streamedOnly);
        for (std::size_t k = first; k < list.size(); ++k)
            list[k].m_offset = offset;
    }
}
