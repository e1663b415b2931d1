#pragma once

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
