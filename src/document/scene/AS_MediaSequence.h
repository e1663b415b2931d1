#pragma once

#include "document/scene/AS_MediaObj.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>

class AS_SoundCol;
class CGraphicOps;
class CPersistentStore;
class GR_BezierPath2d;
class SP_Cube;

// A span of a media-link level's frames, [start, stop), that shows consecutive frames of one media object; the
// media frame shown at the start is the link offset.
//
// Stored as start, stop and link offset (u32 each), then the media as a registered object.
class AS_MediaSequence
{
public:
    AS_MediaSequence() = default;
    AS_MediaSequence(unsigned start, unsigned stop);
    // A stop of -1 stops after the media's length.
    AS_MediaSequence(AS_MediaObj* media, unsigned start, int stop, unsigned linkOffset);

    unsigned GetStartFrame() const { return m_start; }
    unsigned GetStopFrame() const { return m_stop; }
    unsigned GetLinkOffset() const { return m_linkOffset; }
    void SetStartFrame(unsigned frame) { m_start = frame; }
    void SetStopFrame(unsigned frame) { m_stop = frame; }
    void SetLinkOffset(unsigned offset) { m_linkOffset = offset; }
    AS_MediaObj* GetMediaObj() const { return m_media.Get(); }
    unsigned Length() const { return m_stop - m_start; }
    UT_String GetName() const;

    int GetFrameInMediaObj(int frame) const;
    int ConvertLinkIndexToLevelIndex(int mediaFrame) const;
    // The media's frame shown at the level frame: the sequence's first media frame plus the frames since its start.
    int ConvertLevelIndexToLinkIndex(int levelFrame) const { return GetFrameInMediaObj(levelFrame); }

    // The media's frame of the level frame.
    void Draw(CGraphicOps& ops, int frame) const;
    void GetBoundingCube(int frame, SP_Cube& cube) const;
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const;

    bool Overlapping(unsigned from, unsigned count) const;
    bool IsAdjacentCompatible(const AS_MediaSequence& next) const;
    void MergeAdjacent(const AS_MediaSequence& next) { m_stop = next.m_stop; }
    bool operator==(const AS_MediaSequence& other) const;

    // One mix element per sound of the media, played from the link offset over the sequence's frames.
    void GetSoundBufferIds(AS_SoundCol& list, bool streamedOnly) const;

    // The drag record of the part of the sequence inside [from, from + count).
    void CreateSequence(CPersistentStore& store, unsigned from, unsigned count) const;
    // Reads a drag record placed at the frame, for the given media.
    void DropSequence(AS_MediaObj* media, unsigned at, CPersistentStore& store);

    // The media joins the project's media manager: a media the manager already has is shared with it.
    void Load(CPersistentStore& store);
    void Store(CPersistentStore& store) const;

private:
    std::uint32_t m_start = 0;
    std::uint32_t m_stop = 0;
    std::uint32_t m_linkOffset = 0;
    UT_SharedPtr<AS_MediaObj> m_media;
};

CPersistentStore& operator<<(CPersistentStore& store, const AS_MediaSequence& sequence);
CPersistentStore& operator>>(CPersistentStore& store, AS_MediaSequence& sequence);
