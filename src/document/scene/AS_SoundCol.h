#pragma once

#include <vector>

class AS_CellIterator;
class AS_SPCompositionOrder;
class MMX_SoundBuffer;

// One sound of a mix: a cell's buffer placed at scene frames. It does not own the buffer.
class AS_SoundColElem
{
public:
    // The buffer at its own frames.
    explicit AS_SoundColElem(MMX_SoundBuffer* buffer);
    // The buffer's frames counted from frame `from` placed at frame `at`, cut at `limit`: a sound that starts before
    // `from` starts at `at` with its first frames skipped.
    AS_SoundColElem(MMX_SoundBuffer* buffer, int from, int at, int limit);

    // Both play the same buffer over frames that meet.
    bool IsOverlap(const AS_SoundColElem& other) const;

    // Frames added to the element's when mixing.
    int m_offset = 0;
    // Frames of the buffer's sound skipped before the start frame.
    int m_skip = 0;
    int m_startFrame = 0;
    // The frame after the last.
    int m_stopFrame = 0;
    MMX_SoundBuffer* m_buffer = nullptr;
};

// The flat list of sounds that playback and export mix.
class AS_SoundCol : public std::vector<AS_SoundColElem>
{
public:
    void Merge(const AS_SoundCol& other);
    void AddOffset(int offset);
    // Puts the elements of each buffer together, ordered by buffer identity.
    void ResolveOverlap();
    // The largest offset + stop frame; 0 when empty.
    int GetLastFrame() const;
};

// Appends, for the iterator's levels that are visible in the scene, the buffers of the sound levels (only the
// streamed ones when asked), each element with the offset given; withMedia adds the sounds of the templates that
// media-link levels play, at the frames that show them.
void AS_CollectSound(AS_CellIterator& it, bool streamedOnly, bool withMedia, AS_SoundCol& list, int offset);
// The buffers of the order's sound levels visible in the scene (only the streamed ones when asked).
void AS_SoundBuffersOfOrder(const AS_SPCompositionOrder& order, bool streamedOnly,
                            std::vector<MMX_SoundBuffer*>& buffers);
