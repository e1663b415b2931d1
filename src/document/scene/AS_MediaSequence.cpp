/*
 * Maps the frames of a level onto the frames of the nested scene it shows, and forwards drawing,
 * bounds, hit tests and sounds to the media. The frame queries convert through GetFrameInMediaObj
 * before they reach the media. A drag record holds three numbers relative to the dragged range,
 * and the media is handed in at the drop. The stored form also carries the media, which Load swaps
 * for the one the manager knows.
 */
#include "document/scene/AS_MediaSequence.h"

#include "document/media/AS_SoundCol.h"
#include "document/scene/AS_MediaManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>

AS_MediaSequence::AS_MediaSequence(unsigned start, unsigned stop) : m_start(start), m_stop(stop) {}

AS_MediaSequence::AS_MediaSequence(AS_MediaObj* media, unsigned start, int stop, unsigned linkOffset)
    : m_start(start), m_stop(static_cast<std::uint32_t>(stop)), m_linkOffset(linkOffset), m_media(media)
{
    // With start 10 and a media of 24 frames the stop becomes 34; a null media leaves an empty
    // span at the start.
    if (stop == -1)
        m_stop = start + static_cast<unsigned>(media ? media->GetLength() : 0);
}

UT_String AS_MediaSequence::GetName() const
{
    return m_media ? m_media->GetName() : UT_String();
}

// With start 10 and link offset 5, level frame 12 shows media frame 7. The arithmetic is signed
// because a frame far enough before the start gives a negative result, which Draw and the other
// queries refuse.
int AS_MediaSequence::GetFrameInMediaObj(int frame) const
{
    return frame + static_cast<int>(m_linkOffset) - static_cast<int>(m_start);
}

int AS_MediaSequence::ConvertLinkIndexToLevelIndex(int mediaFrame) const
{
    return mediaFrame + static_cast<int>(m_start) - static_cast<int>(m_linkOffset);
}

void AS_MediaSequence::Draw(CGraphicOps& ops, int frame) const
{
    int const mediaFrame = GetFrameInMediaObj(frame);
    if (m_media && mediaFrame >= 0)
        m_media->Draw(ops, static_cast<unsigned>(mediaFrame));
}

void AS_MediaSequence::GetBoundingCube(int frame, SP_Cube& cube) const
{
    int const mediaFrame = GetFrameInMediaObj(frame);
    if (m_media && mediaFrame >= 0)
        m_media->GetBoundingCube(static_cast<unsigned>(mediaFrame), cube);
}

bool AS_MediaSequence::IsIntersecting(int frame, const GR_BezierPath2d& path) const
{
    int const mediaFrame = GetFrameInMediaObj(frame);
    return m_media && mediaFrame >= 0 && m_media->IsIntersecting(mediaFrame, path);
}

bool AS_MediaSequence::Overlapping(unsigned from, unsigned count) const
{
    // Both spans are half-open: 5 frames from 10 overlap a sequence that starts at 14 but not one
    // that starts at 15.
    return m_start < from + count && from < m_stop;
}

bool AS_MediaSequence::IsAdjacentCompatible(const AS_MediaSequence& next) const
{
    // [10, 20) with link offset 3 is continued by [20, 30) with link offset 13. MergeAdjacent only
    // moves the stop, so it relies on this test.
    return m_media == next.m_media && m_stop == next.m_start && next.m_linkOffset == m_linkOffset + Length();
}

bool AS_MediaSequence::operator==(const AS_MediaSequence& other) const
{
    return m_start == other.m_start && m_stop == other.m_stop && m_linkOffset == other.m_linkOffset &&
           m_media == other.m_media;
}

void AS_MediaSequence::GetSoundBufferIds(AS_SoundCol& list, bool streamedOnly) const
{
    if (!m_media)
        return;
    std::vector<MMX_SoundBuffer*> buffers;
    m_media->GetSoundBuffers(buffers, streamedOnly);
    for (MMX_SoundBuffer* buffer : buffers) {
        if (buffer)
            list.emplace_back(buffer, static_cast<int>(m_linkOffset), static_cast<int>(m_start),
                              static_cast<int>(m_stop));
    }
}

// Needs an overlap with the range, or the stop wraps or falls below the start. For [10, 30) with
// link offset 5 and 10 frames from 15, the record is 0, 10 and link offset 10: the five frames cut
// off at the front are added to it.
void AS_MediaSequence::CreateSequence(CPersistentStore& store, unsigned from, unsigned count) const
{
    unsigned const start = std::max(m_start, from) - from;
    unsigned const stop = std::min(m_stop, from + count) - from;
    unsigned const link = m_start < from ? m_linkOffset + (from - m_start) : m_linkOffset;
    store << start << stop << link;
}

void AS_MediaSequence::DropSequence(AS_MediaObj* media, unsigned at, CPersistentStore& store)
{
    unsigned start = 0;
    unsigned stop = 0;
    store >> start >> stop >> m_linkOffset;
    if (stop < start)
        throw DB_Exception(store.UnexpectedDataMessage());
    // A record of 0 and 10 dropped at 100 covers [100, 110).
    m_start = at + start;
    m_stop = at + stop;
    m_media = media;
}

void AS_MediaSequence::Load(CPersistentStore& store)
{
    store >> m_start >> m_stop >> m_linkOffset;
    // An empty span passes; a reversed one would make the unsigned Length wrap.
    if (m_stop < m_start)
        throw DB_Exception(store.UnexpectedDataMessage());
    DB_RegisterObjList& objects = store.GetRegisterObjList();
    m_media = objects.LoadRegisteredObjAs<AS_MediaObj>(store);
    if (!m_media)
        throw DB_Exception(store.UnexpectedDataMessage());
    AS_MediaManager* manager = AS_MediaManager::GetInstance();
    if (!manager)
        return;
    AS_MediaObj* known = manager->Find(m_media->GetGuid());
    if (!known) {
        int const version = store.GetFileVersion();
        manager->RecoverLostMedia(version == 30 || version == 31, m_media.Get());
    } else if (known != m_media.Get()) {
        // Later back-references in the stream name the loaded object; they must find the manager's one.
        unsigned index = 0;
        if (objects.GetRegisteredIdLoad(m_media.Get(), index))
            objects.ReplaceRegisteredObject(index, static_cast<CPersistentObjBase*>(known));
        // Comes last because the lookup above needs the loaded object's address.
        m_media = known;
    }
}

void AS_MediaSequence::Store(CPersistentStore& store) const
{
    store << m_start << m_stop << m_linkOffset;
    store.StoreRegisteredObj(m_media.Get());
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_MediaSequence& sequence)
{
    sequence.Store(store);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_MediaSequence& sequence)
{
    sequence.Load(store);
    return store;
}
